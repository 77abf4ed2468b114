'use strict';
// The macOS facade's reverse-control channel and AirPlay proxy: class
// messages to the frameworks, the same before and after initVqSdk, and
// their trace lines.

const test = require('node:test');
const assert = require('node:assert/strict');
const { skipUnlessBuilt, runMac, traceLines } = require('../frameworks/mac_scenario');

const MOUSE = 'VqMouseControlInterface';
const LIVE = 'VqMacLiveInterface';

// [call, messages, what the script receives, trace lines]
const CALLS = [
  [['openReverseChannel'], [[MOUSE, 'OpenReverseChannel']], 0, []],
  [['openReverse'], [[MOUSE, 'OpenReverseChannel']], undefined, []],
  [['registerToReceiver', '10.0.0.9'], [[MOUSE, 'registertoReceiverWithIP:andPort:', '10.0.0.9', '8186']], undefined, []],
  [['closeReverse'], [[MOUSE, 'closeReverseChannel'], [MOUSE, 'destorySession']], undefined, []],
  [['closeReverse'], [[MOUSE, 'closeReverseChannel'], [MOUSE, 'destorySession']], undefined, []],
  [['restDeviceName', 'Meeting Room 3'], [[MOUSE, 'resetDeviceName:', 'Meeting Room 3']], undefined, []],
  [['initReverse', 'dev-42', 'Laptop Ä'], [[MOUSE, 'CreateMouseControlSessionWithDeviceID:andDeviceName:', 'dev-42', 'Laptop Ä']],
    undefined, ['addon ------------- deviceId is dev-42, deviceName is Laptop Ä']],
  [['initReverse', 'only-id'], [[MOUSE, 'CreateMouseControlSessionWithDeviceID:andDeviceName:', 'only-id', 'undefined']],
    undefined, ['addon ------------- deviceId is only-id, deviceName is undefined']],
  [['destroyControlManager'], [], undefined, ['addon DestroyControlManager function is called']],
  [['startConfigAirplayProxyConfiger', 'proxy.conf', 'Lobby'],
    [[LIVE, 'startConfigAirplayProxyConfiger:withDeviceName:', 'proxy.conf', 'Lobby']], undefined, []],
  [['startAirplayProxy'], [[LIVE, 'startAirplayProxy']], undefined, []],
  [['stopAirplayProxy'], [[LIVE, 'stopAirplayProxy']], undefined, []],
];

// Runs every call of CALLS, after initVqSdk when `initialised`, and returns
// each call's messages, result and trace lines.
function runCalls(initialised) {
  return runMac(({ addon, params }) => {
    const frameworks = require('../frameworks/frameworks');
    if (params.initialised) addon.initVqSdk(0, 'logs', () => {});
    return params.calls.map(([name, ...args]) => {
      frameworks.reset();
      process.stdout.write(`-- ${name}\n`);
      const answer = addon[name](...args);
      return { messages: frameworks.messages(), returned: answer === undefined ? 'undefined' : answer };
    });
  }, { calls: CALLS.map(([call]) => call), initialised });
}

// The trace lines written by each call, after the marker the scenario
// writes before it.
function traceByCall(stdout) {
  const byCall = [];
  for (const line of traceLines(stdout)) {
    if (line.startsWith('-- ')) byCall.push([]);
    else if (byCall.length > 0) byCall[byCall.length - 1].push(line);
  }
  return byCall;
}

for (const initialised of [false, true]) {
  test(`reverse-control and proxy calls ${initialised ? 'after' : 'before'} initVqSdk`,
    { skip: skipUnlessBuilt }, async () => {
      const run = await runCalls(initialised);
      const traces = traceByCall(run.stdout);
      CALLS.forEach(([call, messages, returned, trace], i) => {
        const name = call.join(' ');
        assert.deepEqual(run.result[i], { messages, returned: returned === undefined ? 'undefined' : returned }, name);
        assert.deepEqual(traces[i], trace, name);
      });
    });
}
