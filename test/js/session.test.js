'use strict';
// The login flow of startTovrixSession in the Windows build: the login call
// and its trace, mirroring after a successful login, the status function fed
// with the login result on a later turn, and a password that reaches the
// library and no output.

const test = require('node:test');
const assert = require('node:assert/strict');
const { runClean, linesAfter, traceLines, byName } = require('./helpers/scenario_checks');

const PASSWORD = 'Zq-7f3c!Pässwörd#41';

function assertNoPassword(run) {
  assert.ok(!run.stdout.includes(PASSWORD), `the password is on stdout:\n${run.stdout}`);
  assert.ok(!run.stderr.includes(PASSWORD), `the password is on stderr:\n${run.stderr}`);
}

const logins = [
  { name: 'a login answering 0 starts mirroring once', login: 0, mirrorCalls: [[7]] },
  { name: 'a login answering 3 does not start mirroring', login: 3, mirrorCalls: [] },
  { name: 'a login answering -2 does not start mirroring', login: -2, mirrorCalls: [] },
  {
    name: 'a library without TovrixStartMirror still reports a login answering 0',
    library: 'partial', login: 0, mirrorCalls: [],
  },
];

for (const { name, library = 'full', login, mirrorCalls } of logins) {
  test(name, async () => {
    const run = await runClean(async ({ addon, standin, until, turn, params }) => {
      const { recorder } = require('../js/helpers/callback_recorder');
      const log = recorder();
      standin.setResult('TovrixLogin', params.login);
      addon.initVqSdk(0, 'logs', () => {});
      const returned = addon.startTovrixSession('10.1.2.3', 8190, params.password,
        log.on('end'), log.on('status'), log.on('fullscreen'));
      const onReturn = log.calls.slice();
      await until(() => log.calls.length > 0);
      await turn(50);
      return {
        returned: typeof returned,
        onReturn,
        calls: log.calls,
        login: standin.calls('TovrixLogin').map((call) => call.args),
        mirror: standin.calls('TovrixStartMirror').map((call) => call.args),
      };
    }, { library, params: { login, password: PASSWORD } });

    assert.deepEqual(run.result, {
      returned: 'undefined',
      onReturn: [],
      calls: [['status', login]],
      login: [[7, Buffer.from('10.1.2.3'), 8190, Buffer.from(PASSWORD)]],
      mirror: mirrorCalls,
    });
    assert.deepEqual(linesAfter(run.stdout, 'libHander = 7'), ['begin login---------', `login ret result ${login}`]);
    assertNoPassword(run);
  });
}

test('two logins in one turn give one status call with the second result', async () => {
  const run = await runClean(async ({ addon, standin, until, turn, params }) => {
    const { recorder } = require('../js/helpers/callback_recorder');
    const log = recorder();
    const status = log.on('status');
    addon.initVqSdk(0, 'logs', () => {});
    standin.setResult('TovrixLogin', 3);
    addon.startTovrixSession('10.1.2.3', 8190, params.password, () => {}, status, () => {});
    standin.setResult('TovrixLogin', 5);
    addon.startTovrixSession('10.1.2.4', 8190, params.password, () => {}, status, () => {});
    await until(() => log.calls.length > 0);
    await turn(50);
    return { calls: log.calls, logins: standin.calls('TovrixLogin').length };
  }, { params: { password: PASSWORD } });

  assert.deepEqual(run.result, { calls: [['status', 5]], logins: 2 });
  assert.deepEqual(linesAfter(run.stdout, 'libHander = 7'),
    ['begin login---------', 'login ret result 3', 'begin login---------', 'login ret result 5']);
  assertNoPassword(run);
});

test('before initVqSdk nothing is called or written, but the three functions are armed', async () => {
  const run = await runClean(async ({ addon, standin, until, turn, params }) => {
    const { recorder } = require('../js/helpers/callback_recorder');
    const log = recorder();
    const returned = addon.startTovrixSession('10.1.2.3', 8190, params.password,
      log.on('end'), log.on('status'), log.on('fullscreen'));
    const callsBeforeInit = standin.calls();
    await turn(50);
    const deliveredBeforeInit = log.calls.slice();
    addon.initVqSdk(0, 'logs', () => {});
    standin.fireSessionEnd([9]);
    standin.fireFullscreen([1]);
    await until(() => log.calls.length === 2);
    await turn(50);
    return {
      returned: typeof returned,
      callsBeforeInit,
      deliveredBeforeInit,
      later: log.calls,
      logins: standin.calls('TovrixLogin').length,
    };
  }, { params: { password: PASSWORD } });

  const { later, ...rest } = run.result;
  assert.deepEqual(rest, { returned: 'undefined', callsBeforeInit: [], deliveredBeforeInit: [], logins: 0 });
  // No login, so the status function gets nothing.
  assert.deepEqual(byName(later), [['end', 9], ['fullscreen', true]]);
  assert.equal(traceLines(run.stdout)[0], 'set transform mode is 0');
  assert.ok(!run.stdout.includes('login'), run.stdout);
  assertNoPassword(run);
});
