'use strict';
// The run-loop pump of the macOS build: from the first initVqSdk on, one
// pass of the script thread's run loop about every 100 ms, in the default
// mode and without waiting, through the task service on the host's loop.
// The stand-in notes every pass that reaches NSRunLoop.

const test = require('node:test');
const assert = require('node:assert/strict');
const { spawn } = require('child_process');
const path = require('path');
const { skipUnlessBuilt, runMac } = require('../frameworks/mac_scenario');

const gaps = (passes) => passes.slice(1).map((pass, i) => pass.at - passes[i].at);

test('no pass before initVqSdk, then one about every 100 ms on the script thread',
  { skip: skipUnlessBuilt }, async () => {
    const run = await runMac(async ({ addon, turn }) => {
      const frameworks = require('../frameworks/frameworks');
      frameworks.watchRunLoopPasses();
      await turn(300);
      const before = frameworks.runLoopPasses().length;
      const initAt = frameworks.nowMs();
      addon.initVqSdk(0, 'logs', () => {});
      await turn(560);
      return { before, initAt, passes: frameworks.runLoopPasses() };
    });
    const { before, initAt, passes } = run.result;

    assert.equal(before, 0);
    assert.ok(passes.length >= 4 && passes.length <= 6, `${passes.length} passes`);
    const first = passes[0].at - initAt;
    assert.ok(first >= 95 && first < 250, `first pass ${first} ms after initVqSdk`);
    for (const gap of gaps(passes)) assert.ok(gap >= 60 && gap < 250, `passes ${gap} ms apart`);
    for (const pass of passes) {
      assert.equal(pass.onScriptThread, true);
      assert.equal(pass.mode, 'NSDefaultRunLoopMode');
      assert.ok(pass.limitAheadMs <= 0 && pass.limitAheadMs > -10, `limit ${pass.limitAheadMs} ms ahead`);
    }
  });

test('two initVqSdk calls keep one pump', { skip: skipUnlessBuilt }, async () => {
  const run = await runMac(async ({ addon, turn }) => {
    const frameworks = require('../frameworks/frameworks');
    frameworks.watchRunLoopPasses();
    addon.initVqSdk(0, 'logs', () => {});
    await turn(50);
    addon.initVqSdk(0, 'logs', () => {});
    await turn(1030);
    return frameworks.runLoopPasses();
  });
  // Two pumps would make about twenty.
  assert.ok(run.result.length >= 8 && run.result.length <= 12, `${run.result.length} passes in a second`);
});

test('passes posted while the script thread is blocked run back to back when it returns',
  { skip: skipUnlessBuilt }, async () => {
    const run = await runMac(async ({ addon, until, turn }) => {
      const frameworks = require('../frameworks/frameworks');
      frameworks.watchRunLoopPasses();
      addon.initVqSdk(0, 'logs', () => {});
      await until(() => frameworks.runLoopPasses().length > 0, 2000);
      Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, 1000);
      const releasedAt = frameworks.nowMs();
      await turn(250);
      return { releasedAt, passes: frameworks.runLoopPasses() };
    });
    const { releasedAt, passes } = run.result;

    const afterBlock = passes.filter(({ at }) => at >= releasedAt);
    // The ten posted during the second come first, each right after the other.
    const backToBack = [afterBlock[0]];
    for (const pass of afterBlock.slice(1)) {
      if (pass.at - backToBack[backToBack.length - 1].at > 20) break;
      backToBack.push(pass);
    }
    assert.ok(backToBack.length >= 9 && backToBack.length <= 11, `${backToBack.length} passes back to back`);
    assert.ok(afterBlock[0].at - releasedAt < 50, 'the queued passes wait after the block ends');
    // Then the pump's own rhythm again.
    assert.ok(afterBlock.length > backToBack.length, 'no pass after the queued ones');
  });

test('a delegate call from a run-loop timer comes in the first pass after the timer is due',
  { skip: skipUnlessBuilt }, async () => {
    const run = await runMac(async ({ addon, until }) => {
      const frameworks = require('../frameworks/frameworks');
      const statuses = [];
      frameworks.watchRunLoopPasses();
      addon.initVqSdk(0, 'logs', () => {});
      addon.startTovrixSession('10.1.2.3', 8190, 'secret', () => {},
        (status) => statuses.push([status, frameworks.nowMs()]), () => {});
      const firedAt = frameworks.nowMs();
      frameworks.fire([{ connectStatus: 3 }], { via: 'timer', delayMs: 250 });
      await until(() => statuses.length > 0, 2000);
      return { firedAt, statuses, passes: frameworks.runLoopPasses() };
    });
    const { firedAt, statuses: [[status, deliveredAt]], passes } = run.result;
    const dueAt = firedAt + 250;

    assert.equal(status, 0);
    const firstPassWhenDue = passes.find(({ at }) => at >= dueAt);
    assert.ok(firstPassWhenDue, 'no pass after the timer was due');
    assert.ok(deliveredAt >= firstPassWhenDue.at, 'delivered before the pass that fires the timer');
    const nextPass = passes.find(({ at }) => at > firstPassWhenDue.at);
    assert.ok(!nextPass || deliveredAt < nextPass.at, 'the timer waited beyond its first pass');
    assert.ok(firstPassWhenDue.at - dueAt < 150, `fired ${firstPassWhenDue.at - dueAt} ms after due`);
  });

test('a script that only loads the module does not end by itself', { skip: skipUnlessBuilt }, async () => {
  const module = path.join(__dirname, '../../build/Release/tovrix_project_addon_mac.node');
  const child = spawn(process.execPath, ['-e', `require(${JSON.stringify(module)})`], { stdio: 'ignore' });
  const ended = new Promise((resolve) => child.on('exit', (code) => resolve(`exited with ${code}`)));
  const stillRunning = new Promise((resolve) => setTimeout(resolve, 1500, 'running'));
  const state = await Promise.race([ended, stillRunning]);
  child.kill('SIGKILL');
  assert.equal(state, 'running');
});
