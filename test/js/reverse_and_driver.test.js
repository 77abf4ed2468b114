'use strict';
// The reverse-control, AirPlay proxy, virtual-monitor and driver functions
// over the full library: the entry points they call, what they hand back
// and their trace lines. Their values without a library are in
// facade.test.js.

const test = require('node:test');
const assert = require('node:assert/strict');
const {
  START, loaderLines, assertLines, runRows, assertRows, linesOf,
} = require('./helpers/call_table');

// The monitor and driver entry points take no handle and answer one byte,
// which reaches script widened without sign.
const flag = (call, entry, answer, line) => ({
  call, entry, answer, handle: false, args: [], result: answer, lines: line ? [`${line}${answer}`] : [],
});

test('reverse-control and proxy functions call their entry points, drop results and trace on entry', async () => {
  const rows = [
    START,
    { call: 'createMouseControlSession()', result: 0 },
    { call: 'openReverseChannel()', result: 0 },
    {
      call: "initReverse('dev-1', 'Salle à manger')",
      answer: -3,
      entry: 'TovrixInitReverse',
      args: ['dev-1', 'Salle à manger'],
      result: undefined,
      lines: ['addon InitReverse function recieve deviceId is dev-1 device name is Salle à manger'],
    },
    {
      call: 'openReverse()',
      answer: -5,
      entry: 'TovrixOpenReverse',
      result: undefined,
      lines: ['addon OpenReverse function is called'],
    },
    {
      call: "registerToReceiver('10.0.0.9')",
      answer: -1,
      entry: 'TovrixRegisterToReceiver',
      args: ['10.0.0.9'],
      result: undefined,
      lines: ['addon RegistertoRceiver function receive target ip is 10.0.0.9'],
    },
    {
      call: 'closeReverse()',
      answer: -1,
      entry: 'TovrixCloseReverse',
      result: undefined,
      lines: ['addon CloseReverse function is called'],
    },
    {
      call: "restDeviceName('Büro 2')",
      entry: 'TovrixRestDeviceName',
      args: ['Büro 2'],
      result: undefined,
      lines: ['addon RestDeviceName is called ,receive device name is Büro 2'],
    },
    { call: "startConfigAirplayProxyConfiger('a', 'Room')", result: undefined },
    { call: 'startAirplayProxy()', result: undefined },
    { call: 'stopAirplayProxy()', result: undefined },
  ];
  const { run, outcomes } = await runRows(rows);
  assertRows(rows, outcomes);
  assertLines(run.stdout, [...loaderLines(run.cwd), ...linesOf(rows)]);
});

test('monitor and driver functions return the library\'s byte unsigned, with their trace lines', async () => {
  // 0 where the value without a library is 1, and bytes with the top bit set.
  const rows = [
    START,
    flag('addVirtualMonitor()', 'TovrixNewMonitor', 200, 'current add monitor get ret value is '),
    flag('removeVirtualMonitor()', 'TovrixDelMonitor', 255),
    flag('getVirtualMonitor()', 'TovrixEchoTest', 1, 'get virtual monitor, get ret value is '),
    flag('detectIsOsSupported()', 'TovrixDetectIsOsSupported', 0, 'detect win10, get ret value is '),
    flag('detectIsOsSupported()', 'TovrixDetectIsOsSupported', 128, 'detect win10, get ret value is '),
    flag('EnableDriver()', 'TovrixEnableDriver', 0),
    flag('DisableDriver()', 'TovrixDisableDriver', 129),
    flag('InstallDriver()', 'TovrixInstallDriver', 0),
    flag('UnInstallDriver()', 'TovrixUnInstallDriver', 254),
  ];
  const { run, outcomes } = await runRows(rows);
  assertRows(rows, outcomes);
  assertLines(run.stdout, [...loaderLines(run.cwd), ...linesOf(rows)]);
});

test('queryDriverVersion returns the library\'s text, or "" when it has none, and traces it twice', async () => {
  const query = (version, text) => ({
    call: 'queryDriverVersion()',
    setup: `standin.setDriverVersion(${JSON.stringify(version)})`,
    entry: 'TovrixQueryDriverVersion',
    handle: false,
    args: [],
    result: text,
    lines: [`query driver version, get ret value is ${text}`, `addon get driver version is ${text}`],
  });
  const rows = [START, query('2.1.0 ü', '2.1.0 ü'), query(null, ''), query('', '')];
  const { run, outcomes } = await runRows(rows);
  assertRows(rows, outcomes);
  assertLines(run.stdout, [...loaderLines(run.cwd), ...linesOf(rows)]);
});
