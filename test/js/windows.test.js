'use strict';
// Window lists in the Windows build: getWindowList, getWindowCount and
// selectWindow over the stand-in, and the lists that the stand-in reports on
// threads of its own reaching the function of asyncGetWindowList.

const test = require('node:test');
const assert = require('node:assert/strict');
const { runClean, traceLines, linesAfter } = require('./helpers/scenario_checks');

const LIST_KEYS = ['windowCount', 'windowObjArray'];
const WINDOW_KEYS = ['windowId', 'windowTitle', 'windowIconSize'];
const LOADED = 'libHander = 7';

// What script sees of a stand-in window (see standin.js for their fields).
const summary = (window) => ({
  windowId: window.id,
  windowTitle: window.title ?? '',
  windowIconSize: window.iconSize ?? window.icon ?? 0,
});

const windowList = (windows, count = windows.length) =>
  ({ windowCount: count, windowObjArray: windows.slice(0, Math.max(0, Math.min(count, 50))).map(summary) });

function assertWindowList(actual, expected, what) {
  assert.deepEqual(actual, expected, what);
  assert.deepEqual(Object.keys(actual), LIST_KEYS, what);
  for (const element of actual.windowObjArray) assert.deepEqual(Object.keys(element), WINDOW_KEYS, what);
}

// Trace lines without those of the icon writers, which run on threads of
// their own and so land anywhere among the others.
const withoutIconLines = (lines) => lines.filter((line) => !line.startsWith('create ico file '));

test('getWindowList returns the filled records as the window-list object; selectWindow and getWindowCount pass on', async () => {
  const windows = [
    { id: 11, title: 'Editor', icon: 40 },
    { id: -7, title: 'Café ☕ 会议', icon: 0 },
    { id: 2147483647, title: 'Terminal', icon: 300 },
  ];
  const run = await runClean(({ addon, standin, params }) => {
    const fs = require('fs');
    standin.setWindows(params.windows);
    standin.setResult('TovrixSelectWindow', 3);
    addon.initVqSdk(0, 'logs', () => {});
    return {
      list: addon.getWindowList('icons/'),
      count: addon.getWindowCount(),
      selected: addon.selectWindow(-7),
      calls: standin.calls().filter((call) => /Window/.test(call.name)),
      files: fs.readdirSync('.'),
    };
  }, { params: { windows } });

  const { list, count, selected, calls, files } = run.result;
  assertWindowList(list, windowList(windows));
  assert.equal(count, 3);
  assert.equal(selected, 3);
  // Both fetches hand the library 50 records.
  assert.deepEqual(calls, [
    { name: 'TovrixGetWindowList', args: [7, 50] },
    { name: 'TovrixGetWindowList', args: [7, 50] },
    { name: 'TovrixSelectWindow', args: [7, -7] },
  ]);
  assert.deepEqual(linesAfter(run.stdout, LOADED), ['windowCount = 3']);
  assert.deepEqual(files, ['VQSDK'], 'a fetched list writes no icon files');
});

test('a fetched and a reported list give the same object: count as reported, at most 50 windows', async () => {
  const many = Array.from({ length: 55 }, (_, i) => ({ id: 1000 + i, title: `Window ${i}`, icon: 8 }));
  const rows = [
    { what: 'more than 50 windows', windows: many, count: 60 },
    { what: 'exactly 50 windows', windows: many.slice(0, 50) },
    { what: 'a count below the windows filled', windows: many.slice(0, 3), count: 2 },
    { what: 'a count of 0', windows: many.slice(0, 3), count: 0 },
    { what: 'a negative count', windows: many.slice(0, 3), count: -3 },
    {
      what: 'a title of 128 bytes without NUL, before icon bytes; sizes beyond the field or below 0',
      windows: [
        { id: 65, title: 'T'.repeat(128), icon: 16 },  // its icon begins "ABC..."
        { id: -7, title: 'Ünïcode', icon: 4, iconSize: 400000 },
        { id: 8, icon: 4, iconSize: -5 },
      ],
    },
  ];
  const run = await runClean(async ({ addon, standin, until, params }) => {
    addon.initVqSdk(0, 'logs', () => {});
    const delivered = [];
    addon.asyncGetWindowList('', (list) => delivered.push(list));
    await until(() => delivered.length === 1);  // the stand-in's own report, of no windows
    const results = [];
    for (const { windows, count } of params.rows) {
      standin.setWindows(windows, count ?? windows.length);
      const fetched = addon.getWindowList('');
      standin.fireWindowLists([{ windows, count }]);
      await until(() => delivered.length === results.length + 2);
      results.push({ fetched, reported: delivered.at(-1) });
    }
    return results;
  }, { params: { rows } });

  rows.forEach(({ what, windows, count }, i) => {
    const expected = windowList(windows, count);
    assertWindowList(run.result[i].fetched, expected, `fetched: ${what}`);
    assertWindowList(run.result[i].reported, expected, `reported: ${what}`);
  });
});

test('before initVqSdk the functions answer -1 and call nothing; an early asyncGetWindowList still arms', async () => {
  const run = await runClean(async ({ addon, standin, until, turn }) => {
    const fs = require('fs');
    const calls = [];
    const answers = {
      list: addon.getWindowList('icons/'),
      count: addon.getWindowCount(),
      selected: addon.selectWindow(3),
      armed: typeof addon.asyncGetWindowList('early/', (list) => calls.push(list)),
    };
    await turn(50);
    const callsBefore = calls.length;
    const libraryCalls = standin.calls();

    fs.mkdirSync('early');
    addon.initVqSdk(0, 'logs', () => {});
    standin.fireWindowLists([[{ id: 4, title: 'Late', icon: 6 }]]);
    await until(() => calls.length === 1 && fs.existsSync('early/4.png') && fs.statSync('early/4.png').size === 6);
    return { answers, callsBefore, libraryCalls, calls };
  });

  const { answers, callsBefore, libraryCalls, calls } = run.result;
  assertWindowList(answers.list, { windowCount: -1, windowObjArray: [] });
  assert.deepEqual([answers.count, answers.selected, answers.armed], [-1, -1, 'undefined']);
  assert.equal(callsBefore, 0);
  assert.deepEqual(libraryCalls, []);
  assert.deepEqual(calls, [windowList([{ id: 4, title: 'Late', icon: 6 }])]);
  assert.equal(traceLines(run.stdout)[0], 'windowCount = -1');
});

test('reported lists reach the function after their trace lines; an empty list keeps the last first title', async () => {
  const run = await runClean(async ({ addon, standin, until }) => {
    addon.initVqSdk(0, 'logs', () => {});
    const calls = [];
    const returned = typeof addon.asyncGetWindowList('', (...args) => calls.push(args));
    await until(() => calls.length === 1);  // the stand-in's own report, of no windows
    standin.fireWindowLists([[{ id: 1, title: 'Mail', icon: 10 }, { id: 2, title: 'Chat' }]]);
    await until(() => calls.length === 2);
    standin.fireWindowLists([{ windows: [], count: 0 }]);
    await until(() => calls.length === 3);
    return { returned, calls, asyncCalls: standin.calls('TovrixasyncWindowList') };
  });

  const { returned, calls, asyncCalls } = run.result;
  assert.equal(returned, 'undefined');
  assert.deepEqual(asyncCalls, [{ name: 'TovrixasyncWindowList', args: [7] }]);
  assert.deepEqual(calls, [
    [windowList([])],
    [windowList([{ id: 1, title: 'Mail', icon: 10 }, { id: 2, title: 'Chat' }])],
    [windowList([])],
  ]);
  const lines = linesAfter(run.stdout, LOADED);
  assert.deepEqual(withoutIconLines(lines), [
    'cur window count is 0',
    'count is 0,title is ',
    'cur window count is 2',
    'id = 1,icoSize is 10',
    'id = 2,icoSize is 0',
    'count is 2,title is Mail',
    'cur window count is 0',
    'count is 0,title is Mail',
  ]);
  assert.deepEqual(lines.filter((line) => line.startsWith('create ico file ')).sort(),
    ['create ico file 1.png', 'create ico file 2.png']);
});

test('more than 50 reported windows: the count is traced as reported, 50 windows are taken', async () => {
  const windows = Array.from({ length: 55 }, (_, i) => ({ id: i, title: `w${i}`, icon: 2 }));
  const run = await runClean(async ({ addon, standin, until, params }) => {
    addon.initVqSdk(0, 'logs', () => {});
    const calls = [];
    addon.asyncGetWindowList('', (list) => calls.push(list));
    await until(() => calls.length === 1);
    standin.fireWindowLists([{ windows: params.windows, count: 60 }]);
    await until(() => calls.length === 2);
  }, { params: { windows } });

  const lines = withoutIconLines(linesAfter(run.stdout, 'count is 0,title is '));
  assert.deepEqual(lines, [
    'cur window count is 60',
    ...windows.slice(0, 50).map(({ id }) => `id = ${id},icoSize is 2`),
    'count is 60,title is w0',
  ]);
});

test('two lists reported before the loop runs make one call, with the second; both get their icon files', async () => {
  const run = await runClean(async ({ addon, standin, until, turn }) => {
    const fs = require('fs');
    fs.mkdirSync('icons');
    addon.initVqSdk(0, 'logs', () => {});
    const calls = [];
    addon.asyncGetWindowList('icons/', (list) => calls.push(list));
    await until(() => calls.length === 1);
    standin.fireWindowLists([
      [{ id: 1, title: 'First', icon: 5 }],
      [{ id: 2, title: 'Second', icon: 6 }, { id: 3, title: 'Third', icon: 7 }],
    ]);
    const whileFiring = calls.length;
    const sizes = { 'icons/1.png': 5, 'icons/2.png': 6, 'icons/3.png': 7 };
    await until(() => Object.entries(sizes).every(([file, size]) => fs.existsSync(file) && fs.statSync(file).size === size));
    await turn(50);
    return { whileFiring, calls: calls.slice(1) };
  });

  assert.equal(run.result.whileFiring, 1, 'the burst is delivered on the loop');
  assert.deepEqual(run.result.calls, [
    windowList([{ id: 2, title: 'Second', icon: 6 }, { id: 3, title: 'Third', icon: 7 }]),
  ]);
});

test('lists reported before asyncGetWindowList get their icon files but reach no function, then or after', async () => {
  const run = await runClean(async ({ addon, standin, until, turn }) => {
    const fs = require('fs');
    const written = (sizes) => Object.entries(sizes).every(([file, size]) => fs.existsSync(file) && fs.statSync(file).size === size);
    fs.mkdirSync('fetched');
    addon.initVqSdk(0, 'logs', () => {});
    standin.fireWindowLists([[{ id: 5, title: 'Unfolded', icon: 12 }]]);
    addon.getWindowList('fetched/');
    standin.fireWindowLists([[{ id: 6, title: 'Folded', icon: 3 }]]);
    await until(() => written({ '5.png': 12, 'fetched/6.png': 3 }));
    await turn(50);

    standin.setWindows([{ id: 7, title: 'Armed', icon: 2 }]);
    const calls = [];
    addon.asyncGetWindowList('', (list) => calls.push(list));
    await until(() => calls.length === 1);
    await turn(50);
    return calls;
  });

  assert.deepEqual(run.result, [windowList([{ id: 7, title: 'Armed', icon: 2 }])]);
  assert.deepEqual(traceLines(run.stdout).filter((line) => line.startsWith('count is ')), ['count is 1,title is Armed']);
});

test('a second asyncGetWindowList takes over with its function and folder; getWindowList sets the folder too', async () => {
  const run = await runClean(async ({ addon, standin, until, turn }) => {
    const fs = require('fs');
    const written = (files) => files.every((file) => fs.existsSync(file) && fs.statSync(file).size === 1);
    for (const folder of ['first', 'fetched', 'second']) fs.mkdirSync(folder);
    const report = (id) => standin.fireWindowLists([[{ id, title: `w${id}`, icon: 1 }]]);
    addon.initVqSdk(0, 'logs', () => {});
    const calls = [];
    const on = (name) => (list) => calls.push([name, list.windowObjArray.map((w) => w.windowId)]);

    standin.setWindows([{ id: 1, title: 'w1', icon: 1 }]);
    addon.asyncGetWindowList('first/', on('first'));
    await until(() => calls.length === 1);
    report(2);
    await until(() => calls.length === 2);
    addon.getWindowList('fetched/');
    report(3);
    await until(() => calls.length === 3);
    standin.setWindows([{ id: 4, title: 'w4', icon: 1 }]);
    addon.asyncGetWindowList('second/', on('second'));
    await until(() => calls.length === 4);
    report(5);
    await until(() => calls.length === 5);
    await until(() => written(['first/1.png', 'first/2.png', 'fetched/3.png', 'second/4.png', 'second/5.png']));
    await turn(50);
    return { calls, folders: ['.', 'first', 'fetched', 'second'].map((folder) => fs.readdirSync(folder).sort()) };
  });

  assert.deepEqual(run.result.calls, [['first', [1]], ['first', [2]], ['first', [3]], ['second', [4]], ['second', [5]]]);
  assert.deepEqual(run.result.folders, [
    ['VQSDK', 'fetched', 'first', 'second'], ['1.png', '2.png'], ['3.png'], ['4.png', '5.png'],
  ]);
});

test('getWindowList and getWindowCount hold no memory once they return', async () => {
  // Full icons, so that records kept by mistake would be memory in use.
  const windows = [1, 2, 3].map((id) => ({ id, title: `w${id}`, icon: 307200 }));
  const run = await runClean(({ addon, standin, params }) => {
    require('v8').setFlagsFromString('--expose-gc');
    const gc = require('vm').runInNewContext('gc');
    const settledRss = () => {
      gc();
      gc();
      return process.memoryUsage().rss;
    };
    standin.setWindows(params.windows);
    addon.initVqSdk(0, 'logs', () => {});
    const both = (times) => {
      for (let i = 0; i < times; i++) {
        addon.getWindowList('');
        addon.getWindowCount();
      }
    };
    both(20);
    const before = settledRss();
    both(300);
    return (settledRss() - before) / 2 ** 20;
  }, { params: { windows }, timeoutMs: 60000 });

  // Keeping the records of each call would add some 1.8 MB per pair of calls.
  assert.ok(run.result < 64, `rss grew by ${run.result.toFixed(1)} MB over 300 pairs of calls`);
});
