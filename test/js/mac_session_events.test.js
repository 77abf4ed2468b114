'use strict';
// The frameworks' delegate events in the macOS build: connection statuses
// mapped to session-end and status codes, full-screen flags and
// reverse-control requests, as the script callbacks receive them, with
// their Logger, trace and NSLog lines; events before arming, bursts and
// re-arming. The stand-in calls the delegates on a thread of its own and
// returns once it has made every call, so a burst is posted before the loop
// turns.

const test = require('node:test');
const assert = require('node:assert/strict');
const {
  skipUnlessBuilt, runMac, logLines, traceLines, nslogMessages, sourceLine,
} = require('../frameworks/mac_scenario');

const int32 = (value) => Number(BigInt.asIntN(32, BigInt(value)));

// Arms every record, fires each group of events in params.groups in turn
// and returns the callback calls that each group brought, waiting for
// params.counts[i] of them.
function fireGroups(params) {
  return runMac(async ({ addon, params: { groups, counts }, until, turn }) => {
    const frameworks = require('../frameworks/frameworks');
    const calls = [];
    const on = (name) => (...args) => calls.push([name, ...args]);
    addon.initVqSdk(0, 'logs', on('reverse'));
    addon.startTovrixSession('10.1.2.3', 8190, 'secret', on('end'), on('status'), on('fullscreen'));
    const brought = [];
    for (const [i, events] of groups.entries()) {
      const before = calls.length;
      frameworks.fire(events);
      await until(() => calls.length >= before + counts[i], 2000);
      await turn(30);  // room for a call too many
      brought.push(calls.slice(before));
    }
    return brought;
  }, params);
}

// [connection status, the call it brings]
const STATUS_ROWS = [
  [0, ['end', -3]],
  [1, null],
  [2, ['end', -14]],
  [3, ['status', 0]],
  [4, ['end', 1]],
  [5, ['status', -6]],
  [6, ['status', -14]],
  [7, ['status', -15]],
  [8, ['status', -16]],
  [9, ['end', 2]],
  [10, null],
  [-1, null],
  [2 ** 32 + 3, ['status', 0]],  // only the low 32 bits count
];

test('connection statuses reach the session-end and status functions by the table',
  { skip: skipUnlessBuilt }, async () => {
    const run = await fireGroups({
      groups: STATUS_ROWS.map(([status]) => [{ connectStatus: status }]),
      counts: STATUS_ROWS.map(([, call]) => (call ? 1 : 0)),
    });
    STATUS_ROWS.forEach(([status, call], i) => {
      assert.deepEqual(run.result[i], call ? [call] : [], `status ${status}`);
    });

    const expectedLog = STATUS_ROWS.flatMap(([status, call]) => [
      `OnTovrixSessionStatus status:${int32(status)}`,
      ...(call && call[0] === 'end' ? [`OnTovrixSessionEnd error:${call[1]}`] : []),
    ]);
    const log = logLines(run.stdout).filter(({ text }) => text.startsWith('On'));
    assert.deepEqual(log.map(({ text }) => text), expectedLog);
    const source = 'src/mac/session_events.cc';
    for (const [text, statement] of [['OnTovrixSessionStatus', 'OnTovrixSessionStatus status:%d'],
      ['OnTovrixSessionEnd', 'OnTovrixSessionEnd error:%d']]) {
      const lines = log.filter((entry) => entry.text.startsWith(text));
      assert.ok(lines.every((entry) => entry.level === 'DEBUG' && entry.path.endsWith(source)
        && entry.line === sourceLine(source, statement)), JSON.stringify(lines[0]));
    }
    assert.deepEqual(nslogMessages(run.stderr), STATUS_ROWS.map(([status]) => `connect Status:${int32(status)}`));
  });

// [full-screen status, what the function receives]
const FULL_SCREEN_ROWS = [[2, true], [0, false], [-1, true], [2 ** 32, false]];

test('full-screen statuses reach the full-screen function as booleans', { skip: skipUnlessBuilt }, async () => {
  const run = await fireGroups({
    groups: FULL_SCREEN_ROWS.map(([status]) => [{ fullScreenStatus: status }]),
    counts: FULL_SCREEN_ROWS.map(() => 1),
  });
  assert.deepEqual(run.result, FULL_SCREEN_ROWS.map(([, flag]) => [['fullscreen', flag]]));
  assert.deepEqual(traceLines(run.stdout),
    FULL_SCREEN_ROWS.map(([status]) => `fullscreen status is ${int32(status)}`));
  assert.deepEqual(nslogMessages(run.stderr), []);
});

// [the request's four strings (null for nil), the object received]
const REVERSE_ROWS = [
  [['10.0.0.5', '192.168.7.5', 'Meeting Room', '4711'],
    { receiverIp1: '10.0.0.5', receiverIp2: '192.168.7.5', targetName: 'Meeting Room', targetPinCode: '4711' }],
  [[null, null, null, null], { receiverIp1: '', receiverIp2: '', targetName: '', targetPinCode: '' }],
  [['10.0.0.6', null, '会议室', null], { receiverIp1: '10.0.0.6', receiverIp2: '', targetName: '会议室', targetPinCode: '' }],
];

test('reverse-control requests reach the function of initVqSdk as objects, nil as empty',
  { skip: skipUnlessBuilt }, async () => {
    const run = await runMac(async ({ addon, params, until }) => {
      const frameworks = require('../frameworks/frameworks');
      const received = [];
      addon.initVqSdk(0, 'logs', (request) => received.push([Object.keys(request), request]));
      for (const [i, request] of params.requests.entries()) {
        frameworks.fire([{ reverseRequest: request }]);
        await until(() => received.length > i, 2000);
      }
      return received;
    }, { requests: REVERSE_ROWS.map(([request]) => request) });

    assert.deepEqual(run.result, REVERSE_ROWS.map(([, object]) => [
      ['receiverIp1', 'receiverIp2', 'targetName', 'targetPinCode'], object]));
    assert.deepEqual(traceLines(run.stdout), REVERSE_ROWS.map(([, { receiverIp1, receiverIp2 }]) =>
      `回调参数为：IP1 is ${receiverIp1},ip2 is ${receiverIp2}`));
    assert.deepEqual(nslogMessages(run.stderr), REVERSE_ROWS.map(() => '开始拉流收藏功能'));
  });

test('events before startTovrixSession are logged and stored, never delivered',
  { skip: skipUnlessBuilt }, async () => {
    const run = await runMac(async ({ addon, until, turn }) => {
      const frameworks = require('../frameworks/frameworks');
      const calls = [];
      const on = (name) => (...args) => calls.push([name, ...args]);
      addon.initVqSdk(0, 'logs', () => {});
      frameworks.fire([{ connectStatus: 3 }, { connectStatus: 0 }, { fullScreenStatus: 1 }]);
      await turn(100);
      const beforeArming = calls.slice();
      addon.startTovrixSession('10.1.2.3', 8190, 'secret', on('end'), on('status'), on('fullscreen'));
      await turn(100);
      const afterArming = calls.slice();
      frameworks.fire([{ connectStatus: 5 }]);
      await until(() => calls.length > 0, 2000);
      await turn(30);
      return { beforeArming, afterArming, calls };
    });

    assert.deepEqual(run.result, { beforeArming: [], afterArming: [], calls: [['status', -6]] });
    assert.deepEqual(logLines(run.stdout).map(({ text }) => text).filter((text) => text.startsWith('On')), [
      'OnTovrixSessionStatus status:3', 'OnTovrixSessionStatus status:0', 'OnTovrixSessionEnd error:-3',
      'OnTovrixSessionStatus status:5']);
    assert.deepEqual(traceLines(run.stdout), ['fullscreen status is 1']);
  });

// Sorted, since the order across records is libuv's.
const sorted = (calls) => [...calls].sort((a, b) => String(a[0]).localeCompare(String(b[0])));

test('a burst reaches each function once, with the last value posted', { skip: skipUnlessBuilt }, async () => {
  const request = (name) => ({ reverseRequest: ['10.0.0.7', '10.0.0.8', name, '1234'] });
  const run = await fireGroups({
    groups: [
      [{ connectStatus: 5 }, { connectStatus: 3 }],
      [{ connectStatus: 0 }, { connectStatus: 2 }],
      [{ fullScreenStatus: 1 }, { fullScreenStatus: 0 }],
      [request('first'), request('second')],
      [{ connectStatus: 3 }, { connectStatus: 9 }, { fullScreenStatus: 1 }],
    ],
    counts: [1, 1, 1, 1, 3],
  });
  const [statuses, ends, flags, requests, mixed] = run.result;
  assert.deepEqual(statuses, [['status', 0]]);
  assert.deepEqual(ends, [['end', -14]]);
  assert.deepEqual(flags, [['fullscreen', false]]);
  assert.deepEqual(requests, [['reverse',
    { receiverIp1: '10.0.0.7', receiverIp2: '10.0.0.8', targetName: 'second', targetPinCode: '1234' }]]);
  assert.deepEqual(sorted(mixed), [['end', 2], ['fullscreen', true], ['status', 0]]);
});

test('armed again, the records deliver to the new functions only', { skip: skipUnlessBuilt }, async () => {
  const run = await runMac(async ({ addon, until, turn }) => {
    const frameworks = require('../frameworks/frameworks');
    const calls = [];
    const on = (name) => (...args) => calls.push([name, ...args]);
    for (const round of ['first', 'second']) {
      addon.initVqSdk(0, 'logs', on(`reverse ${round}`));
      addon.startTovrixSession('10.1.2.3', 8190, 'secret',
        on(`end ${round}`), on(`status ${round}`), on(`fullscreen ${round}`));
    }
    frameworks.fire([{ connectStatus: 3 }, { connectStatus: 9 }, { fullScreenStatus: 1 },
      { reverseRequest: ['a', 'b', 'c', 'd'] }]);
    await until(() => calls.length >= 4, 2000);
    await turn(50);
    return calls.map(([name]) => name);
  });
  assert.deepEqual(run.result.sort(), ['end second', 'fullscreen second', 'reverse second', 'status second']);
});
