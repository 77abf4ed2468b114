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
  // The first list's only file is a pipe, which holds the writer until the
  // scenario has read the icon from it; the other lists queue up meanwhile,
  // and the scenario exits as soon as it lets the writer go on.
  const lists = 2000;
  const gateBytes = 300000;  // more than a pipe holds
  const run = await runKeepingFolder(t, async ({ addon, standin, params }) => {
    const fs = require('fs');
    fs.mkdirSync('icons');
    require('child_process').execFileSync('mkfifo', ['icons/0.png']);
    const gate = fs.openSync('icons/0.png', fs.constants.O_RDONLY | fs.constants.O_NONBLOCK);
    addon.initVqSdk(0, 'logs', () => {});
    addon.getWindowList('icons/');
    standin.fireWindowLists([[{ id: 0, icon: params.gateBytes }]]);
    standin.fireWindowLists(Array.from({ length: params.lists }, (_, i) => [{ id: i + 1, icon: 16 }]));
    const chunk = Buffer.alloc(65536);
    for (let read = 0; read < params.gateBytes;) {
      try {
        read += fs.readSync(gate, chunk);
      } catch (error) {
        if (error.code !== 'EAGAIN') throw error;
      }
    }
  }, { params: { lists, gateBytes } });

  const lines = iconLines(run.stdout);
  const all = Array.from({ length: lists + 1 }, (_, id) => `create ico file icons/${id}.png`);
  assert.ok(lines.length < all.length, `the writer had written all ${lines.length} files before the exit`);
  assert.deepEqual(lines, all.slice(0, lines.length));
});
