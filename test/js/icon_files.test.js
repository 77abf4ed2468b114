'use strict';
// Icon files in the Windows build: the files written for each window of a
// reported list, named by the icon folder and the window's identifier, and
// deleteIcoFile's deletion by pattern.

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const { runClean, traceLines } = require('./helpers/scenario_checks');
const { iconPattern } = require('../support/standin');
const { largeIconLists, listOfIcon } = require('./helpers/large_icons');

const ICON_FIELD = 307200;

// runClean with the scenario's folder kept for the test to read, removed after.
async function runKeepingFolder(t, fn, options) {
  const run = await runClean(fn, { ...options, keepDir: true });
  t.after(() => fs.rmSync(run.cwd, { recursive: true, force: true }));
  return run;
}

const iconLines = (stdout) => traceLines(stdout).filter((line) => line.startsWith('create ico file '));

test('each reported window gets "<folder><id>.png" holding its valid icon bytes, at most the field', async (t) => {
  // fileSize: how many of its icon bytes a window's file holds.
  const windows = [
    { id: -7, icon: 500, fileSize: 500 },
    { id: 0, icon: 0, fileSize: 0 },
    { id: 3, icon: ICON_FIELD, iconSize: 400000, fileSize: ICON_FIELD },
    { id: 4, icon: 10, iconSize: -5, fileSize: 0 },
    { id: 5, icon: 20, iconSize: 8, fileSize: 8 },
  ];
  // The rows run in turn, each waiting for its files; the missing folder's
  // writer, with nothing to wait for, has long finished by the last row.
  const rows = [
    { what: 'nowhere for a folder that does not exist', folder: 'missing/' },
    { what: 'inside a folder that ends with a slash', folder: 'out/icons/', made: 'out/icons' },
    { what: 'beside a folder that does not, with its name as a prefix', folder: 'out/icons', made: 'out' },
    { what: 'in the current directory for no folder', folder: '', made: '.' },
    { what: 'inside a folder with a UTF-8 name', folder: 'out/Bilder Ü/', made: 'out/Bilder Ü' },
  ];
  const run = await runKeepingFolder(t, async ({ addon, standin, until, params }) => {
    const fs = require('fs');
    const written = (files) => files.every(([file, size]) => fs.existsSync(file) && fs.statSync(file).size === size);
    standin.setWindows(params.windows);
    addon.initVqSdk(0, 'logs', () => {});
    for (const { folder, made } of params.rows) {
      if (made) fs.mkdirSync(made, { recursive: true });
      const calls = [];
      // The stand-in reports its windows after each call.
      addon.asyncGetWindowList(folder, (list) => calls.push(list));
      await until(() => calls.length === 1);
      if (made) await until(() => written(params.windows.map(({ id, fileSize }) => [`${folder}${id}.png`, fileSize])));
    }
  }, { params: { windows, rows } });

  const expectedLines = [];
  for (const { what, folder, made } of rows) {
    for (const { id, fileSize } of windows) {
      const file = path.join(run.cwd, `${folder}${id}.png`);
      expectedLines.push(`create ico file ${folder}${id}.png`);
      if (!made) {
        assert.equal(fs.existsSync(file), false, `${what}: ${id}`);
        continue;
      }
      assert.deepEqual(fs.readFileSync(file), iconPattern(id, fileSize), `${what}: ${id}`);
    }
  }
  assert.deepEqual(iconLines(run.stdout), expectedLines);
});

test('of a list of more than 50 windows only the first 50 get files', async (t) => {
  const windows = Array.from({ length: 55 }, (_, i) => ({ id: i, title: `w${i}`, icon: 3 }));
  const run = await runKeepingFolder(t, async ({ addon, standin, until, params }) => {
    const fs = require('fs');
    fs.mkdirSync('many');
    addon.initVqSdk(0, 'logs', () => {});
    const calls = [];
    addon.asyncGetWindowList('many/', (list) => calls.push(list));
    await until(() => calls.length === 1);
    standin.fireWindowLists([{ windows: params.windows, count: 60 }]);
    await until(() => calls.length === 2 && fs.existsSync('many/49.png') && fs.statSync('many/49.png').size === 3);
  }, { params: { windows } });

  const first50 = windows.slice(0, 50).map(({ id }) => `${id}.png`);
  assert.deepEqual(fs.readdirSync(path.join(run.cwd, 'many')).sort(), [...first50].sort());
  assert.deepEqual(iconLines(run.stdout), first50.map((name) => `create ico file many/${name}`));
});

test('deleteIcoFile deletes the matches where the search found them and traces each', async () => {
  const ICONS = ['1.png', '2.png', '3.png'];
  // <cwd> stands for the scenario's folder. Every row starts from icons/ and
  // the current directory each holding the three icons, and icons/keep.txt.
  const rows = [
    { what: 'a pattern with its full folder', pattern: '<cwd>/icons/*.png', folder: '<cwd>/icons/', matches: ICONS },
    { what: 'a pattern with a relative folder', pattern: 'icons/*.png', folder: 'icons/', matches: ICONS },
    { what: 'a pattern naming one file', pattern: 'icons/2.png', folder: 'icons/', matches: ['2.png'] },
    { what: 'a pattern without a folder', pattern: '*.png', folder: '', matches: ICONS, here: true },
    { what: 'a pattern that matches nothing', pattern: 'icons/*.bmp', folder: 'icons/', matches: [] },
  ];
  const run = await runClean(({ addon, cwd, params }) => {
    const fs = require('fs');
    const results = [];
    for (const row of params.rows) {
      fs.mkdirSync('icons', { recursive: true });
      for (const name of params.icons) {
        fs.writeFileSync(`icons/${name}`, name);
        fs.writeFileSync(name, name);
      }
      fs.writeFileSync('icons/keep.txt', 'keep');
      results.push({ returned: typeof addon.deleteIcoFile(row.pattern.replace('<cwd>', cwd)) });
      Object.assign(results.at(-1), { icons: fs.readdirSync('icons').sort(), here: fs.readdirSync('.').sort() });
    }
    return { cwd, results };
  }, { library: null, params: { rows, icons: ICONS } });

  const { cwd, results } = run.result;
  // Each call's lines end with its "value is " line.
  const chunks = [];
  for (const line of traceLines(run.stdout)) {
    if (chunks.length === 0 || chunks.at(-1).at(-1).startsWith('value is ')) chunks.push([]);
    chunks.at(-1).push(line);
  }
  assert.equal(chunks.length, rows.length);
  rows.forEach(({ what, folder, matches, here }, i) => {
    const dir = folder.replace('<cwd>', cwd);
    const [dirLine, ...rest] = chunks[i];
    const valueLine = rest.pop();
    assert.equal(dirLine, `delete dir ${dir}`, what);
    assert.equal(valueLine, matches.length > 0 ? 'value is 0' : 'value is -1', what);
    // The first match in the search's order is printed bare, the others with
    // their folder; which comes first is the directory's business.
    const [firstName, ...others] = rest;
    if (matches.length > 0) assert.ok(matches.includes(firstName), `${what}: ${firstName}`);
    assert.deepEqual(others.sort(), matches.filter((name) => name !== firstName).map((name) => `DELETE: ${dir}${name}`).sort(), what);
    assert.equal(rest.length, matches.length, what);

    const kept = (names) => names.filter((name) => !matches.includes(name));
    assert.equal(results[i].returned, 'undefined', what);
    assert.deepEqual(results[i].icons, here ? [...ICONS, 'keep.txt'] : [...kept(ICONS), 'keep.txt'], what);
    assert.deepEqual(results[i].here, here ? ['icons'] : [...ICONS, 'icons'], what);
  });
});

test('bursts of lists of the same windows: the files end with the last list\'s icons, written list by list', async (t) => {
  // Each burst reports the same three windows three times, in another order
  // and with other icons each time, and a window of each list's own last.
  // The icons are small: the sooner one list follows another, the more often
  // writers that race for their turn take them out of order.
  const shared = [1, 2, 3];
  const orders = shared.map((_, list) => [...shared.slice(list), ...shared.slice(0, list)]);
  const bursts = Array.from({ length: 20 }, (_, burst) => orders.map((order, list) => {
    const seed = orders.length * burst + list;
    const own = 100 + seed;
    return [...order, own].map((id) => ({ id, title: `w${id}`, icon: id === own ? 10 : 200, iconSeed: seed }));
  }));
  const run = await runKeepingFolder(t, async ({ addon, standin, until, params }) => {
    const fs = require('fs');
    const complete = ({ id, icon }) => fs.existsSync(`icons/${id}.png`) && fs.statSync(`icons/${id}.png`).size === icon;
    fs.mkdirSync('icons');
    addon.initVqSdk(0, 'logs', () => {});
    const calls = [];
    addon.asyncGetWindowList('icons/', (list) => calls.push(list.windowObjArray.map(({ windowId }) => windowId)));
    await until(() => calls.length === 1);  // the stand-in's own report, of no windows
    const results = [];
    for (const lists of params.bursts) {
      standin.fireWindowLists(lists);
      // Written in order, the last list's own window is the last file of all.
      await until(() => complete(lists.at(-1).at(-1)));
      await until(() => calls.length === results.length + 2);
      // Which list's icon each shared window's file holds.
      const holders = params.shared.map((id) => {
        const content = fs.readFileSync(`icons/${id}.png`);
        return lists.findIndex((list) => {
          const { icon, iconSeed } = list.find((window) => window.id === id);
          return content.equals(standin.iconPattern(iconSeed, icon));
        });
      });
      results.push({ holders, delivered: calls.at(-1) });
    }
    return results;
  }, { params: { bursts, shared }, timeoutMs: 60000 });

  bursts.forEach((lists, burst) => {
    const last = lists.length - 1;
    assert.deepEqual(run.result[burst], { holders: shared.map(() => last), delivered: lists[last].map(({ id }) => id) },
      `burst ${burst}`);
  });
  const lines = bursts.flat().flatMap((list) => list.map(({ id }) => `create ico file icons/${id}.png`));
  assert.deepEqual(iconLines(run.stdout), lines);
});

test('the host exits cleanly while the writer is still working through queued lists', async (t) => {
  // The writer is held on its first list while the other lists queue up, and
  // the scenario exits as soon as it lets the writer go on.
  const lists = 2000;
  const run = await runKeepingFolder(t, async ({ addon, standin, params }) => {
    const { holdIconWriter } = require('../js/helpers/icon_gate');
    require('fs').mkdirSync('icons');
    addon.initVqSdk(0, 'logs', () => {});
    addon.getWindowList('icons/');
    const release = holdIconWriter(standin, 'icons/');
    standin.fireWindowLists(Array.from({ length: params.lists }, (_, i) => [{ id: i + 1, icon: 16 }]));
    release();
  }, { params: { lists } });

  const lines = iconLines(run.stdout);
  const all = Array.from({ length: lists + 1 }, (_, id) => `create ico file icons/${id}.png`);
  assert.ok(lines.length < all.length, `the writer had written all ${lines.length} files before the exit`);
  assert.deepEqual(lines, all.slice(0, lines.length));
});

test('a script that reads the icons of each list it is given finds every file absent or a whole icon', async (t) => {
  // Bursts of lists of the same windows, each list with large icons of its
  // own (see largeIconLists). The script reads the files of each list as it
  // is given it, and goes on reading them until the burst's last icons are in
  // place; each read must find no file before the window's first icon, and
  // after that a whole icon of a list reported so far.
  const ids = Array.from({ length: 20 }, (_, i) => i + 1);
  const listsPerBurst = 3;
  const lists = largeIconLists(5 * listsPerBurst, ids);
  const run = await runKeepingFolder(t, async ({ addon, standin, until, params }) => {
    const fs = require('fs');
    const { listOfIcon } = require('../js/helpers/large_icons');
    fs.mkdirSync('icons');
    addon.initVqSdk(0, 'logs', () => {});
    let reported = 0;
    const held = new Map();  // window id -> the list whose icon its file held when last read
    const faults = [];
    let earlierIcons = 0;  // reads that found an icon the burst had yet to replace
    const look = (id) => {
      let content;
      try {
        content = fs.readFileSync(`icons/${id}.png`);
      } catch (error) {
        if (error.code !== 'ENOENT') throw error;
        if (held.has(id)) faults.push({ id, found: 'no file', held: held.get(id) });
        return;
      }
      const list = listOfIcon(id, content);
      if (list === -1 || list >= reported) {
        faults.push({ id, found: `${content.length} bytes`, held: held.get(id) });
        return;
      }
      held.set(id, list);
      if (list !== reported - 1) earlierIcons++;
    };
    const given = [];
    addon.asyncGetWindowList('icons/', (list) => {
      given.push(list.windowObjArray.map(({ windowId }) => windowId));
      given.at(-1).forEach(look);
    });
    await until(() => given.length === 1);  // the stand-in's own report, of no windows
    for (let first = 0; first < params.lists.length; first += params.listsPerBurst) {
      const givenBefore = given.length;
      standin.fireWindowLists(params.lists.slice(first, first + params.listsPerBurst));
      reported = first + params.listsPerBurst;
      await until(() => given.length > givenBefore);
      for (const deadline = Date.now() + 10000; !params.ids.every((id) => held.get(id) === reported - 1);) {
        if (Date.now() > deadline) throw new Error(`the icons of list ${reported - 1} never came`);
        given.at(-1).forEach(look);
      }
    }
    return { faults: faults.slice(0, 10), faultCount: faults.length, earlierIcons, left: fs.readdirSync('icons').sort() };
  }, { params: { lists, ids, listsPerBurst }, timeoutMs: 60000 });

  const { earlierIcons, ...result } = run.result;
  assert.deepEqual(result, { faults: [], faultCount: 0, left: ids.map((id) => `${id}.png`).sort() });
  assert.ok(earlierIcons > 0, 'no read came while a burst was being written');
});

test('deleteIcoFile of "*.png" while icons are written deletes icon files only, never one being written', async (t) => {
  const ids = Array.from({ length: 20 }, (_, i) => i + 1);
  const run = await runKeepingFolder(t, async ({ addon, standin, params }) => {
    const fs = require('fs');
    const { holdIconWriter } = require('../js/helpers/icon_gate');
    for (const folder of ['gate', 'icons', 'done']) fs.mkdirSync(folder);
    addon.initVqSdk(0, 'logs', () => {});
    // The lists queue up behind the held writer, so that it writes them all
    // while the script deletes.
    addon.getWindowList('gate/');
    const release = holdIconWriter(standin, 'gate/');
    addon.getWindowList('icons/');
    standin.fireWindowLists(params.lists);
    // Written after all the others: the end of the writing.
    addon.getWindowList('done/');
    standin.fireWindowLists([[{ id: 0, icon: 1 }]]);
    release();
    let othersSeen = 0;  // deletions that found entries other than icon files beside them
    while (!fs.existsSync('done/0.png')) {
      if (fs.readdirSync('icons').some((name) => !/^\d+\.png$/.test(name))) othersSeen++;
      addon.deleteIcoFile('icons/*.png');
    }
    return { othersSeen, left: fs.readdirSync('icons') };
  }, { params: { lists: largeIconLists(3, ids) }, timeoutMs: 60000 });

  // The first match of each deletion is traced bare, the others with the folder.
  const deleted = traceLines(run.stdout).flatMap((line) => {
    const match = /^DELETE: icons\/(.*)$/.exec(line) || /^(\S+)$/.exec(line);
    return match ? [match[1]] : [];
  });
  assert.ok(run.result.othersSeen > 0, 'no deletion came while an icon was being written');
  assert.ok(deleted.length > 0);
  assert.deepEqual(deleted.filter((name) => !/^\d+\.png$/.test(name)), []);
  assert.deepEqual(run.result.left.filter((name) => !/^\d+\.png$/.test(name)), []);
});

test('a host that exits while large icons are written leaves only whole icon files', async (t) => {
  // Lists queued behind a held writer, and an exit as soon as it is let go,
  // so that the exit falls on some file the writer is on; where exactly is up
  // to the threads, so a few hosts do it at once. Beside the icon files at
  // most the one being written is left, under a name that no "*.png" matches.
  const ids = Array.from({ length: 10 }, (_, i) => i + 1);
  const lists = largeIconLists(30, ids);
  const runs = await Promise.all(Array.from({ length: 4 }, () => runKeepingFolder(t, ({ addon, standin, params }) => {
    const fs = require('fs');
    const { holdIconWriter } = require('../js/helpers/icon_gate');
    // A file takes every trace line at once, so that the exit does not wait
    // for a reader while the writer goes on.
    fs.closeSync(1);
    if (fs.openSync('trace.txt', 'w') !== 1) throw new Error('stdout not redirected');
    for (const folder of ['gate', 'icons']) fs.mkdirSync(folder);
    addon.initVqSdk(0, 'logs', () => {});
    addon.getWindowList('gate/');
    const release = holdIconWriter(standin, 'gate/');
    addon.getWindowList('icons/');
    standin.fireWindowLists(params.lists);
    release();
  }, { params: { lists }, timeoutMs: 60000 })));

  for (const [index, run] of runs.entries()) {
    const folder = path.join(run.cwd, 'icons');
    const written = iconLines(fs.readFileSync(path.join(run.cwd, 'trace.txt'), 'utf8'))
      .filter((line) => line.startsWith('create ico file icons/'));
    assert.ok(written.length < lists.length * ids.length,
      `run ${index}: the writer had written every file before the exit`);
    const names = fs.readdirSync(folder);
    const iconFiles = names.filter((name) => /^\d+\.png$/.test(name));
    const cutShort = iconFiles.filter((name) => listOfIcon(parseInt(name, 10), fs.readFileSync(path.join(folder, name))) === -1);
    assert.deepEqual(cutShort, [], `run ${index}`);
    const others = names.filter((name) => !iconFiles.includes(name));
    assert.ok(others.length <= 1 && others.every((name) => /^\d+\.png\.tmp$/.test(name)), `run ${index}: ${others}`);
  }
});
