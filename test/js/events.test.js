'use strict';
// Events of the Windows build: the stand-in calls the module's callback
// tables from threads of its own, and each scenario logs which script
// functions the module then calls on the loop, with what and when.

const test = require('node:test');
const assert = require('node:assert/strict');
const { runClean, linesAfter, byName } = require('./helpers/scenario_checks');

const REVERSE_KEYS = ['receiverIp1', 'receiverIp2', 'targetName', 'targetPinCode'];
const request = (receiverIp1, receiverIp2, targetName, targetPinCode) =>
  ({ receiverIp1, receiverIp2, targetName, targetPinCode });

test('each event reaches its function as one converted argument, after its trace line', async () => {
  const cases = [
    { fire: 'fireSessionEnd', values: [-14], call: ['end', -14], trace: 'onCallEnd err is -14' },
    {
      fire: 'fireSessionEnd', values: [-2147483648], call: ['end', -2147483648], trace: 'onCallEnd err is -2147483648',
    },
    { fire: 'fireFullscreen', values: [1], call: ['fullscreen', true], trace: 'fullscreen = 1' },
    { fire: 'fireFullscreen', values: [0], call: ['fullscreen', false], trace: 'fullscreen = 0' },
    { fire: 'fireFullscreen', values: [2], call: ['fullscreen', true], trace: 'fullscreen = 1' },
    { fire: 'fireScreenLock', values: [1], call: ['lock', true], trace: 'addon screen_lock is callback' },
    { fire: 'fireScreenLock', values: [0], call: ['lock', false], trace: 'addon screen_lock is callback' },
  ];
  const run = await runClean(async ({ addon, standin, until, turn, params }) => {
    const { recorder, armAll } = require('../js/helpers/callback_recorder');
    const log = recorder();
    armAll(addon, log.functions());
    await until(() => log.calls.length === 1);  // the login's status
    for (const [fire, values] of params.bursts) {
      const before = log.calls.length;
      standin[fire](values);
      await until(() => log.calls.length > before);
    }
    await turn();
    return log.calls;
  }, { params: { bursts: cases.map(({ fire, values }) => [fire, values]) } });

  assert.deepEqual(run.result, [['status', 0], ...cases.map(({ call }) => call)]);
  assert.deepEqual(linesAfter(run.stdout, 'login ret result 0'), cases.map(({ trace }) => trace));
});

test('a reverse-control request arrives as an object of four strings in key order', async () => {
  const cases = [
    { fired: request('192.168.1.20', '10.8.0.20', 'Room 4', '0042') },
    { fired: [null, null, null, null], delivered: request('', '', '', '') },
    { fired: ['', null, 'x', ''], delivered: request('', '', 'x', '') },
    { fired: request('fe80::1', '10.0.0.1', 'Salle réunion 会议室', 'ПИН-7') },
  ];
  const run = await runClean(async ({ addon, standin, until, turn, params }) => {
    const { recorder } = require('../js/helpers/callback_recorder');
    const log = recorder();
    addon.initVqSdk(0, 'logs', log.on('reverse'));
    for (const fired of params.requests) {
      const before = log.calls.length;
      standin.fireReverse([fired]);
      await until(() => log.calls.length > before);
    }
    await turn();
    return log.calls.map((call) => ({ call, keys: Object.keys(call[1]) }));
  }, { params: { requests: cases.map(({ fired }) => fired) } });

  assert.deepEqual(run.result.map(({ call }) => call),
    cases.map(({ fired, delivered = fired }) => ['reverse', delivered]));
  for (const { keys } of run.result) assert.deepEqual(keys, REVERSE_KEYS);
});

test('a burst posted before the loop runs is delivered once per record, with its last value', async () => {
  const run = await runClean(async ({ addon, standin, until, turn, params }) => {
    const { recorder, armAll } = require('../js/helpers/callback_recorder');
    const log = recorder();
    armAll(addon, log.functions());
    await until(() => log.calls.length === 1);
    standin.fireSessionEnd([5, 7]);
    standin.fireFullscreen([1, 0]);
    standin.fireScreenLock([0, 1]);
    standin.fireReverse(params.requests);
    const whileFiring = log.calls.length;  // deliveries wait for the loop
    await until(() => log.calls.length >= 5);
    await turn(50);
    return { whileFiring, calls: log.calls.slice(1) };
  }, {
    params: { requests: [request('10.0.0.1', '10.0.0.2', 'First', '1111'), ['10.0.0.9', null, 'Second', null]] },
  });

  assert.equal(run.result.whileFiring, 1);
  // A mix of the two requests would keep the first one's receiverIp2 or PIN.
  assert.deepEqual(byName(run.result.calls), [
    ['end', 7], ['fullscreen', false], ['lock', true], ['reverse', request('10.0.0.9', '', 'Second', '')],
  ]);
});

test('calls are counted and ordered across bursts and loop turns', async () => {
  const bursts = [[1], [2, 3], [4, 5, 6], [6]];
  const run = await runClean(async ({ addon, standin, until, turn, params }) => {
    const { recorder, armAll } = require('../js/helpers/callback_recorder');
    const log = recorder();
    armAll(addon, log.functions());
    for (const burst of params.bursts) {
      const before = log.of('end').length;
      standin.fireSessionEnd(burst);
      await until(() => log.of('end').length > before);
    }
    await turn(50);
    return log.of('end');
  }, { params: { bursts } });

  // One call per turn with the burst's last value; a repeated value is delivered again.
  assert.deepEqual(run.result, [1, 3, 6, 6]);
});

test('events before their record is armed are kept from script, also once it is armed', async () => {
  const run = await runClean(async ({ addon, standin, until, turn }) => {
    const { recorder } = require('../js/helpers/callback_recorder');
    const log = recorder();
    addon.initVqSdk(0, 'logs', log.on('reverse'));
    standin.fireSessionEnd([3]);
    standin.fireFullscreen([1]);
    standin.fireScreenLock([1]);
    await turn(50);
    const beforeArming = log.calls.slice();

    addon.startTovrixSession('10.0.0.2', 8190, 'secret', log.on('end'), log.on('status'), log.on('fullscreen'));
    addon.startListenScreenLockEvent(log.on('lock'));
    await turn(50);
    const afterArming = log.calls.slice();

    standin.fireSessionEnd([4]);
    standin.fireFullscreen([0]);
    standin.fireScreenLock([0]);
    await until(() => log.calls.length === afterArming.length + 3);
    await turn();
    return { beforeArming, afterArming, later: log.calls.slice(afterArming.length) };
  });

  assert.deepEqual(run.result.beforeArming, []);
  assert.deepEqual(run.result.afterArming, [['status', 0]]);
  assert.deepEqual(byName(run.result.later), [['end', 4], ['fullscreen', false], ['lock', false]]);
  // The posters still trace the early events.
  assert.deepEqual(linesAfter(run.stdout, 'libHander = 7').slice(0, 3),
    ['onCallEnd err is 3', 'fullscreen = 1', 'addon screen_lock is callback']);
});

test('arming again sends later events to the new functions only', async () => {
  const run = await runClean(async ({ addon, standin, until, turn, params }) => {
    const { recorder, armAll } = require('../js/helpers/callback_recorder');
    const log = recorder();
    const fireAll = ([end, fullscreen, lock, reverse]) => {
      standin.fireSessionEnd([end]);
      standin.fireFullscreen([fullscreen]);
      standin.fireScreenLock([lock]);
      standin.fireReverse([reverse]);
    };
    armAll(addon, log.functions('A'));
    await until(() => log.calls.length === 1);
    fireAll(params.first);
    await until(() => log.calls.length === 5);
    armAll(addon, log.functions('B'));
    await until(() => log.calls.length === 6);
    fireAll(params.second);
    await until(() => log.calls.length === 10);
    await turn(50);
    return log.calls;
  }, {
    params: {
      first: [1, 1, 1, request('10.0.0.1', '', 'First', '1')],
      second: [2, 0, 0, request('10.0.0.2', '', 'Second', '2')],
    },
  });

  const calls = run.result;
  assert.deepEqual(byName(calls.slice(0, 5)), [
    ['endA', 1], ['fullscreenA', true], ['lockA', true],
    ['reverseA', request('10.0.0.1', '', 'First', '1')], ['statusA', 0],
  ]);
  assert.deepEqual(byName(calls.slice(5)), [
    ['endB', 2], ['fullscreenB', false], ['lockB', false],
    ['reverseB', request('10.0.0.2', '', 'Second', '2')], ['statusB', 0],
  ]);
});

test('session status values of the library reach no function and write no line', async () => {
  const run = await runClean(async ({ addon, standin, until, turn }) => {
    const { recorder, armAll } = require('../js/helpers/callback_recorder');
    const log = recorder();
    armAll(addon, log.functions());
    await until(() => log.calls.length === 1);
    standin.fireSessionStatus([41, 42]);
    await turn(50);
    standin.fireSessionEnd([1]);
    await until(() => log.calls.length === 2);
    await turn(50);
    return log.calls;
  });

  assert.deepEqual(run.result, [['status', 0], ['end', 1]]);
  assert.deepEqual(linesAfter(run.stdout, 'login ret result 0'), ['onCallEnd err is 1']);
});

test('the screen-lock function can be armed before initVqSdk', async () => {
  const run = await runClean(async ({ addon, standin, until, turn }) => {
    const { recorder } = require('../js/helpers/callback_recorder');
    const log = recorder();
    const returned = addon.startListenScreenLockEvent(log.on('lock'));
    const callsBeforeInit = standin.calls();
    addon.initVqSdk(0, 'logs', () => {});
    standin.fireScreenLock([1]);
    await until(() => log.calls.length === 1);
    await turn();
    return { returned: typeof returned, callsBeforeInit, calls: log.calls };
  });

  assert.deepEqual(run.result, { returned: 'undefined', callsBeforeInit: [], calls: [['lock', true]] });
  assert.match(run.stdout, /^set transform mode is 0\n/, 'arming writes no line');
});

for (const kind of ['undefined', 'a number', 'an object']) {
  test(`a record armed with ${kind} instead of a function delivers nothing and stays armed`, async () => {
    const run = await runClean(async ({ addon, standin, until, turn, params }) => {
      const { RECORDS, recorder, armAll } = require('../js/helpers/callback_recorder');
      const log = recorder();
      const notFunction = { undefined, 'a number': 42, 'an object': {} }[params.kind];
      armAll(addon, Object.fromEntries(RECORDS.map((record) => [record, notFunction])));
      standin.fireSessionEnd([1]);
      standin.fireFullscreen([1]);
      standin.fireScreenLock([1]);
      standin.fireReverse([['a', 'b', 'c', 'd']]);
      await turn(50);  // every delivery, the login's status too, has run

      armAll(addon, log.functions());
      await until(() => log.calls.length === 1);
      standin.fireSessionEnd([2]);
      standin.fireFullscreen([0]);
      standin.fireScreenLock([0]);
      standin.fireReverse([['e', 'f', 'g', 'h']]);
      await until(() => log.calls.length === 5);
      await turn(50);
      return log.calls;
    }, { params: { kind } });

    assert.deepEqual(byName(run.result), [
      ['end', 2], ['fullscreen', false], ['lock', false], ['reverse', request('e', 'f', 'g', 'h')], ['status', 0],
    ]);
  });
}
