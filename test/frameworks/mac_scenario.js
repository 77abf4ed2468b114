'use strict';
// Scenarios for the macOS module over the stand-in frameworks, each in a
// fresh child process (test/support/scenario.js). fn takes the frameworks'
// control with require('../frameworks/frameworks'), which resolves from the
// harness's child. Also reads the three output channels: trace lines and
// Logger lines on stdout, NSLog lines on stderr.

const assert = require('node:assert/strict');
const { spawnSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { runScenario } = require('../support/scenario');

const REPO = path.join(__dirname, '../..');

// A test option: the reason to skip when the macOS module or the frameworks'
// control addon is not built, as on Linux without GNUstep.
function missingBuild() {
  if (spawnSync('sh', ['-c', 'command -v gnustep-config'], { stdio: 'ignore' }).status !== 0) {
    return 'GNUstep is not installed, so the macOS module is not built';
  }
  const built = ['build/Release/tovrix_project_addon_mac.node', 'test/frameworks/build/Release/frameworks_control.node']
    .every((file) => fs.existsSync(path.join(REPO, file)));
  return built ? false
    : 'the macOS module or the frameworks\' control is not built (node-gyp rebuild, then node-gyp rebuild --directory test/frameworks)';
}

const skipUnlessBuilt = missingBuild();

// runScenario with the macOS module and no sender library; the child must
// end as the harness ends it.
async function runMac(fn, params) {
  const run = await runScenario(fn, { module: 'mac', library: null, params });
  assert.equal(run.code, 0,
    `the scenario ended with code ${run.code}, signal ${run.signal}${run.timedOut ? ', timed out' : ''}\n${run.stderr}`);
  return run;
}

const lines = (text) => text.split('\n').filter((line) => line !== '');

// "[stamp] [LEVEL]:path(line): text"
const LOG_LINE = /^\[(\d+\/\d+\/\d+ \d+:\d+:\d+)\] \[(\w*)\]:(.*)\((\d+)\): (.*)$/;

// The Logger's lines as {stamp, level, path, line, text}.
function logLines(stdout) {
  return lines(stdout).map((line) => LOG_LINE.exec(line)).filter(Boolean)
    .map(([, stamp, level, file, line, text]) => ({ stamp, level, path: file, line: Number(line), text }));
}

// The other lines of stdout: the trace.
const traceLines = (stdout) => lines(stdout).filter((line) => !LOG_LINE.test(line));

// GNUstep leads each NSLog line with the time, the process and the thread.
const NSLOG_LINE = /^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \S+\[\d+:\d+\] (.*)$/;

const nslogMessages = (stderr) =>
  lines(stderr).map((line) => NSLOG_LINE.exec(line)).filter(Boolean).map(([, message]) => message);

// The number of the first line of `file` (from the repository's root) that
// holds `text`.
function sourceLine(file, text) {
  const index = fs.readFileSync(path.join(REPO, file), 'utf8').split('\n')
    .findIndex((line) => line.includes(text));
  assert.notEqual(index, -1, `no "${text}" in ${file}`);
  return index + 1;
}

module.exports = { skipUnlessBuilt, runMac, logLines, traceLines, nslogMessages, sourceLine };
