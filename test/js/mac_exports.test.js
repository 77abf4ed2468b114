'use strict';
// The macOS module's script functions: its 54 names in order, and the
// operations that have no framework behind them, which answer fixed values,
// send nothing and never call a function handed to them.

const test = require('node:test');
const assert = require('node:assert/strict');
const { skipUnlessBuilt, runMac, traceLines } = require('../frameworks/mac_scenario');

const MAC_EXPORTS = `startListenScreenLockEvent initVqSdk startTovrixSession stopTovrixSession
  setMirrorMode getScreenCount setScreen getAudioDeviceCount getAudioDeviceName selectAudioDevice
  setTransportModel setLogPosition findConfigurationData getMirrorConfigurationData
  requestFullscreen exitFullscreen selectImageQuality startServerDetecting stopServerDetecting
  probe destroyControlManager createMouseControlSession openReverseChannel initReverse
  openReverse registerToReceiver closeReverse restDeviceName selectWindow getWindowList
  deleteIcoFile getWindowCount asyncGetWindowList startConfigAirplayProxyConfiger
  startAirplayProxy stopAirplayProxy addVirtualMonitor asyncAddVirtualMonitor
  removeVirtualMonitor queryDriverVersion asyncQueryDriverVersion getVirtualMonitor
  detectIsOsSupported enableDriver disableDriver installDriver unInstallDriver
  getOrderProtocalTransMode setOrderProtocalTransMode getCtrlSessionConnHeartbeatAttempts
  setCtrlSessionConnHeartbeatAttempts getCtrlSessionConnHeartbeatInterval
  setCtrlSessionConnHeartbeatInterval SetCtrlSessionConnTCPKeepAliveParam`.split(/\s+/);

test('the exports are the 54 functions in table order', { skip: skipUnlessBuilt }, async () => {
  const run = await runMac(({ addon }) => Object.entries(addon).map(([name, value]) => [name, typeof value]));
  assert.equal(MAC_EXPORTS.length, 54);
  assert.deepEqual(run.result, MAC_EXPORTS.map((name) => [name, 'function']));
  for (const windowsOnly of ['EnableDriver', 'DisableDriver', 'InstallDriver', 'UnInstallDriver']) {
    assert.ok(!run.result.some(([name]) => name === windowsOnly), windowsOnly);
  }
});

// [call, what the script receives]; FN marks a function argument, which
// must never be called.
const FN = 'fn';
const FIXED_ANSWERS = [
  [['getScreenCount'], 1],
  [['setScreen', 2], undefined],
  [['getAudioDeviceCount'], 0],
  [['getAudioDeviceName', 0], ''],
  [['selectAudioDevice', 1], undefined],
  [['startListenScreenLockEvent', FN], undefined],
  [['setLogPosition', 3, '/tmp/logs'], undefined],
  [['findConfigurationData', 4], 0],
  [['getMirrorConfigurationData'], undefined],
  [['startServerDetecting', FN], 0],
  [['stopServerDetecting'], 0],
  [['probe', '10.0.0.9', FN], 0],
  [['createMouseControlSession'], 0],
  [['selectWindow', 77], 0],
  [['getWindowList', '/tmp/icons/'], { windowCount: 0, windowObjArray: [] }],
  [['deleteIcoFile', '/tmp/icons/*.png'], undefined],
  [['getWindowCount'], 0],
  [['asyncGetWindowList', '/tmp/icons/', FN], undefined],
  [['addVirtualMonitor'], 0],
  [['asyncAddVirtualMonitor', FN], undefined],
  [['asyncAddVirtualMonitor'], undefined],
  [['asyncAddVirtualMonitor', 42], undefined],
  [['removeVirtualMonitor'], 0],
  [['queryDriverVersion'], ''],
  [['asyncQueryDriverVersion', FN], undefined],
  [['getVirtualMonitor'], 0],
  [['detectIsOsSupported'], 0],
  [['enableDriver'], 0],
  [['disableDriver'], 0],
  [['installDriver'], 0],
  [['unInstallDriver'], 0],
  [['getOrderProtocalTransMode'], 0],
  [['setOrderProtocalTransMode', 5], 0],
  [['getCtrlSessionConnHeartbeatAttempts'], 0],
  [['setCtrlSessionConnHeartbeatAttempts', 9], 0],
  [['getCtrlSessionConnHeartbeatInterval'], 0],
  [['setCtrlSessionConnHeartbeatInterval', 30], 0],
  [['SetCtrlSessionConnTCPKeepAliveParam', 10, 3], 0],
];

test('operations without a framework answer fixed values and send nothing',
  { skip: skipUnlessBuilt }, async () => {
    const run = await runMac(async ({ addon, params, turn }) => {
      const frameworks = require('../frameworks/frameworks');
      const called = [];
      addon.initVqSdk(0, 'logs', () => {});
      frameworks.reset();
      const answers = params.calls.map(([name, ...args]) => {
        const values = args.map((arg) => (arg === params.fn ? (...got) => called.push([name, ...got]) : arg));
        const answer = addon[name](...values);
        return answer === undefined ? 'undefined' : answer;  // JSON has no undefined
      });
      await turn(250);  // two run-loop passes and any deliveries
      return { answers, called, messages: frameworks.messages() };
    }, { calls: FIXED_ANSWERS.map(([call]) => call), fn: FN });

    FIXED_ANSWERS.forEach(([call, expected], i) => {
      assert.deepEqual(run.result.answers[i], expected === undefined ? 'undefined' : expected, call.join(' '));
    });
    assert.deepEqual(run.result.called, []);
    assert.deepEqual(run.result.messages, []);
    assert.deepEqual(traceLines(run.stdout), ['windowCount = 0', 'addon get driver version is ']);
  });
