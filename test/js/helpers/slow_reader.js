'use strict';
// runBehindSlowReader(fn, options): runs fn as a scenario (the child of
// test/support/scenario.js, with the same context) whose standard output is a
// real pipe that nobody reads for the first `pauseSeconds`, as in
// `node app.js | slow-consumer`; a reader then drains it. fn starts with
// writeThroughNode(), which leaves that pipe non-blocking, as in any host
// that has written to its stdout.

const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { MODULES, SDK_FOLDER, LIBRARY_FILE } = require('../../support/scenario');
const standin = require('../../support/standin');

const REPO = path.join(__dirname, '../../..');
const CHILD = path.join(__dirname, '../../support/scenario_child.js');

// In the child: writes the line "script" through process.stdout and returns
// whether node has left descriptor 1 non-blocking (Linux shows a descriptor's
// status flags, in octal, in /proc).
function writeThroughNode() {
  process.stdout.write('script\n');
  const flags = /^flags:\s*([0-7]+)$/m.exec(fs.readFileSync('/proc/self/fdinfo/1', 'utf8'));
  return flags !== null && (parseInt(flags[1], 8) & fs.constants.O_NONBLOCK) !== 0;
}

// options:
//   module: 'win' (default) | 'mac'
//   params: JSON-serialisable value handed to fn as context.params
//   pauseSeconds: how long the reader waits before it reads (default 1)
//   timeoutMs: the pipeline is killed after this long (default 30000)
// The Windows module finds the full stand-in sender library in place.
// Resolves to {stdout, stderr, finished, result, timedOut}: stdout as the
// reader saw it; finished tells whether fn ran to its end, result is what it
// returned.
function runBehindSlowReader(fn, options = {}) {
  const { module = 'win', params, pauseSeconds = 1, timeoutMs = 30000 } = options;
  const cwd = fs.mkdtempSync(path.join(os.tmpdir(), 'tovrix-slow-reader-'));
  let libraryFile = null;
  if (module === 'win') {
    fs.mkdirSync(path.join(cwd, SDK_FOLDER), { recursive: true });
    libraryFile = path.join(cwd, SDK_FOLDER, LIBRARY_FILE);
    fs.copyFileSync(standin.libraryPath('full'), libraryFile);
  }
  const payload = { source: fn.toString(), params, modulePath: path.join(REPO, MODULES[module]), libraryFile };
  const env = { ...process.env };
  delete env.NODE_TEST_CONTEXT;  // the child is no test runner's child
  // "$0" "$@" is the child: node, its script and the payload.
  const pipeline = `"$0" "$@" | { sleep ${pauseSeconds}; cat; }`;

  return new Promise((resolve, reject) => {
    const shell = spawn('sh', ['-c', pipeline, process.execPath, CHILD, JSON.stringify(payload)], {
      cwd, env, stdio: ['ignore', 'pipe', 'pipe', 'pipe'], detached: true,
    });
    const output = { stdout: [], stderr: [], result: [] };
    shell.stdout.on('data', (chunk) => output.stdout.push(chunk));
    shell.stderr.on('data', (chunk) => output.stderr.push(chunk));
    shell.stdio[3].on('data', (chunk) => output.result.push(chunk));
    let timedOut = false;
    const timer = setTimeout(() => {
      timedOut = true;
      process.kill(-shell.pid, 'SIGKILL');  // the whole pipeline
    }, timeoutMs);
    shell.on('error', (error) => {
      clearTimeout(timer);
      reject(error);
    });
    shell.on('close', () => {
      clearTimeout(timer);
      fs.rmSync(cwd, { recursive: true, force: true });
      // The child writes its result only once fn has run to its end.
      const resultText = Buffer.concat(output.result).toString('utf8');
      resolve({
        stdout: Buffer.concat(output.stdout).toString('utf8'),
        stderr: Buffer.concat(output.stderr).toString('utf8'),
        finished: resultText !== '',
        result: resultText ? JSON.parse(resultText).result : undefined,
        timedOut,
      });
    });
  });
}

module.exports = { runBehindSlowReader, writeThroughNode };
