'use strict';
// Every export of both builds called with hostile arguments, before and after
// initVqSdk: in each position that it reads and one beyond, each value of
// hostileValues. No call may crash, throw or leave an exception pending, and
// each must give what the argument readings give: its result and, on
// Windows, the entry points that the stand-in saw with their arguments. Run
// under scripts/sanitize.sh, a memory or undefined-behaviour fault in any of
// these calls fails the run as well.

const test = require('node:test');
const assert = require('node:assert/strict');
const crypto = require('crypto');
const { isDeepStrictEqual } = require('util');
const { runScenario } = require('../support/scenario');
const { skipUnlessBuilt } = require('../frameworks/mac_scenario');

// Made by a function so that a scenario makes the same values from its source.
function hostileValues() {
  const throwing = () => { throw new Error('hostile conversion'); };
  return {
    'undefined': undefined,
    'null': null,
    'a symbol': Symbol('hostile'),
    'a BigInt': 123n,
    'NaN': NaN,
    'Infinity': Infinity,
    '-Infinity': -Infinity,
    '-0': -0,
    '2^53': 2 ** 53,
    'an object whose valueOf throws': { valueOf: throwing },
    'an object whose toString throws': { toString: throwing },
    // Every trap of it throws.
    'a Proxy': new Proxy({}, new Proxy({}, { get: () => throwing })),
    'an array': [-3.9],
    'a function': function hostile() {},
    'a 1 MB string': 'm'.repeat(1 << 20),
    'a 10 MB string': '\u00e9'.repeat(5 << 20),
    'a string with NUL': 'before\0after',
    'a string with a lone surrogate': 'x\ud800y',
  };
}

const HOSTILE = hostileValues();

// The readings, as script sees the conversions: unary plus is ToNumber and a
// template literal is ToString, each throwing where the module's would fail.
const INT32_MIN = -2147483648;
function toNumber(value) {
  try {
    return Math.trunc(+value);
  } catch {
    return NaN;
  }
}
const READINGS = {
  signed(value) {
    const number = toNumber(value);
    return number >= INT32_MIN && number <= 2147483647 ? number | 0 : INT32_MIN;  // -0 reads as 0
  },
  unsigned(value) {
    const number = toNumber(value);
    return Math.abs(number) < 2 ** 63 ? Number(BigInt.asUintN(32, BigInt(number))) : 0;
  },
  port: (value) => READINGS.signed(value) & 0xffff,
  text(value) {
    let text;
    try {
      text = `${value}`;
    } catch {
      text = '';
    }
    const bytes = Buffer.from(text, 'utf8');
    const nul = bytes.indexOf(0);
    return nul < 0 ? bytes : bytes.subarray(0, nul);
  },
  callback: () => null,  // never called here; nothing of it is compared
};

// The stand-in's answers after initVqSdk: every entry point that returns an
// integer answers INT_ANSWER (the login excepted, so that mirroring starts),
// one that returns a byte answers the low byte of BYTE_ANSWER.
const H = 7;
const INT_ANSWER = -424242;
const BYTE_ANSWER = 0x1c5;
const BYTE = BYTE_ANSWER & 0xff;
const BYTE_ENTRIES = ['TovrixNewMonitor', 'TovrixDelMonitor', 'TovrixDetectIsOsSupported',
  'TovrixEchoTest', 'TovrixEnableDriver', 'TovrixDisableDriver', 'TovrixUnInstallDriver',
  'TovrixInstallDriver'];
const INT_ENTRIES = ['TovrixStartServerDetecting', 'TovrixProbe', 'TovrixStartMirror',
  'TovrixStopMirror', 'TovrixSetMirrorMode', 'TovrixScreenCount', 'TovrixSetScreen',
  'TovrixMicphoneCount', 'TovrixMicphoneName', 'TovrixSelectMicphone', 'TovrixRequestFullscreen',
  'TovrixExitFullscreen', 'TovrixStopServerDetecting', 'TovrixDestoryControlManagerIntf',
  'TovrixFindConfigurationData', 'TovrixSwitchTransMode', 'TovrixInitReverse',
  'TovrixOpenReverse', 'TovrixRegisterToReceiver', 'TovrixCloseReverse',
  'TovrixRestDeviceName', 'TovrixSelectWindow', 'TovrixGetWindowList', 'TovrixasyncWindowList',
  'TovrixSetOrderProtocalTransMode', 'TovrixGetOrderProtocalTransMode',
  'TovrixGetCtrlSessionConnHeartbeatAttempts', 'TovrixSetCtrlSessionConnHeartbeatAttemps',
  'TovrixGetCtrlSessionConnHeartbeatInterval', 'TovrixSetCtrlSessionConnHeartbeatInterval',
  'TovrixSetCtrlSessionConnTCPKeepAliveParam'];
const MIC_NAME = 'Mic \u2713';
const DRIVER_VERSION = '3.2.1';

// The probe record of an address: the text cut to 63 bytes, again cut to 15,
// each terminated, and the port 8188.
function probeRecord(address) {
  const record = Buffer.alloc(82);
  address.copy(record, 0, 0, Math.min(address.length, 63));
  address.copy(record, 64, 0, Math.min(address.length, 15));
  record.writeUInt16LE(8188, 80);
  return record;
}

const WINDOW_LIST = (count) => ({ windowCount: count, windowObjArray: [] });

// The Windows build, per export: the readings of its positions; its result
// before initVqSdk (while the library is absent) and after (over the
// stand-in, when it differs); and the entry points called after, with their
// arguments as a function of the readings r. Nothing reaches the library
// before.
const WIN_EXPORTS = {
  startListenScreenLockEvent: { reads: ['callback'] },
  // Swept only after: its first call starts the SDK.
  initVqSdk: { reads: ['unsigned', 'text', 'callback'], afterOnly: true },
  startTovrixSession: {
    reads: ['text', 'port', 'text', 'callback', 'callback', 'callback'],
    calls: (r) => [['TovrixLogin', H, r[0], r[1], r[2]], ['TovrixStartMirror', H]],
  },
  stopTovrixSession: { before: -1, after: INT_ANSWER, calls: () => [['TovrixStopMirror', H]] },
  setMirrorMode: {
    reads: ['signed'], before: -1, after: INT_ANSWER,
    calls: (r) => [['TovrixSetMirrorMode', H, r[0]]],
  },
  getScreenCount: { before: 0, after: INT_ANSWER, calls: () => [['TovrixScreenCount', H]] },
  setScreen: { reads: ['signed'], calls: (r) => [['TovrixSetScreen', H, r[0]]] },
  getAudioDeviceCount: { before: 0, after: INT_ANSWER, calls: () => [['TovrixMicphoneCount', H]] },
  getAudioDeviceName: {
    reads: ['signed'], before: '', after: MIC_NAME,
    calls: (r) => [['TovrixMicphoneName', H, r[0], true]],
  },
  selectAudioDevice: { reads: ['signed'], calls: (r) => [['TovrixSelectMicphone', H, r[0]]] },
  setTransportModel: { reads: ['unsigned'], calls: (r) => [['TovrixSwitchTransMode', H, r[0]]] },
  setLogPosition: { reads: ['signed', 'text'] },
  findConfigurationData: {
    reads: ['signed'], before: -1, after: INT_ANSWER,
    calls: (r) => [['TovrixFindConfigurationData', H, r[0]]],
  },
  getMirrorConfigurationData: {},
  requestFullscreen: { before: -1, after: 0, calls: () => [['TovrixRequestFullscreen', H]] },
  exitFullscreen: { before: -1, after: 0, calls: () => [['TovrixExitFullscreen', H]] },
  selectImageQuality: { reads: ['signed'] },
  startServerDetecting: {
    reads: ['callback'], before: -1, after: 0, calls: () => [['TovrixStartServerDetecting', H]],
  },
  stopServerDetecting: { before: -1, after: 0, calls: () => [['TovrixStopServerDetecting', H]] },
  probe: {
    reads: ['text', 'callback'], before: -1, after: 0,
    calls: (r) => [['TovrixProbe', H, probeRecord(r[0])]],
  },
  destroyControlManager: { calls: () => [['TovrixDestoryControlManagerIntf', H]] },
  createMouseControlSession: { before: 0 },
  openReverseChannel: { before: 0 },
  initReverse: { reads: ['text', 'text'], calls: (r) => [['TovrixInitReverse', H, r[0], r[1]]] },
  openReverse: { calls: () => [['TovrixOpenReverse', H]] },
  registerToReceiver: { reads: ['text'], calls: (r) => [['TovrixRegisterToReceiver', H, r[0]]] },
  closeReverse: { calls: () => [['TovrixCloseReverse', H]] },
  restDeviceName: { reads: ['text'], calls: (r) => [['TovrixRestDeviceName', H, r[0]]] },
  selectWindow: {
    reads: ['signed'], before: -1, after: INT_ANSWER,
    calls: (r) => [['TovrixSelectWindow', H, r[0]]],
  },
  // A negative count gives an empty array.
  getWindowList: {
    reads: ['text'], before: WINDOW_LIST(-1), after: WINDOW_LIST(INT_ANSWER),
    calls: () => [['TovrixGetWindowList', H, 50]],
  },
  deleteIcoFile: { reads: ['text'] },
  getWindowCount: { before: -1, after: INT_ANSWER, calls: () => [['TovrixGetWindowList', H, 50]] },
  asyncGetWindowList: { reads: ['text', 'callback'], calls: () => [['TovrixasyncWindowList', H]] },
  startConfigAirplayProxyConfiger: { reads: ['text', 'text'] },
  startAirplayProxy: {},
  stopAirplayProxy: {},
  addVirtualMonitor: { before: 0, after: BYTE, calls: () => [['TovrixNewMonitor']] },
  removeVirtualMonitor: { before: 0, after: BYTE, calls: () => [['TovrixDelMonitor']] },
  queryDriverVersion: {
    before: '', after: DRIVER_VERSION, calls: () => [['TovrixQueryDriverVersion']],
  },
  getVirtualMonitor: { before: 0, after: BYTE, calls: () => [['TovrixEchoTest']] },
  detectIsOsSupported: { before: 1, after: BYTE, calls: () => [['TovrixDetectIsOsSupported']] },
  EnableDriver: { before: 1, after: BYTE, calls: () => [['TovrixEnableDriver']] },
  DisableDriver: { before: 1, after: BYTE, calls: () => [['TovrixDisableDriver']] },
  InstallDriver: { before: 1, after: BYTE, calls: () => [['TovrixInstallDriver']] },
  UnInstallDriver: { before: 1, after: BYTE, calls: () => [['TovrixUnInstallDriver']] },
  getOrderProtocalTransMode: {
    before: 0, after: INT_ANSWER, calls: () => [['TovrixGetOrderProtocalTransMode', H]],
  },
  setOrderProtocalTransMode: {
    reads: ['signed'], before: -1, after: 0,
    calls: (r) => [['TovrixSetOrderProtocalTransMode', H, r[0]]],
  },
  getCtrlSessionConnHeartbeatAttempts: {
    before: 0, after: INT_ANSWER, calls: () => [['TovrixGetCtrlSessionConnHeartbeatAttempts', H]],
  },
  setCtrlSessionConnHeartbeatAttempts: {
    reads: ['signed'], before: -1, after: 0,
    calls: (r) => [['TovrixSetCtrlSessionConnHeartbeatAttemps', H, r[0]]],
  },
  getCtrlSessionConnHeartbeatInterval: {
    before: 0, after: INT_ANSWER, calls: () => [['TovrixGetCtrlSessionConnHeartbeatInterval', H]],
  },
  setCtrlSessionConnHeartbeatInterval: {
    reads: ['signed'], before: -1, after: 0,
    calls: (r) => [['TovrixSetCtrlSessionConnHeartbeatInterval', H, r[0]]],
  },
  SetCtrlSessionConnTCPKeepAliveParam: {
    reads: ['signed', 'signed'], before: -1, after: 0,
    calls: (r) => [['TovrixSetCtrlSessionConnTCPKeepAliveParam', H, r[0], r[1]]],
  },
};

// The macOS build: the shared functions with the driver functions spelt with
// a lower-case initial, and two of its own. It answers the same before and
// after initVqSdk; what it sends to the frameworks is not compared here.
const MAC_SPELLINGS = {
  EnableDriver: 'enableDriver', DisableDriver: 'disableDriver',
  InstallDriver: 'installDriver', UnInstallDriver: 'unInstallDriver',
};
const MAC_RESULTS = {
  stopTovrixSession: 0, setMirrorMode: 0, getScreenCount: 1, getAudioDeviceCount: 0,
  getAudioDeviceName: '', findConfigurationData: 0, requestFullscreen: 0, exitFullscreen: 0,
  startServerDetecting: 0, stopServerDetecting: 0, probe: 0, createMouseControlSession: 0,
  openReverseChannel: 0, selectWindow: 0, getWindowList: WINDOW_LIST(0), getWindowCount: 0,
  addVirtualMonitor: 0, removeVirtualMonitor: 0, queryDriverVersion: '', getVirtualMonitor: 0,
  detectIsOsSupported: 0, enableDriver: 0, disableDriver: 0, installDriver: 0,
  unInstallDriver: 0, getOrderProtocalTransMode: 0, setOrderProtocalTransMode: 0,
  getCtrlSessionConnHeartbeatAttempts: 0, setCtrlSessionConnHeartbeatAttempts: 0,
  getCtrlSessionConnHeartbeatInterval: 0, setCtrlSessionConnHeartbeatInterval: 0,
  SetCtrlSessionConnTCPKeepAliveParam: 0,
};  // the others return undefined
const MAC_EXPORTS = {
  ...Object.fromEntries(Object.entries(WIN_EXPORTS).map(([name, { reads, afterOnly }]) => {
    const macName = MAC_SPELLINGS[name] ?? name;
    return [macName, { reads, afterOnly, before: MAC_RESULTS[macName] }];
  })),
  asyncAddVirtualMonitor: { reads: ['callback'] },
  asyncQueryDriverVersion: { reads: ['callback'] },
};

// The exports in groups, one child process each, run side by side.
const WIN_GROUPS = {
  'session and start-up': ['startListenScreenLockEvent', 'initVqSdk', 'startTovrixSession',
    'stopTovrixSession', 'destroyControlManager'],
  'screen, audio, transport and full screen': ['setMirrorMode', 'getScreenCount', 'setScreen',
    'getAudioDeviceCount', 'getAudioDeviceName', 'selectAudioDevice', 'setTransportModel',
    'requestFullscreen', 'exitFullscreen', 'selectImageQuality'],
  'configuration, discovery and probe': ['setLogPosition', 'findConfigurationData',
    'getMirrorConfigurationData', 'startServerDetecting', 'stopServerDetecting', 'probe'],
  'reverse control': ['createMouseControlSession', 'openReverseChannel', 'initReverse',
    'openReverse', 'registerToReceiver', 'closeReverse', 'restDeviceName'],
  'windows and icon files': ['selectWindow', 'getWindowList', 'deleteIcoFile', 'getWindowCount',
    'asyncGetWindowList'],
  'proxy, monitor and driver': ['startConfigAirplayProxyConfiger', 'startAirplayProxy',
    'stopAirplayProxy', 'addVirtualMonitor', 'removeVirtualMonitor', 'queryDriverVersion',
    'getVirtualMonitor', 'detectIsOsSupported', 'EnableDriver', 'DisableDriver', 'InstallDriver',
    'UnInstallDriver'],
  'control-session parameters': ['getOrderProtocalTransMode', 'setOrderProtocalTransMode',
    'getCtrlSessionConnHeartbeatAttempts', 'setCtrlSessionConnHeartbeatAttempts',
    'getCtrlSessionConnHeartbeatInterval', 'setCtrlSessionConnHeartbeatInterval',
    'SetCtrlSessionConnTCPKeepAliveParam'],
};
const MAC_ONLY = { 'proxy, monitor and driver': ['asyncAddVirtualMonitor', 'asyncQueryDriverVersion'] };
const MAC_GROUPS = Object.fromEntries(Object.entries(WIN_GROUPS).map(([group, names]) =>
  [group, [...names.map((name) => MAC_SPELLINGS[name] ?? name), ...(MAC_ONLY[group] ?? [])]]));

const BUILDS = [
  { module: 'win', exports: WIN_EXPORTS, groups: WIN_GROUPS, skip: false },
  { module: 'mac', exports: MAC_EXPORTS, groups: MAC_GROUPS, skip: skipUnlessBuilt },
];

// Texts and records travel as their length and digest, since some are 10 MB.
const digest = (bytes) =>
  `${bytes.length} bytes, sha1 ${crypto.createHash('sha1').update(bytes).digest('hex')}`;

// In the child: sweeps the given exports before initVqSdk, starts it, and
// sweeps them again. Each call sees a freshly reset stand-in (the sender
// library's or the frameworks').
async function sweepExports({ addon, standin, params }) {
  const fs = require('fs');
  const cryptoChild = require('crypto');
  // The trace lines of the 10 MB texts are no concern here: stdout goes to
  // /dev/null, which takes the lowest free descriptor, 1.
  fs.closeSync(1);
  if (fs.openSync('/dev/null', 'w') !== 1) throw new Error('stdout not redirected');

  const values = new Function(`return (${params.hostileValues})`)()();
  const digestChild = (bytes) =>
    `${bytes.length} bytes, sha1 ${cryptoChild.createHash('sha1').update(bytes).digest('hex')}`;
  const frameworks = standin ? null : require('../frameworks/frameworks');
  const configure = () => {
    if (frameworks) {
      frameworks.reset();
      return;
    }
    standin.reset();
    for (const [entry, answer] of params.answers) standin.setResult(entry, answer);
    standin.setMicName(params.micName);
    standin.setDriverVersion(params.driverVersion);
  };
  const libraryCalls = () => (frameworks ? [] : standin.calls().map(({ name, args }) =>
    [name, ...args.map((arg) => (Buffer.isBuffer(arg) ? digestChild(arg) : arg))]));
  const sweep = (phase) => {
    const seen = [];
    for (const { name, positions, afterOnly } of params.exports) {
      if (afterOnly && phase === 'before') continue;
      for (let position = 0; position < positions; position++) {
        for (const [valueName, value] of Object.entries(values)) {
          const args = new Array(position + 1).fill(undefined);
          args[position] = value;
          configure();
          const call = { phase, name, position, valueName };
          try {
            const result = addon[name](...args);
            call.result = result === undefined ? { undefined: true } : result;
          } catch (error) {
            call.threw = String(error);
          }
          call.calls = libraryCalls();
          seen.push(call);
        }
      }
    }
    return seen;
  };

  const before = sweep('before');
  configure();
  addon.initVqSdk(0, 'logs');
  return { exported: Object.keys(addon), calls: [...before, ...sweep('after')] };
}

// What one call of the sweep should have given, as a list of differences.
function differences(exportsTable, call) {
  const row = exportsTable[call.name];
  const reads = row.reads ?? [];
  const args = new Array(call.position + 1).fill(undefined);
  args[call.position] = HOSTILE[call.valueName];
  const r = reads.map((reading, i) => READINGS[reading](args[i]));

  const expectedResult = call.phase === 'before' || !('after' in row) ? row.before : row.after;
  const expectedCalls = call.phase === 'before' || !row.calls ? [] : row.calls(r)
    .map((entryCall) => entryCall.map((arg) => (Buffer.isBuffer(arg) ? digest(arg) : arg)));

  const found = [];
  const where = `${call.name} with ${call.valueName} at ${call.position}, ${call.phase} initVqSdk`;
  if ('threw' in call) found.push(`${where}: threw ${call.threw}`);
  const result = call.result && call.result.undefined ? undefined : call.result;
  if (!isDeepStrictEqual(result, expectedResult)) {
    found.push(`${where}: returned ${JSON.stringify(result)}, not ${JSON.stringify(expectedResult)}`);
  }
  if (!isDeepStrictEqual(call.calls, expectedCalls)) {
    found.push(`${where}: the library saw ${JSON.stringify(call.calls)}, not ${JSON.stringify(expectedCalls)}`);
  }
  return found;
}

for (const { module, exports: exportsTable, groups, skip } of BUILDS) {
  test(`${module}: the groups hold every export once`, { skip }, () => {
    assert.deepEqual(Object.values(groups).flat().sort(), Object.keys(exportsTable).sort());
  });

  test(`${module}: hostile arguments`, { skip, concurrency: true }, async (t) => {
    await Promise.all(Object.entries(groups).map(([group, names]) =>
      t.test(group, async () => {
        const run = await runScenario(sweepExports, {
          module,
          library: module === 'win' ? 'full' : null,
          timeoutMs: 300000,
          params: {
            hostileValues: hostileValues.toString(),
            exports: names.map((name) => ({
              name,
              positions: (exportsTable[name].reads ?? []).length + 1,
              afterOnly: exportsTable[name].afterOnly ?? false,
            })),
            answers: [...INT_ENTRIES.map((entry) => [entry, INT_ANSWER]),
              ...BYTE_ENTRIES.map((entry) => [entry, BYTE_ANSWER])],
            micName: MIC_NAME,
            driverVersion: DRIVER_VERSION,
          },
        });
        assert.equal(run.timedOut, false);
        assert.equal(run.code, 0, run.stderr);
        assert.deepEqual(run.result.exported.sort(), Object.keys(exportsTable).sort());
        assert.deepEqual([...new Set(run.result.calls.map((call) => call.name))].sort(),
          [...names].sort());
        assert.deepEqual(run.result.calls.flatMap((call) => differences(exportsTable, call)), []);
      })));
  });
}
