'use strict';
// Standard output as a real pipe or terminal whose reader is slow, stalls for
// good, or is the host itself: the module's lines never hold the host's loop
// up, reach a reader that reads in the end whole and in order, are bounded
// while it does not, and are written at exit without holding the exit up for
// good. Both builds, each over a pipe that node has made non-blocking, over
// one that the host never touched, which stays blocking, and over a terminal,
// which node keeps blocking.

const test = require('node:test');
const assert = require('node:assert/strict');
const { runBehindReader } = require('./helpers/slow_reader');
const { runClean, traceLines } = require('./helpers/scenario_checks');
const { skipUnlessBuilt, logLines, traceLines: macTraceLines } = require('../frameworks/mac_scenario');

// What each build writes, as functions of the scenario's context that run in
// the child: `line(i)` traces the numbered line that `lineText(i)` gives on
// the script thread; `fireFromSdk(count)` has the SDK's own thread write
// `count` lines, whose texts `sdkLines(count)` gives (on macOS through the
// Logger); `start` readies the build, and starts `startThreads` threads.
const BUILDS = [
  {
    module: 'win',
    skip: false,
    start: ({ addon }) => addon.initVqSdk(0, 'logs', () => {}),
    startThreads: 0,
    line: ({ addon }, i) => addon.selectAudioDevice(i),
    fireFromSdk: ({ standin }, count) => standin.fireFullscreen(Array.from({ length: count }, (_, i) => i % 2)),
    lineText: (i) => `addon audio is ${i}`,
    sdkLines: (count) => Array.from({ length: count }, (_, i) => `fullscreen = ${i % 2}`),
    moduleLines: (stdout) => traceLines(stdout),
  },
  {
    module: 'mac',
    skip: skipUnlessBuilt,
    start: ({ addon }) => addon.initVqSdk(0, 'logs', () => {}),
    startThreads: 1,  // the run-loop pump
    line: ({ addon }, i) => addon.initReverse(String(i), 'x'),
    fireFromSdk: (context, count) => require('../frameworks/frameworks')
      .fire(Array.from({ length: count }, (_, i) => ({ connectStatus: 10 + i }))),
    lineText: (i) => `addon ------------- deviceId is ${i}, deviceName is x`,
    sdkLines: (count) => Array.from({ length: count }, (_, i) => `DEBUG OnTovrixSessionStatus status:${10 + i}`),
    // Logger lines as "LEVEL text", trace lines as they are, in their order.
    moduleLines: (stdout) => {
      const logged = logLines(stdout).map(({ level, text }) => `${level} ${text}`);
      const traced = new Set(macTraceLines(stdout));
      let next = 0;
      return traceLines(stdout).map((line) => (traced.has(line) ? line : logged[next++]));
    },
  },
];

// The outputs: a pipe made non-blocking by node writing to it first, or
// untouched; a terminal that node has written to.
const PIPES = [
  { pipe: 'non-blocking pipe', touched: true, nonBlocking: true },
  { pipe: 'blocking pipe', touched: false, nonBlocking: false },
  { pipe: 'terminal', touched: true, nonBlocking: false, terminal: true },
];

const CASES = BUILDS.flatMap((build) => PIPES.map((pipe) => ({ ...build, ...pipe })));

// The build's functions as sources, for the child, which binds them to its
// context as `build`.
const buildParams = (c) => Object.fromEntries(
  ['start', 'line', 'fireFromSdk', 'lineText'].map((name) => [name, c[name].toString()]));

function bindBuild(context, require) {
  const bound = {};
  for (const [name, source] of Object.entries(context.params.build)) {
    const fn = new Function('require', `return (${source})`)(require);
    bound[name] = (...args) => fn(context, ...args);
  }
  return bound;
}

// Runs fn(context, build) in the child behind the reader, with the build
// bound and the output left as the case wants it.
function runCase(c, fn, { params, pauseSeconds, timeoutMs } = {}) {
  const output = { touched: c.touched, nonBlocking: c.nonBlocking, terminal: Boolean(c.terminal) };
  return runBehindReader(async (context) => {
    const bindBuild = new Function(`return (${context.params.bindBuild})`)();
    const build = bindBuild(context, require);
    const { writeThroughNode, isNonBlocking } = require('../js/helpers/slow_reader');
    const { output } = context.params;
    if (output.touched) writeThroughNode();
    if (isNonBlocking() !== output.nonBlocking || require('tty').isatty(1) !== output.terminal) {
      throw new Error('standard output is not the output the case wants');
    }
    const body = new Function('require', `return (${context.params.body})`)(require);
    return body({ ...context, params: context.params.params }, build);
  }, {
    module: c.module,
    params: { build: buildParams(c), bindBuild: bindBuild.toString(), output, body: fn.toString(), params },
    pauseSeconds,
    terminal: output.terminal,
    timeoutMs,
  });
}

function assertEndedCleanly(run) {
  assert.equal(run.timedOut, false, `the pipeline timed out\n${run.stderr}`);
  assert.equal(run.finished, true, `the scenario did not finish\n${run.stderr}`);
  assert.ok(run.exitMs !== undefined && run.exitMs < 4000, `the exit took ${run.exitMs} ms\n${run.stderr}`);
}

for (const c of CASES) {
  test(`${c.module}, ${c.pipe}: a reader that starts 1.5 s late gets every line in order, and no call waits for it`,
    { skip: c.skip }, async () => {
      const LINES = 3000;
      const SDK_LINES = 1000;
      const run = await runCase(c, async ({ params, turn }, build) => {
        build.start();
        build.line(-1);  // the marker: what comes after is the test's
        const started = Date.now();
        for (let i = 0; i < params.lines; i++) build.line(i);
        build.fireFromSdk(params.sdkLines);
        const callsMs = Date.now() - started;
        await turn(2500);  // the reader has taken all
        build.line(params.lines);
        return { callsMs };
      }, { params: { lines: LINES, sdkLines: SDK_LINES }, pauseSeconds: 1.5 });

      assertEndedCleanly(run);
      assert.ok(run.result.callsMs < 750, `the calls took ${run.result.callsMs} ms`);
      assert.ok(run.stdout.endsWith('\n'), 'the output ends inside a line');
      const lines = c.moduleLines(run.stdout);
      const after = lines.slice(lines.indexOf(c.lineText(-1)) + 1);
      const numbered = Array.from({ length: LINES }, (_, i) => c.lineText(i));
      assert.deepEqual(after, [...numbered, ...c.sdkLines(SDK_LINES), c.lineText(LINES)]);
    });

  test(`${c.module}, ${c.pipe}: a reader that never reads holds no timer up, and the process ends after process.exit`,
    { skip: c.skip }, async () => {
      const run = await runCase(c, async ({ params }, build) => {
        build.start();
        let lastTick = Date.now();
        let longestGapMs = 0;
        const ticks = setInterval(() => {
          const now = Date.now();
          longestGapMs = Math.max(longestGapMs, now - lastTick);
          lastTick = now;
        }, 10);
        let traced = 0;
        const started = Date.now();
        await new Promise((resolve) => {
          const burst = setInterval(() => {
            for (let i = 0; i < 20; i++) build.line(traced++);  // 20 lines a millisecond
            if (traced % 2000 === 0) build.fireFromSdk(100);
            if (Date.now() - started < params.forMs) return;
            clearInterval(burst);
            resolve();
          }, 1);
        });
        clearInterval(ticks);
        return { longestGapMs, traced };
      }, { params: { forMs: 2000 }, pauseSeconds: null });

      assertEndedCleanly(run);
      assert.ok(run.result.traced > 20000, `only ${run.result.traced} lines were traced`);
      assert.ok(run.result.longestGapMs < 300, `the timer stood still for ${run.result.longestGapMs} ms`);
    });
}

// A reader that keeps up: each line is written by the call, before it
// returns, so it keeps its place among the host's own lines, and no writer
// thread is started. The host writes its lines as hosts do: through
// process.stdout to the pipe that node has made non-blocking, and with
// fs.writeSync to the other, whose mode that leaves alone.
for (const c of CASES.filter((c) => !c.terminal)) {
  test(`${c.module}, ${c.pipe}: a reader that keeps up gets each line in its place among the host's own, written by the call`,
    { skip: c.skip }, async () => {
      const LINES = 200;
      const run = await runCase(c, async ({ params }, build) => {
        const fs = require('fs');
        const threads = () => fs.readdirSync('/proc/self/task').length;
        const hostLine = params.touched ? (text) => process.stdout.write(text) : (text) => fs.writeSync(1, text);
        const threadsBefore = threads();
        build.start();
        build.line(-1);
        for (let i = 0; i < params.lines; i++) {
          build.line(i);
          hostLine(`host ${i}\n`);
        }
        return { threadsStarted: threads() - threadsBefore };
      }, { params: { lines: LINES, touched: c.touched }, pauseSeconds: 0 });

      assertEndedCleanly(run);
      assert.equal(run.result.threadsStarted, c.startThreads, 'a thread was started to write the lines');
      const lines = c.moduleLines(run.stdout);
      assert.deepEqual(lines.slice(lines.indexOf(c.lineText(-1)) + 1),
        Array.from({ length: LINES }, (_, i) => [c.lineText(i), `host ${i}`]).flat());
    });
}

for (const build of BUILDS) {
  test(`${build.module}: beyond the bound lines are dropped and counted, and the counts add up`,
    { skip: build.skip }, async () => {
      const LINES = 300000;  // some 10 MB: more than twice the bound
      const run = await runCase({ ...build, ...PIPES[0] }, async ({ params, turn }, build) => {
        build.start();
        build.line(-1);
        for (let i = 0; i < params.lines; i++) build.line(i);
        await turn(3000);  // the reader has taken what was held
        build.line(params.lines);
        return true;
      }, { params: { lines: LINES }, pauseSeconds: 1.5, timeoutMs: 60000 });

      assertEndedCleanly(run);
      const lines = build.moduleLines(run.stdout);
      const kept = lines.slice(lines.indexOf(build.lineText(-1)) + 1);
      assert.equal(kept.at(-1), build.lineText(LINES));
      // A slow build may still be tracing when the reader starts, so drops
      // may come in more than one run, each reported before the line after.
      const REPORT = /^addon dropped (\d+) lines while standard output was full$/;
      const numberOf = new Map(Array.from({ length: LINES }, (_, i) => [build.lineText(i), i]));
      let dropped = 0;
      const numbers = [];
      kept.slice(0, -1).forEach((line, i) => {
        const report = REPORT.exec(line);
        if (!report) return numbers.push(numberOf.get(line));
        assert.ok(!REPORT.test(kept[i + 1]), 'two reports in a row');
        dropped += Number(report[1]);
      });
      assert.ok(dropped > 0, 'no report of dropped lines');
      assert.ok(numbers.every((n, i) => n !== undefined && (i === 0 || n > numbers[i - 1])),
        'the kept lines are not whole lines in their order');
      assert.ok(numbers.length > 30000, `only ${numbers.length} lines were held`);
      assert.equal(numbers.length + dropped, LINES);
    });

  test(`${build.module}: an exit handler that traces while the reader stalls neither hangs the exit nor loses lines`,
    { skip: build.skip }, async (t) => {
      for (const { reader, pauseSeconds } of [
        { reader: 'a reader that stalls half a second', pauseSeconds: 0.5 },
        { reader: 'a reader that never reads', pauseSeconds: null },
      ]) {
        await t.test(reader, async () => {
          const LINES = 5000;
          const run = await runCase({ ...build, ...PIPES[0] }, async ({ params }, build) => {
            build.start();
            process.on('exit', () => {
              for (let i = 0; i < params.lines; i++) build.line(i);
            });
            return true;
          }, { params: { lines: LINES }, pauseSeconds });

          assertEndedCleanly(run);
          if (pauseSeconds === null) return;
          const lines = build.moduleLines(run.stdout);
          assert.deepEqual(lines.slice(-LINES), Array.from({ length: LINES }, (_, i) => build.lineText(i)));
        });
      }
    });
}

// The host reads its own standard output, a FIFO, on its loop, as an
// application that shows its native log does, while the module writes from
// the script thread and from threads of its own and of the SDK.
test('win: a host that reads its own standard output on its loop gets every line of 30 window lists', async (t) => {
  for (const nonBlocking of [true, false]) {
    await t.test(nonBlocking ? 'non-blocking FIFO' : 'blocking FIFO', async () => {
      const LISTS = 30;  // and the one that the stand-in reports for asyncGetWindowList
      const WINDOWS = 20;
      const run = await runClean(async ({ addon, standin, params, until }) => {
        const fs = require('fs');
        const net = require('net');
        const { execFileSync } = require('child_process');
        execFileSync('mkfifo', ['log']);
        const readEnd = fs.openSync('log', fs.constants.O_RDONLY | fs.constants.O_NONBLOCK);
        fs.closeSync(1);
        const writeEnd = fs.openSync('log', fs.constants.O_WRONLY | (params.nonBlocking ? fs.constants.O_NONBLOCK : 0));
        if (writeEnd !== 1) throw new Error('stdout not redirected');
        let shown = '';
        new net.Socket({ fd: readEnd, readable: true, writable: false }).on('data', (chunk) => { shown += chunk; });

        const folder = `icons/${'d'.repeat(200)}/`;
        fs.mkdirSync(folder, { recursive: true });
        const windows = Array.from({ length: params.windows }, (_, id) => ({ id, title: `w${id}`, icon: 2000 }));
        standin.setWindows(windows);
        addon.initVqSdk(0, 'logs', () => {});
        let delivered = 0;
        addon.asyncGetWindowList(folder, () => { delivered++; });
        standin.fireWindowLists(Array.from({ length: params.lists }, () => windows));
        const count = (text) => shown.split('\n').filter((line) => line.startsWith(text)).length;
        await until(() => count('create ico file ') === (params.lists + 1) * params.windows, 15000);
        return { delivered, idLines: count('id = '), listLines: count('cur window count is ') };
      }, { params: { lists: LISTS, windows: WINDOWS, nonBlocking }, timeoutMs: 30000 });

      assert.ok(run.result.delivered >= 1);
      assert.deepEqual([run.result.idLines, run.result.listLines], [(LISTS + 1) * WINDOWS, LISTS + 1]);
    });
  }
});

test('mac: a host that reads its own standard output on its loop gets every trace and Logger line',
  { skip: skipUnlessBuilt }, async () => {
    const EVENTS = 2000;
    const run = await runClean(async ({ addon, params, until }) => {
      const fs = require('fs');
      const net = require('net');
      const { execFileSync } = require('child_process');
      const frameworks = require('../frameworks/frameworks');
      execFileSync('mkfifo', ['log']);
      const readEnd = fs.openSync('log', fs.constants.O_RDONLY | fs.constants.O_NONBLOCK);
      fs.closeSync(1);
      if (fs.openSync('log', fs.constants.O_WRONLY | fs.constants.O_NONBLOCK) !== 1) throw new Error('stdout not redirected');
      let shown = '';
      new net.Socket({ fd: readEnd, readable: true, writable: false }).on('data', (chunk) => { shown += chunk; });

      addon.initVqSdk(0, 'logs', () => {});
      frameworks.fire(Array.from({ length: params.events }, (_, i) => ({ connectStatus: 10 + i })));
      for (let i = 0; i < params.events; i++) addon.initReverse(String(i), 'x');
      const count = (text) => shown.split('\n').filter((line) => line.includes(text)).length;
      await until(() => count('OnTovrixSessionStatus') === params.events && count('deviceName is x') === params.events,
        15000);
      return true;
    }, { module: 'mac', library: null, params: { events: EVENTS }, timeoutMs: 30000 });

    assert.equal(run.result, true);
  });
