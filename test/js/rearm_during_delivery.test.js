'use strict';
// Re-arming a record while one of its deliveries runs: from inside the
// conversion of the event (a setter on Object.prototype for a key that the
// delivery sets, as hostile or careless script may leave there) and from
// inside the callback itself. The delivery must not call a callback that
// the re-arming released, the event goes to the function armed last, and
// later events go to the new function only.

const test = require('node:test');
const assert = require('node:assert/strict');
const { runScenario } = require('../support/scenario');
const { skipUnlessBuilt } = require('../frameworks/mac_scenario');

// In the child: arms params.record with A, fires event 1 with the re-arming
// (with B) in place, then event 2, and returns every call as [name, argument].
// during 'conversion': a setter for params.key on Object.prototype re-arms
// the first time the delivery sets that key and then gives the object its
// own property, so the argument looks as it would without the setter.
// during 'call': A re-arms from inside its first call of the fired events.
// Arming the window-list record makes the stand-in report a list of its own
// (params.ownReport), which the scenario waits for, so that no two lists merge.
async function rearmAndFire({ addon, standin, until, turn, params }) {
  const { build, record, during, key, ownReport } = params;
  const frameworks = build === 'mac' ? require('../frameworks/frameworks') : null;
  const request = (n) => [`10.0.0.${n}`, '', `room ${n}`, ''];
  const ignore = () => {};
  const records = {
    reverse: {
      arm: (fn) => addon.initVqSdk(0, 'logs', fn),
      fire: (n) => (frameworks ? frameworks.fire([{ reverseRequest: request(n) }]) : standin.fireReverse([request(n)])),
    },
    end: {
      arm: (fn) => addon.startTovrixSession('10.0.0.2', 8190, 'secret', fn, ignore, ignore),
      // Connection statuses 4 and 9 end the session with codes 1 and 2.
      fire: (n) => (frameworks ? frameworks.fire([{ connectStatus: { 1: 4, 2: 9 }[n] }]) : standin.fireSessionEnd([n])),
    },
    windows: {
      arm: (fn) => addon.asyncGetWindowList('', fn),
      fire: (n) => standin.fireWindowLists([[{ id: n, title: `w${n}` }]]),
    },
  };
  const { arm, fire } = records[record];

  const calls = [];
  let rearmPending = false;
  const rearmOnce = () => {
    if (!rearmPending) return;
    rearmPending = false;
    arm((argument) => calls.push(['B', argument]));
  };
  const perArming = ownReport ? 1 : 0;
  const settle = async (count) => {
    await until(() => calls.length >= count, 5000);
    await turn(30);  // room for a call too many
  };

  if (record !== 'reverse') addon.initVqSdk(0, 'logs', ignore);
  arm((argument) => {
    calls.push(['A', argument]);
    if (during === 'call') rearmOnce();
  });
  await settle(perArming);

  if (during === 'conversion') {
    Object.defineProperty(Object.prototype, key, {
      configurable: true,
      set(value) {
        rearmOnce();
        Object.defineProperty(this, key, { value, writable: true, enumerable: true, configurable: true });
      },
    });
  }
  rearmPending = true;
  fire(1);
  await settle(2 * perArming + 1);
  if (during === 'conversion') delete Object.prototype[key];

  fire(2);
  await settle(2 * perArming + 2);
  return calls;
}

// What each record's function receives for event n, and for the stand-in's
// own report.
const EVENTS = {
  reverse: (n) => ({ receiverIp1: `10.0.0.${n}`, receiverIp2: '', targetName: `room ${n}`, targetPinCode: '' }),
  end: (n) => n,
  windows: (n) => ({ windowCount: 1, windowObjArray: [{ windowId: n, windowTitle: `w${n}`, windowIconSize: 0 }] }),
};
const OWN_REPORT = { windowCount: 0, windowObjArray: [] };

const CASES = [
  { build: 'win', record: 'reverse', during: 'conversion', key: 'receiverIp1' },
  { build: 'win', record: 'windows', during: 'conversion', key: 'windowCount' },
  { build: 'win', record: 'windows', during: 'conversion', key: 'windowId' },
  { build: 'mac', record: 'reverse', during: 'conversion', key: 'receiverIp1' },
  { build: 'win', record: 'end', during: 'call' },
  { build: 'win', record: 'reverse', during: 'call' },
  { build: 'win', record: 'windows', during: 'call' },
  { build: 'mac', record: 'end', during: 'call' },
  { build: 'mac', record: 'reverse', during: 'call' },
];

for (const { build, record, during, key } of CASES) {
  const where = during === 'conversion' ? `while "${key}" is set` : 'from inside its function';
  test(`${build}: the ${record} record re-armed ${where} delivers to the new function`,
    { skip: build === 'mac' && skipUnlessBuilt }, async () => {
      const ownReport = record === 'windows';
      const run = await runScenario(rearmAndFire, {
        module: build,
        library: build === 'mac' ? null : 'full',
        params: { build, record, during, key, ownReport },
      });
      assert.equal(run.signal, null, `the scenario was killed by ${run.signal}\n${run.stderr}`);
      assert.equal(run.code, 0, `the scenario failed\n${run.stderr}`);

      const event = EVENTS[record];
      // Re-armed inside the conversion, the event already goes to B; inside
      // A's call, A has it. Event 2 reaches B alone.
      const first = during === 'conversion' ? 'B' : 'A';
      const expected = ownReport
        ? [['A', OWN_REPORT], [first, event(1)], ['B', OWN_REPORT], ['B', event(2)]]
        : [[first, event(1)], ['B', event(2)]];
      assert.deepEqual(run.result, expected);
      // The setter defined each key where the delivery set it: the order holds.
      assert.equal(JSON.stringify(run.result), JSON.stringify(expected));
    });
}
