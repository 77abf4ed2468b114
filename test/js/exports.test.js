'use strict';
// The Windows build's exports object: its functions, their names and order.

const test = require('node:test');
const assert = require('node:assert/strict');
const { runScenario } = require('../support/scenario');

const EXPORTS = `startListenScreenLockEvent initVqSdk startTovrixSession stopTovrixSession
  setMirrorMode getScreenCount setScreen getAudioDeviceCount getAudioDeviceName
  selectAudioDevice setTransportModel setLogPosition findConfigurationData
  getMirrorConfigurationData requestFullscreen exitFullscreen selectImageQuality
  startServerDetecting stopServerDetecting probe destroyControlManager
  createMouseControlSession openReverseChannel initReverse openReverse registerToReceiver
  closeReverse restDeviceName selectWindow getWindowList deleteIcoFile getWindowCount
  asyncGetWindowList startConfigAirplayProxyConfiger startAirplayProxy stopAirplayProxy
  addVirtualMonitor removeVirtualMonitor queryDriverVersion getVirtualMonitor
  detectIsOsSupported EnableDriver DisableDriver InstallDriver UnInstallDriver
  getOrderProtocalTransMode setOrderProtocalTransMode getCtrlSessionConnHeartbeatAttempts
  setCtrlSessionConnHeartbeatAttempts getCtrlSessionConnHeartbeatInterval
  setCtrlSessionConnHeartbeatInterval SetCtrlSessionConnTCPKeepAliveParam`.split(/\s+/);

test('the exports object holds exactly the 52 functions, in table order, without names', async () => {
  const run = await runScenario(({ addon }) => ({
    keys: Object.keys(addon),
    ownKeys: Reflect.ownKeys(addon).map(String),
    kinds: [...new Set(Object.values(addon).map((value) => typeof value))],
    names: [...new Set(Object.values(addon).map((value) => value.name))],
  }), { library: null });
  assert.equal(run.code, 0, run.stderr);
  assert.equal(EXPORTS.length, 52);
  assert.deepEqual(run.result.keys, EXPORTS);
  assert.deepEqual(run.result.ownKeys, EXPORTS, 'nothing hidden besides');
  assert.deepEqual(run.result.kinds, ['function']);
  assert.deepEqual(run.result.names, ['']);
  assert.equal(run.stdout, '', 'loading writes nothing');
});
