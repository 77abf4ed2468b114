'use strict';
// The Windows facade behind the session, media, discovery and control-session
// functions: which entry point each calls with which arguments, what it hands
// back, its trace lines, and the fixed values of every function while the
// library or one of its entry points is absent.

const test = require('node:test');
const assert = require('node:assert/strict');
const { runScenario } = require('../support/scenario');
const {
  HANDLE, START, loaderLines, assertLines, runRows, assertRows, linesOf,
} = require('./helpers/call_table');

const PROBE_RECORD_SIZE = 82;

test('before initVqSdk every function answers its fixed value, calls nothing and traces only on entry', async () => {
  const rows = [
    { call: "startTovrixSession('10.0.0.2', 8190, 'secret', fn, fn, fn)", result: undefined },
    { call: 'stopTovrixSession()', result: -1 },
    { call: 'destroyControlManager()', result: undefined, lines: ['addon DestroyControlManager function is called'] },
    { call: 'setMirrorMode(1)', result: -1 },
    { call: 'getScreenCount()', result: 0 },
    { call: 'setScreen(1)', result: undefined },
    { call: 'getAudioDeviceCount()', result: 0 },
    { call: 'getAudioDeviceName(0)', result: '' },
    { call: 'selectAudioDevice(1)', result: undefined },
    { call: 'setTransportModel(1)', result: undefined },
    { call: 'selectImageQuality(1)', result: undefined },
    { call: 'requestFullscreen()', result: -1 },
    { call: 'exitFullscreen()', result: -1 },
    { call: "setLogPosition(1, 'logs')", result: undefined },
    { call: 'findConfigurationData(1)', result: -1 },
    { call: 'getMirrorConfigurationData()', result: undefined },
    { call: 'startServerDetecting(fn)', result: -1 },
    { call: 'stopServerDetecting()', result: -1 },
    { call: "probe('10.0.0.5', fn)", result: -1 },
    { call: 'getOrderProtocalTransMode()', result: 0 },
    { call: 'setOrderProtocalTransMode(1)', result: -1 },
    { call: 'getCtrlSessionConnHeartbeatAttempts()', result: 0 },
    { call: 'setCtrlSessionConnHeartbeatAttempts(1)', result: -1 },
    { call: 'getCtrlSessionConnHeartbeatInterval()', result: 0 },
    { call: 'setCtrlSessionConnHeartbeatInterval(30)', result: -1 },
    { call: 'SetCtrlSessionConnTCPKeepAliveParam(1, 2)', result: -1 },
    { call: 'startListenScreenLockEvent(fn)', result: undefined },
    { call: 'createMouseControlSession()', result: 0 },
    { call: 'openReverseChannel()', result: 0 },
    {
      call: "initReverse('dev-1', 'Room')",
      result: undefined,
      lines: ['addon InitReverse function recieve deviceId is dev-1 device name is Room'],
    },
    { call: 'openReverse()', result: undefined, lines: ['addon OpenReverse function is called'] },
    {
      call: "registerToReceiver('10.0.0.9')",
      result: undefined,
      lines: ['addon RegistertoRceiver function receive target ip is 10.0.0.9'],
    },
    { call: 'closeReverse()', result: undefined, lines: ['addon CloseReverse function is called'] },
    {
      call: "restDeviceName('Room')",
      result: undefined,
      lines: ['addon RestDeviceName is called ,receive device name is Room'],
    },
    { call: "startConfigAirplayProxyConfiger('a', 'Room')", result: undefined },
    { call: 'startAirplayProxy()', result: undefined },
    { call: 'stopAirplayProxy()', result: undefined },
    { call: 'addVirtualMonitor()', result: 0 },
    { call: 'removeVirtualMonitor()', result: 0 },
    { call: 'getVirtualMonitor()', result: 0 },
    { call: 'detectIsOsSupported()', result: 1 },
    { call: 'EnableDriver()', result: 1 },
    { call: 'DisableDriver()', result: 1 },
    { call: 'InstallDriver()', result: 1 },
    { call: 'UnInstallDriver()', result: 1 },
    { call: 'queryDriverVersion()', result: '', lines: ['addon get driver version is '] },
  ];
  const { run, outcomes } = await runRows(rows);
  assertRows(rows, outcomes);
  assertLines(run.stdout, linesOf(rows));
});

test('a library without some entry points: those operations answer their fixed values, the others work', async () => {
  // The 'partial' stand-in lacks TovrixEchoTest, TovrixQueryDriverVersion and
  // TovrixSwitchTransMode (and TovrixStartMirror).
  const rows = [
    START,
    { call: 'getVirtualMonitor()', result: 0 },
    { call: 'queryDriverVersion()', setup: "standin.setDriverVersion('9.9')", result: '', lines: ['addon get driver version is '] },
    { call: 'setTransportModel(3)', result: undefined },
    { call: 'getScreenCount()', answer: 3, entry: 'TovrixScreenCount', result: 3 },
    {
      call: 'addVirtualMonitor()',
      answer: 1,
      entry: 'TovrixNewMonitor',
      handle: false,
      result: 1,
      lines: ['current add monitor get ret value is 1'],
    },
  ];
  const { run, outcomes } = await runRows(rows, { library: 'partial' });
  assertRows(rows, outcomes);
  assertLines(run.stdout, [...loaderLines(run.cwd, { hasSwitchTransMode: false }), ...linesOf(rows)]);
});

test('each operation calls its entry point with the handle first and its arguments, also after destroyControlManager', async () => {
  // `answer` differs from 0 wherever the result must be 0 whatever the library says.
  const rows = [
    START,
    {
      call: 'destroyControlManager()',
      entry: 'TovrixDestoryControlManagerIntf',
      result: undefined,
      lines: ['addon DestroyControlManager function is called'],
    },
    { call: 'stopTovrixSession()', answer: 101, entry: 'TovrixStopMirror', result: 101 },
    { call: 'setMirrorMode(2)', answer: -102, entry: 'TovrixSetMirrorMode', args: [2], result: -102 },
    { call: 'getScreenCount()', answer: 103, entry: 'TovrixScreenCount', result: 103 },
    { call: 'setScreen(1)', answer: 9, entry: 'TovrixSetScreen', args: [1], result: undefined },
    { call: 'getAudioDeviceCount()', answer: 104, entry: 'TovrixMicphoneCount', result: 104 },
    { call: 'getAudioDeviceName(3)', answer: 105, entry: 'TovrixMicphoneName', args: [3, true], result: '' },
    {
      call: 'selectAudioDevice(2)',
      answer: 9,
      entry: 'TovrixSelectMicphone',
      args: [2],
      result: undefined,
      lines: ['addon audio is 2'],
    },
    { call: 'setTransportModel(5)', answer: 9, entry: 'TovrixSwitchTransMode', args: [5], result: undefined },
    { call: 'selectImageQuality(3)', result: undefined },
    {
      call: 'requestFullscreen()',
      answer: 9,
      entry: 'TovrixRequestFullscreen',
      result: 0,
      lines: ['addon -- RequestFullscreen is called'],
    },
    { call: 'exitFullscreen()', answer: 9, entry: 'TovrixExitFullscreen', result: 0 },
    { call: "setLogPosition(1, 'logs')", result: undefined },
    { call: 'findConfigurationData(6)', answer: 106, entry: 'TovrixFindConfigurationData', args: [6], result: 106 },
    { call: 'getMirrorConfigurationData(1, 2)', result: undefined },
    { call: 'startServerDetecting(fn)', answer: 9, entry: 'TovrixStartServerDetecting', result: 0 },
    { call: 'stopServerDetecting()', answer: 9, entry: 'TovrixStopServerDetecting', result: 0 },
    { call: 'getOrderProtocalTransMode()', answer: 107, entry: 'TovrixGetOrderProtocalTransMode', result: 107 },
    { call: 'setOrderProtocalTransMode(1)', answer: 9, entry: 'TovrixSetOrderProtocalTransMode', args: [1], result: 0 },
    {
      call: 'getCtrlSessionConnHeartbeatAttempts()',
      answer: 108,
      entry: 'TovrixGetCtrlSessionConnHeartbeatAttempts',
      result: 108,
    },
    {
      call: 'setCtrlSessionConnHeartbeatAttempts(4)',
      answer: 9,
      entry: 'TovrixSetCtrlSessionConnHeartbeatAttemps',
      args: [4],
      result: 0,
    },
    {
      call: 'getCtrlSessionConnHeartbeatInterval()',
      answer: 109,
      entry: 'TovrixGetCtrlSessionConnHeartbeatInterval',
      result: 109,
    },
    {
      call: "setCtrlSessionConnHeartbeatInterval('30')",
      answer: 9,
      entry: 'TovrixSetCtrlSessionConnHeartbeatInterval',
      args: [30],
      result: 0,
    },
    {
      call: 'SetCtrlSessionConnTCPKeepAliveParam(10)',
      answer: 9,
      entry: 'TovrixSetCtrlSessionConnTCPKeepAliveParam',
      args: [10, -2147483648],
      result: 0,
    },
  ];
  const { run, outcomes } = await runRows(rows);
  assertRows(rows, outcomes);
  assertLines(run.stdout, [...loaderLines(run.cwd), ...linesOf(rows)]);
});

test('getAudioDeviceName returns the bytes written up to the first NUL, never more than 128', async () => {
  const cases = [
    ['nothing written', 'Buffer.alloc(0)', ''],
    ['a name and its NUL', "'Mic 1'", 'Mic 1'],
    ['a NUL inside', "Buffer.from('ab\\0cd')", 'ab'],
    ['128 bytes of UTF-8, no NUL', "Buffer.from('é'.repeat(64))", 'é'.repeat(64)],
  ];
  const rows = [START, ...cases.map(([, name, result]) => ({
    call: 'getAudioDeviceName(1)',
    setup: `standin.setMicName(${name})`,
    entry: 'TovrixMicphoneName',
    args: [1, true],
    result,
  }))];
  const { outcomes } = await runRows(rows);
  assertRows(rows, outcomes);
});

test('probe hands the library a record of the address, its copy and port 8188, each field cut with its terminator', async () => {
  // [address, the text in the 64-byte field, the text in the 16-byte field]
  const cases = [
    ['192.168.1.5', '192.168.1.5', '192.168.1.5'],
    ['255.255.255.255', '255.255.255.255', '255.255.255.255'],
    ['a'.repeat(16), 'a'.repeat(16), 'a'.repeat(15)],
    ['b'.repeat(63), 'b'.repeat(63), 'b'.repeat(15)],
    ['c'.repeat(64), 'c'.repeat(63), 'c'.repeat(15)],
    ['d'.repeat(100), 'd'.repeat(63), 'd'.repeat(15)],
  ];
  const rows = [START, ...cases.map(([address]) => ({ call: `probe('${address}', fn)`, answer: 9, entry: 'TovrixProbe' }))];
  const { outcomes } = await runRows(rows);
  cases.forEach(([address, inAddress, inCopy], i) => {
    const { threw, value, calls } = outcomes[i + 1];
    assert.equal(threw, undefined, address);
    assert.equal(value, 0, address);
    assert.equal(calls.length, 1, address);
    const [handle, record] = calls[0].args;
    assert.equal(handle, HANDLE);
    assert.equal(record.length, PROBE_RECORD_SIZE);
    assert.deepEqual(record.subarray(0, inAddress.length + 1), Buffer.from(`${inAddress}\0`), `${address}: address`);
    assert.deepEqual(record.subarray(64, 64 + inCopy.length + 1), Buffer.from(`${inCopy}\0`), `${address}: copy`);
    assert.deepEqual([...record.subarray(80)], [0xfc, 0x1f], `${address}: port`);
  });
});

test('startServerDetecting and probe keep no reference to their functions, before and after initVqSdk', async () => {
  const run = await runScenario(async ({ addon, turn }) => {
    require('v8').setFlagsFromString('--expose-gc');
    const gc = require('vm').runInNewContext('gc');
    let called = 0;
    // Hands a new function to `give` and keeps only a weak reference to it.
    const handOver = (give) => {
      const fn = () => { called += 1; };
      give(fn);
      return new WeakRef(fn);
    };
    const handOverBoth = () => [
      handOver((fn) => addon.startServerDetecting(fn)),
      handOver((fn) => addon.probe('10.0.0.5', fn)),
    ];
    const dropped = handOverBoth();
    addon.initVqSdk(0, 'logs', () => {});
    dropped.push(...handOverBoth(), ...handOverBoth());
    // A function that a record holds survives the same collections.
    const kept = handOver((fn) => addon.startListenScreenLockEvent(fn));
    for (let i = 0; i < 3; i++) {
      await turn();
      gc();
    }
    return {
      called,
      collected: dropped.map((ref) => ref.deref() === undefined),
      kept: kept.deref() !== undefined,
    };
  });
  assert.equal(run.code, 0, run.stderr);
  assert.deepEqual(run.result, { called: 0, collected: Array(6).fill(true), kept: true });
});
