'use strict';
// Standard output as a pipe that node has made non-blocking and whose reader
// starts a second late: every line the module writes reaches the reader
// whole and in order, from the script thread and from the SDK's threads, and
// lines written after the pipe has drained arrive too. Both builds.

const test = require('node:test');
const assert = require('node:assert/strict');
const { runBehindSlowReader } = require('./helpers/slow_reader');
const { linesAfter } = require('./helpers/scenario_checks');
const { skipUnlessBuilt, logLines, traceLines: macTraceLines } = require('../frameworks/mac_scenario');

const PAUSE_SECONDS = 1;
// Far more than a pipe holds (64 KiB here) while its reader sleeps.
const TRACE_COUNT = 3000;
const SDK_EVENT_COUNT = 1000;
// The marker is written once the reader has long drained what came before.
const SETTLE_MS = PAUSE_SECONDS * 1000 + 500;

function assertRan(run) {
  assert.equal(run.timedOut, false, `the pipeline timed out\n${run.stderr}`);
  assert.equal(run.finished, true, `the child did not finish\n${run.stderr}`);
  assert.equal(run.result.nonBlocking, true, 'node left stdout blocking: the pipe stalls nothing');
  assert.ok(run.stdout.endsWith('\n'), 'the output ends inside a line');
}

const destroyTraces = Array(TRACE_COUNT).fill('addon DestroyControlManager function is called');

test('Windows build: trace lines of both threads and deleteIcoFile lines all reach a reader that starts late',
  async () => {
    const files = Array.from({ length: 500 }, (_, i) => `${i}.png`);
    const flags = Array.from({ length: SDK_EVENT_COUNT }, (_, i) => i % 2);
    const run = await runBehindSlowReader(async ({ addon, standin, params, turn }) => {
      const fs = require('fs');
      const { writeThroughNode } = require('../js/helpers/slow_reader');
      fs.mkdirSync('icons');
      for (const file of params.files) fs.writeFileSync(`icons/${file}`, '');
      addon.initVqSdk(0, 'logs', () => {});
      const nonBlocking = writeThroughNode();
      for (let i = 0; i < params.traceCount; i++) addon.destroyControlManager();
      standin.fireFullscreen(params.flags);  // on a thread of the library's own
      addon.deleteIcoFile('icons/*.png');
      await turn(params.settleMs);
      addon.getWindowList('');
      return { nonBlocking, left: fs.readdirSync('icons') };
    }, { params: { files, flags, traceCount: TRACE_COUNT, settleMs: SETTLE_MS }, pauseSeconds: PAUSE_SECONDS });

    assertRan(run);
    assert.deepEqual(run.result.left, [], 'deleteIcoFile left files behind');
    const lines = linesAfter(run.stdout, 'script');
    const deleteStart = TRACE_COUNT + flags.length;
    assert.deepEqual(lines.slice(0, deleteStart),
      [...destroyTraces, ...flags.map((flag) => `fullscreen = ${flag}`)]);
    assert.equal(lines[deleteStart], 'delete dir icons/');
    // The first match is named bare, the others with their folder, in the
    // order of the directory search.
    const deleted = lines.slice(deleteStart + 1, deleteStart + 1 + files.length);
    assert.ok(deleted.slice(1).every((line) => line.startsWith('DELETE: icons/')), deleted.join('\n'));
    assert.deepEqual(deleted.map((line) => line.replace(/^DELETE: icons\//, '')).sort(), [...files].sort());
    assert.deepEqual(lines.slice(deleteStart + 1 + files.length), ['value is 0', 'windowCount = 0']);
  });

test('macOS build: trace lines and Logger lines of both threads all reach a reader that starts late',
  { skip: skipUnlessBuilt }, async () => {
    const connectStatuses = Array.from({ length: SDK_EVENT_COUNT }, (_, i) => 10 + i);  // statuses that only log
    const fullScreenStatuses = Array.from({ length: SDK_EVENT_COUNT }, (_, i) => i);
    const run = await runBehindSlowReader(async ({ addon, params, turn }) => {
      const frameworks = require('../frameworks/frameworks');
      const { writeThroughNode } = require('../js/helpers/slow_reader');
      const nonBlocking = writeThroughNode();
      addon.initVqSdk(0, 'logs', () => {});
      for (let i = 0; i < params.traceCount; i++) addon.destroyControlManager();
      // On a thread of the frameworks' own, every call made before fire returns.
      frameworks.fire(params.connectStatuses.map((connectStatus) => ({ connectStatus })));
      frameworks.fire(params.fullScreenStatuses.map((fullScreenStatus) => ({ fullScreenStatus })));
      await turn(params.settleMs);
      addon.initReverse('marker', 'after the stall');
      return { nonBlocking };
    }, {
      module: 'mac',
      params: { traceCount: TRACE_COUNT, connectStatuses, fullScreenStatuses, settleMs: SETTLE_MS },
      pauseSeconds: PAUSE_SECONDS,
    });

    assertRan(run);
    assert.deepEqual(logLines(run.stdout).map(({ level, text }) => `${level} ${text}`),
      connectStatuses.map((status) => `DEBUG OnTovrixSessionStatus status:${status}`));
    assert.deepEqual(macTraceLines(run.stdout), [
      'script',
      ...destroyTraces,
      ...fullScreenStatuses.map((status) => `fullscreen status is ${status}`),
      'addon ------------- deviceId is marker, deviceName is after the stall',
    ]);
    // The Logger's lines come between the script's and the full-screen lines.
    const lines = run.stdout.split('\n');
    const firstLog = lines.findIndex((line) => line.includes('OnTovrixSessionStatus'));
    assert.deepEqual([firstLog, lines.findIndex((line) => line.startsWith('fullscreen'))],
      [1 + TRACE_COUNT, 1 + TRACE_COUNT + connectStatuses.length]);
  });
