'use strict';
// How handlers read their arguments: signed and unsigned integers, the port
// and texts, each seen in the arguments that reach the stand-in. A conversion
// that throws reads as a missing argument (a text as the empty text) and
// leaves no exception behind.

const test = require('node:test');
const assert = require('node:assert/strict');
const { runScenario } = require('../support/scenario');
const { HANDLE, START, runRows } = require('./helpers/call_table');

const INT32_MIN = -2147483648;
const MISSING = '';  // no argument at all

// Script values that throw when converted, with what each must read as.
const THROWING = {
  symbol: 'Symbol("s")',
  bigint: '10n',
  valueOf: '{ valueOf() { throw new Error("no number") } }',
  toString: '{ toString() { throw new Error("no text") } }',
};

// Each reading through one function whose argument reaches the stand-in
// unchanged: the call for a value's source, the entry point and where the
// reading sits among its arguments.
const READINGS = {
  signed: { call: (v) => `setMirrorMode(${v})`, entry: 'TovrixSetMirrorMode', at: 1 },
  unsigned: { call: (v) => `setTransportModel(${v})`, entry: 'TovrixSwitchTransMode', at: 1 },
  port: {
    call: (v) => (v === MISSING
      ? "startTovrixSession('10.0.0.2')"
      : `startTovrixSession('10.0.0.2', ${v}, 'pw', fn, fn, fn)`),
    entry: 'TovrixLogin',
    at: 2,
  },
  // initReverse with one argument: the device name reads as missing too.
  text: { call: (v) => `initReverse(${v})`, entry: 'TovrixInitReverse', at: 1 },
};

// [reading, value source, what reaches the library]
const CASES = [
  ['signed', '3.9', 3],
  ['signed', '-3.9', -3],
  ['signed', "'12'", 12],
  ['signed', 'true', 1],
  ['signed', 'false', 0],
  ['signed', 'null', 0],
  ['signed', '{ valueOf: () => 42 }', 42],
  ['signed', '2147483647', 2147483647],
  ['signed', '-2147483648', INT32_MIN],
  ['signed', '2147483648', INT32_MIN],
  ['signed', '-2147483649', INT32_MIN],
  ['signed', MISSING, INT32_MIN],
  ['signed', 'NaN', INT32_MIN],
  ['signed', "'abc'", INT32_MIN],
  ['signed', 'Infinity', INT32_MIN],
  ['signed', '-Infinity', INT32_MIN],
  ['signed', THROWING.symbol, INT32_MIN],
  ['signed', THROWING.bigint, INT32_MIN],
  ['signed', THROWING.valueOf, INT32_MIN],

  ['unsigned', '-1', 4294967295],
  ['unsigned', '-3.9', 4294967293],
  ['unsigned', '2147483648', 2147483648],
  ['unsigned', '2 ** 32', 0],
  ['unsigned', '2 ** 32 + 1', 1],
  ['unsigned', '2 ** 32 + 3', 3],
  ['unsigned', '2 ** 63 - 1024', 4294966272],  // the largest double below 2^63
  ['unsigned', '2 ** 63', 0],
  ['unsigned', '-(2 ** 63)', 0],
  ['unsigned', MISSING, 0],
  ['unsigned', 'NaN', 0],
  ['unsigned', 'Infinity', 0],
  ['unsigned', THROWING.symbol, 0],
  ['unsigned', THROWING.bigint, 0],
  ['unsigned', THROWING.valueOf, 0],

  ['port', '8190', 8190],
  ['port', '65536 + 8190', 8190],
  ['port', '65537', 1],
  ['port', '-1', 65535],
  ['port', '2147483648', 0],
  ['port', MISSING, 0],
  ['port', THROWING.symbol, 0],

  ['text', MISSING, 'undefined'],
  ['text', 'null', 'null'],
  ['text', '12.5', '12.5'],
  ['text', '10n', '10'],
  ['text', '{ toString: () => "obj" }', 'obj'],
  ['text', "'ab\\0cd'", 'ab'],
  ['text', "'Grüße, 日本'", 'Grüße, 日本'],
  ['text', THROWING.symbol, ''],
  ['text', THROWING.toString, ''],
];

test('each reading of a value reaches the library as its table says, and the call returns', async () => {
  const rows = CASES.map(([reading, value]) => ({ call: READINGS[reading].call(value) }));
  // The start reads its mode unsigned too.
  const start = { call: "initVqSdk(-1, 'logs', fn)" };
  const { outcomes } = await runRows([start, ...rows]);

  assert.equal(outcomes[0].threw, undefined);
  assert.deepEqual(outcomes[0].calls, [{
    name: 'TovrixCreateControlManagerIntf', args: [true, 4294967295, Buffer.from('logs'), true],
  }]);
  CASES.forEach(([reading, value, expected], i) => {
    const { entry, at } = READINGS[reading];
    const { threw, calls } = outcomes[i + 1];
    const label = `${reading} ${value || '(missing)'}`;
    assert.equal(threw, undefined, label);
    const args = calls.find((call) => call.name === entry)?.args;
    assert.ok(args, `${label}: ${entry} is called`);
    assert.deepEqual(args[at], typeof expected === 'string' ? Buffer.from(expected) : expected, label);
    if (reading === 'text') assert.deepEqual(args[2], Buffer.from('undefined'), `${label}: the name`);
  });
});

test('a conversion that throws leaves the other arguments\' readings intact', async () => {
  const rows = [
    START,
    { call: `SetCtrlSessionConnTCPKeepAliveParam(${THROWING.symbol}, 5)` },
    { call: `initReverse(${THROWING.toString}, 'Room')` },
    { call: `startTovrixSession(${THROWING.symbol}, ${THROWING.bigint}, ${THROWING.toString}, fn, fn, fn)` },
  ];
  const { outcomes } = await runRows(rows);
  const reached = outcomes.slice(1).map(({ threw, calls }) => ({ threw, first: calls[0] }));
  assert.deepEqual(reached, [
    { threw: undefined, first: { name: 'TovrixSetCtrlSessionConnTCPKeepAliveParam', args: [HANDLE, INT32_MIN, 5] } },
    { threw: undefined, first: { name: 'TovrixInitReverse', args: [HANDLE, Buffer.alloc(0), Buffer.from('Room')] } },
    { threw: undefined, first: { name: 'TovrixLogin', args: [HANDLE, Buffer.alloc(0), 0, Buffer.alloc(0)] } },
  ]);
});

test('arguments are converted once each, in order of position; those beyond are not touched', async () => {
  const run = await runScenario(({ addon, standin }) => {
    addon.initVqSdk(0, 'logs', () => {});
    const seen = [];
    const spy = (label, value) => ({
      valueOf() { seen.push(label); return value; },
      toString() { seen.push(label); return String(value); },
    });
    const results = [
      addon.SetCtrlSessionConnTCPKeepAliveParam(spy('first', 1), spy('second', 2), spy('surplus', 3)),
      addon.initReverse(spy('id', 'dev-1'), spy('name', 'Room'), spy('surplus', 'x')),
      addon.setMirrorMode(4, spy('surplus', 9), () => {}),
    ];
    return { seen, results, calls: standin.calls().slice(1) };
  });
  assert.equal(run.code, 0, run.stderr);
  assert.deepEqual(run.result, {
    seen: ['first', 'second', 'id', 'name'],
    results: [0, null, 0],  // initReverse returns undefined, null through JSON
    calls: [
      { name: 'TovrixSetCtrlSessionConnTCPKeepAliveParam', args: [7, 1, 2] },
      { name: 'TovrixInitReverse', args: [7, Buffer.from('dev-1'), Buffer.from('Room')] },
      { name: 'TovrixSetMirrorMode', args: [7, 4] },
    ],
  });
});
