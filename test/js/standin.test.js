'use strict';
// The stand-in sender library and the scenario harness, tested on their own:
// entry points are called through the control addon, callbacks land in its
// recorder tables. Build first: cd test && node-gyp rebuild

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const standin = require('../support/standin');
const { runScenario } = require('../support/scenario');

const { call, hasEntry, takeRecorded, senderTable, reverseTable } = standin.testing;

// The window record, as the library's interface lays it out on this machine.
const RECORD = { id: 0, title: 4, icon: 132, iconSize: 307332, reserved: 307336 };
const STRIDE = 307336 + 8;
const recordAt = (records, i) => records.subarray(i * STRIDE, (i + 1) * STRIDE);

const ENTRY_POINTS = `TovrixCreateControlManagerIntf TovrixStartServerDetecting TovrixProbe
  TovrixLogin TovrixStartMirror TovrixStopMirror TovrixSetMirrorMode TovrixScreenCount
  TovrixSetScreen TovrixMicphoneCount TovrixMicphoneName TovrixSelectMicphone
  TovrixRequestFullscreen TovrixExitFullscreen TovrixStopServerDetecting
  TovrixDestoryControlManagerIntf TovrixModifyMirrorModeConfiguration
  TovrixFindConfigurationData TovrixSwitchTransMode TovrixInitReverse TovrixOpenReverse
  TovrixRegisterToReceiver TovrixCloseReverse TovrixRestDeviceName TovrixSelectWindow
  TovrixGetWindowList TovrixasyncWindowList TovrixNewMonitor TovrixDelMonitor
  TovrixDetectIsOsSupported TovrixQueryDriverVersion TovrixEchoTest TovrixEnableDriver
  TovrixDisableDriver TovrixUnInstallDriver TovrixInstallDriver
  TovrixSetOrderProtocalTransMode TovrixGetOrderProtocalTransMode
  TovrixGetCtrlSessionConnHeartbeatAttempts TovrixSetCtrlSessionConnHeartbeatAttemps
  TovrixGetCtrlSessionConnHeartbeatInterval TovrixSetCtrlSessionConnHeartbeatInterval
  TovrixSetCtrlSessionConnTCPKeepAliveParam`.split(/\s+/);

const OMITTED = {
  full: [],
  partial: ['TovrixEchoTest', 'TovrixStartMirror', 'TovrixQueryDriverVersion', 'TovrixSwitchTransMode'],
  nocreate: ['TovrixCreateControlManagerIntf'],
};

// Leaves the full stand-in attached, reset, with the recorder tables handed
// to its create call.
function createWithRecorder() {
  standin.attach(standin.libraryPath('full'));
  standin.reset();
  takeRecorded();
  return call('TovrixCreateControlManagerIntf', [senderTable, 3, 'logs', reverseTable]);
}

test('each variant exports its entry points and no others', () => {
  assert.equal(ENTRY_POINTS.length, 43);
  for (const variant of standin.VARIANTS) {
    standin.attach(standin.libraryPath(variant));
    const missing = ENTRY_POINTS.filter((name) => !hasEntry(name));
    assert.deepEqual(missing.sort(), OMITTED[variant].sort(), variant);
  }
});

test('calls are logged with their arguments and answer what is configured', () => {
  assert.equal(createWithRecorder(), 7);
  standin.setResult('TovrixScreenCount', 4);
  standin.setResult('TovrixEchoTest', 0x101);
  assert.throws(() => standin.setResult('TovrixEchotest', 1), /unknown entry point/);
  assert.equal(call('TovrixScreenCount', [7]), 4);
  assert.equal(call('TovrixEchoTest', [], 'byte'), 1);
  assert.equal(call('TovrixLogin', [7, '10.0.0.2', 8188, null]), 0);
  assert.equal(call('TovrixSwitchTransMode', [7, 0xffffffff]), 0);
  assert.equal(call('TovrixQueryDriverVersion', [], 'text'), null);
  standin.setDriverVersion('2.1.0');
  assert.deepEqual(call('TovrixQueryDriverVersion', [], 'text'), Buffer.from('2.1.0'));

  assert.deepEqual(standin.calls(), [
    { name: 'TovrixCreateControlManagerIntf', args: [true, 3, Buffer.from('logs'), true] },
    { name: 'TovrixScreenCount', args: [7] },
    { name: 'TovrixEchoTest', args: [] },
    { name: 'TovrixLogin', args: [7, Buffer.from('10.0.0.2'), 8188, null] },
    { name: 'TovrixSwitchTransMode', args: [7, 0xffffffff] },
    { name: 'TovrixQueryDriverVersion', args: [] },
    { name: 'TovrixQueryDriverVersion', args: [] },
  ]);

  standin.reset();
  assert.deepEqual(standin.calls(), []);
  standin.setResult('TovrixCreateControlManagerIntf', 0);
  assert.equal(call('TovrixCreateControlManagerIntf', [senderTable, 0, null, reverseTable]), 0);
  assert.equal(standin.fireSessionEnd([1]), false, 'a failed create keeps no tables');
});

test('the probe record is logged as its 82 bytes; the mic name is written as configured', () => {
  createWithRecorder();
  const probe = Buffer.alloc(82);
  probe.write('192.168.1.5', 0);
  probe.write('192.168.1.5', 64);
  probe.writeUInt16LE(8188, 80);
  call('TovrixProbe', [7, probe]);
  assert.deepEqual(standin.calls('TovrixProbe')[0].args, [7, probe]);

  const name = Buffer.alloc(130, 0xee);
  call('TovrixMicphoneName', [7, 0, name]);
  assert.ok(name.equals(Buffer.alloc(130, 0xee)), 'nothing configured, nothing written');
  standin.setMicName(Buffer.alloc(128, 0x41));
  call('TovrixMicphoneName', [7, 1, name]);
  assert.ok(name.subarray(0, 128).equals(Buffer.alloc(128, 0x41)));
  assert.ok(name.subarray(128).equals(Buffer.from([0xee, 0xee])));
  assert.deepEqual(standin.calls('TovrixMicphoneName').map((c) => c.args), [[7, 0, true], [7, 1, true]]);
});

test('TovrixGetWindowList fills at most 50 records at their offsets', () => {
  createWithRecorder();
  const windows = Array.from({ length: 55 }, (_, i) => ({ id: 100 + i, title: `w${i}`, icon: 16 }));
  windows[0] = { id: -7, title: 'T'.repeat(128), icon: 307200, iconSize: 400000 };
  standin.setWindows(windows, 60);
  const records = Array.from({ length: 51 }, () => Buffer.alloc(STRIDE));
  assert.equal(call('TovrixGetWindowList', [7, records]), 60);
  assert.deepEqual(standin.calls('TovrixGetWindowList')[0].args, [7, 50]);

  const first = records[0];
  assert.equal(first.readInt32LE(RECORD.id), -7);
  assert.equal(first.toString('latin1', RECORD.title, RECORD.title + 128), 'T'.repeat(128));
  assert.ok(first.subarray(RECORD.icon, RECORD.icon + 307200).equals(standin.iconPattern(-7, 307200)));
  assert.equal(first.readInt32LE(RECORD.iconSize), 400000);
  assert.ok(first.subarray(RECORD.reserved).equals(Buffer.alloc(8)));
  assert.equal(records[49].readInt32LE(RECORD.id), 149);
  assert.equal(records[49].toString('latin1', RECORD.title, RECORD.title + 4), 'w49\0');
  assert.equal(records[49].readInt32LE(RECORD.iconSize), 16);
  assert.ok(records[50].equals(Buffer.alloc(STRIDE)), 'the 51st record is not touched');
});

test('bursts land in order on a thread of their own before the fire call returns', () => {
  createWithRecorder();
  assert.equal(standin.fireSessionEnd([5, 7]), true);
  assert.equal(standin.fireFullscreen([true, false, 2]), true);
  standin.fireReverse([
    { receiverIp1: '10.0.0.1', receiverIp2: '10.0.0.2', targetName: 'Room', targetPinCode: '1234' },
    [null, '', undefined, 'x'],
  ]);
  const bigList = Array.from({ length: 55 }, (_, i) => ({ id: i, title: `w${i}`, iconSize: -1 }));
  standin.fireWindowLists([{ windows: bigList }, { windows: [], count: -1 }]);

  const events = takeRecorded();
  assert.ok(events.every((event) => !event.mainThread));
  assert.deepEqual(events.slice(0, 5).map((e) => [e.callback, e.value]), [
    ['sessionEnd', 5], ['sessionEnd', 7], ['fullscreen', 1], ['fullscreen', 0], ['fullscreen', 2],
  ]);
  assert.deepEqual(events[5].texts, ['10.0.0.1', '10.0.0.2', 'Room', '1234'].map((t) => Buffer.from(t)));
  assert.deepEqual(events[6].texts, [null, Buffer.alloc(0), null, Buffer.from('x')]);
  assert.equal(events[7].count, 55);
  assert.equal(events[7].records.length, 55 * STRIDE);
  assert.equal(recordAt(events[7].records, 54).readInt32LE(RECORD.id), 54);
  assert.equal(recordAt(events[7].records, 54).readInt32LE(RECORD.iconSize), -1);
  assert.equal(events[8].count, -1);
  assert.equal(events.length, 9);
});

test('TovrixasyncWindowList reports the configured list later, from another thread', async () => {
  createWithRecorder();
  standin.setWindows([{ id: 3, title: 'Editor', icon: 10 }]);
  standin.setResult('TovrixasyncWindowList', 2);
  assert.equal(call('TovrixasyncWindowList', [7]), 2);
  let events = [];
  for (let i = 0; i < 400 && events.length === 0; i++) {
    await new Promise((resolve) => setTimeout(resolve, 5));
    events = takeRecorded();
  }
  assert.equal(events.length, 1);
  assert.equal(events[0].mainThread, false);
  assert.equal(events[0].count, 1);
  const record = recordAt(events[0].records, 0);
  assert.equal(record.readInt32LE(RECORD.id), 3);
  assert.ok(record.subarray(RECORD.icon, RECORD.icon + 10).equals(standin.iconPattern(3, 10)));
});

test('runScenario runs fn in a fresh process beside the copied stand-in', async () => {
  const run = await runScenario(async ({ standin: s, params, cwd, turn }) => {
    const fsChild = require('fs');
    await turn();
    const calls = s.calls();
    // Loaded again by another path, the file is the same library with the same state.
    s.setResult('TovrixScreenCount', 9);
    s.attach('./VQSDK/windows/lib_32/tovrix_sender_wrapper.dll');
    return {
      params,
      calls,
      screens: s.testing.call('TovrixScreenCount', [7]),
      library: fsChild.existsSync(`${cwd}/VQSDK/windows/lib_32/tovrix_sender_wrapper.dll`),
      bytes: Buffer.from('ok'),
    };
  }, { module: null, params: { n: 1 } });
  assert.equal(run.code, 0, run.stderr);
  assert.equal(run.stdout, '');
  assert.deepEqual(run.result, {
    params: { n: 1 }, calls: [], screens: 9, library: true, bytes: Buffer.from('ok'),
  });
  assert.equal(fs.existsSync(run.cwd), false, 'the folder is removed');
});

test('runScenario runs a renamed host, reports failures and kills on timeout', async () => {
  const renamed = await runScenario(({ cwd }) => {
    const fsChild = require('fs');
    return {
      host: process.execPath.slice(cwd.length),
      library: fsChild.existsSync(`${cwd}/bin/VQSDK/windows/lib_32/tovrix_sender_wrapper.dll`),
    };
  }, { module: null, library: 'partial', executable: 'caster' });
  assert.equal(renamed.code, 0, renamed.stderr);
  assert.deepEqual(renamed.result, { host: path.join(path.sep, 'bin', 'caster'), library: true });

  const failed = await runScenario(() => { throw new Error('scenario broke'); }, { module: null });
  assert.notEqual(failed.code, 0);
  assert.match(failed.stderr, /scenario broke/);

  const stuck = await runScenario(() => new Promise(() => setInterval(() => {}, 1000)),
    { module: null, library: null, timeoutMs: 500 });
  assert.equal(stuck.timedOut, true);
  assert.equal(stuck.signal, 'SIGKILL');
});
