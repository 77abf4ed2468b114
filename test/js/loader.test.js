'use strict';
// initVqSdk in the Windows build over the POSIX platform layer: where the
// sender library is looked for, what the load traces, the control manager's
// creation, and loads that fail.

const test = require('node:test');
const assert = require('node:assert/strict');
const standin = require('../support/standin');
const { runClean, pointerLine, assertTrace } = require('./helpers/scenario_checks');

const SDK_FOLDER = 'VQSDK/windows/lib_32';
const DLL = pointerLine('dll = ');
const SWITCH = pointerLine('switch_transmode_fun = ');

const hosts = [
  {
    name: 'node takes the current directory',
    library: 'full',
    trace: (cwd) => ['set transform mode is 3', `path = ${cwd}/${SDK_FOLDER}`, DLL, SWITCH, 'libHander = 7'],
  },
  {
    name: 'a library without TovrixSwitchTransMode loads without its line',
    library: 'partial',
    trace: (cwd) => ['set transform mode is 3', `path = ${cwd}/${SDK_FOLDER}`, DLL, 'libHander = 7'],
  },
  {
    name: 'another host takes its own folder',
    library: 'full',
    executable: 'caster',
    trace: (cwd) => ['set transform mode is 3', `cur_process_path is ${cwd}/bin`,
      `path = ${cwd}/bin/${SDK_FOLDER}`, DLL, SWITCH, 'libHander = 7'],
  },
];

for (const { name, library, executable, trace } of hosts) {
  test(`initVqSdk: ${name}, creating the control manager with both tables`, async () => {
    const run = await runClean(({ addon, standin: library, cwd }) => {
      const returned = addon.initVqSdk(3, '/var/log/tovrix caster', () => {});
      return { cwd, returned: typeof returned, calls: library.calls() };
    }, { library, executable });

    assertTrace(run.stdout, trace(run.result.cwd));
    assert.deepEqual(run.result.calls, [
      { name: 'TovrixCreateControlManagerIntf', args: [true, 3, Buffer.from('/var/log/tovrix caster'), true] },
    ]);
    assert.equal(run.result.returned, 'undefined');
  });
}

test('a second initVqSdk binds again without a second control manager', async () => {
  const run = await runClean(async ({ addon, standin: library, until, turn, cwd }) => {
    const { recorder } = require('../js/helpers/callback_recorder');
    const log = recorder();
    const returned = [addon.initVqSdk(3, 'first', log.on('first'))];
    library.fireReverse([['10.0.0.1', '', 'First', '1']]);
    await until(() => log.calls.length === 1);
    returned.push(addon.initVqSdk(5, 'second', log.on('second')));
    library.fireReverse([['10.0.0.2', '', 'Second', '2']]);
    await until(() => log.calls.length === 2);
    await turn(50);
    addon.getScreenCount();
    return {
      cwd,
      returned: returned.map((value) => typeof value),
      calls: log.calls.map(([name, request]) => [name, request.targetName]),
      create: library.calls('TovrixCreateControlManagerIntf').map((call) => call.args),
      screenCount: library.calls('TovrixScreenCount').map((call) => call.args),
    };
  });

  const { cwd, ...result } = run.result;
  assert.deepEqual(result, {
    returned: ['undefined', 'undefined'],
    calls: [['first', 'First'], ['second', 'Second']],
    create: [[true, 3, Buffer.from('first'), true]],
    screenCount: [[7]],
  });
  assertTrace(run.stdout, [
    'set transform mode is 3', `path = ${cwd}/${SDK_FOLDER}`, DLL, SWITCH, 'libHander = 7',
    'set transform mode is 5', `path = ${cwd}/${SDK_FOLDER}`, DLL, SWITCH,
  ]);
});

test('a missing library leaves the module unbound until a later initVqSdk finds it', async () => {
  const run = await runClean(({ addon, cwd, params }) => {
    const fs = require('fs');
    const path = require('path');
    addon.initVqSdk(0, 'logs', () => {});
    const absent = { screens: addon.getScreenCount(), mirrorMode: addon.setMirrorMode(1) };

    const folder = path.join(cwd, 'VQSDK', 'windows', 'lib_32');
    fs.mkdirSync(folder, { recursive: true });
    const file = path.join(folder, 'tovrix_sender_wrapper.dll');
    fs.copyFileSync(params.library, file);
    const library = require('./standin');
    library.attach(file);
    library.setResult('TovrixScreenCount', 2);
    addon.initVqSdk(0, 'logs', () => {});
    return {
      cwd,
      absent,
      bound: { screens: addon.getScreenCount(), mirrorMode: addon.setMirrorMode(1) },
      creates: library.calls('TovrixCreateControlManagerIntf').length,
    };
  }, { library: null, params: { library: standin.libraryPath('full') } });

  const { cwd, ...result } = run.result;
  assert.deepEqual(result, {
    absent: { screens: 0, mirrorMode: -1 }, bound: { screens: 2, mirrorMode: 0 }, creates: 1,
  });
  assertTrace(run.stdout, [
    'set transform mode is 0', `path = ${cwd}/${SDK_FOLDER}`, 'dll = 0',
    'set transform mode is 0', `path = ${cwd}/${SDK_FOLDER}`, DLL, SWITCH, 'libHander = 7',
  ]);
});

test('a library without the create entry point fails the load and is not called', async () => {
  const run = await runClean(({ addon, standin: library, cwd }) => {
    addon.initVqSdk(0, 'logs', () => {});
    return { cwd, screens: addon.getScreenCount(), mirrorMode: addon.setMirrorMode(1), calls: library.calls() };
  }, { library: 'nocreate' });

  const { cwd, ...result } = run.result;
  assert.deepEqual(result, { screens: 0, mirrorMode: -1, calls: [] });
  assertTrace(run.stdout, ['set transform mode is 0', `path = ${cwd}/${SDK_FOLDER}`, DLL, SWITCH]);
});

test('a create call answering 0 leaves the module unbound, and the next initVqSdk creates again', async () => {
  const run = await runClean(({ addon, standin: library }) => {
    library.setResult('TovrixCreateControlManagerIntf', 0);
    addon.initVqSdk(0, 'first', () => {});
    const absentScreens = addon.getScreenCount();
    library.setResult('TovrixCreateControlManagerIntf', 9);
    addon.initVqSdk(0, 'second', () => {});
    addon.getScreenCount();
    return {
      absentScreens,
      create: library.calls('TovrixCreateControlManagerIntf').map((call) => call.args),
      screenCount: library.calls('TovrixScreenCount').map((call) => call.args),
    };
  });

  assert.deepEqual(run.result, {
    absentScreens: 0,
    create: [[true, 0, Buffer.from('first'), true], [true, 0, Buffer.from('second'), true]],
    screenCount: [[9]],
  });
  assert.deepEqual(run.stdout.match(/^libHander = .*$/gm), ['libHander = 0', 'libHander = 9']);
});

test('a current directory too long for the folder buffers fails the load cleanly', async () => {
  // 300: longer than the buffer itself; 239: the SDK folder below it no longer
  // fits; 238: the longest that fits. Each folder holds the library.
  const steps = [{ length: 300, mode: 1 }, { length: 239, mode: 2 }, { length: 238, mode: 3 }];
  const run = await runClean(({ addon, standin: library, cwd, params }) => {
    const fs = require('fs');
    const path = require('path');
    const libraryFile = path.join(cwd, 'VQSDK', 'windows', 'lib_32', 'tovrix_sender_wrapper.dll');
    // A folder below cwd whose path is `length` characters long, with a hard
    // link to the library below it, so that a load shares the stand-in's state.
    const deepFolder = (length, letter) => {
      let folder = cwd;
      while (folder.length < length) {
        const room = length - folder.length - 1;
        folder = path.join(folder, letter.repeat(room <= 100 ? room : 50));
      }
      const sdkFolder = path.join(folder, 'VQSDK', 'windows', 'lib_32');
      fs.mkdirSync(sdkFolder, { recursive: true });
      fs.linkSync(libraryFile, path.join(sdkFolder, 'tovrix_sender_wrapper.dll'));
      return folder;
    };
    library.setResult('TovrixScreenCount', 2);
    return params.steps.map(({ length, mode }, i) => {
      const folder = deepFolder(length, 'abc'[i]);
      process.chdir(folder);
      const returned = addon.initVqSdk(mode, 'logs', () => {});
      return { folder, returned: typeof returned, screens: addon.getScreenCount(), calls: library.calls().length };
    });
  }, { params: { steps } });

  const longest = run.result[2];
  assert.deepEqual(run.result.map(({ folder, ...outcome }) => [folder.length, outcome]), [
    [300, { returned: 'undefined', screens: 0, calls: 0 }],
    [239, { returned: 'undefined', screens: 0, calls: 0 }],
    [238, { returned: 'undefined', screens: 2, calls: 2 }],  // the create call and the screen count
  ]);
  assertTrace(run.stdout, [
    'set transform mode is 1',
    'set transform mode is 2',
    'set transform mode is 3', `path = ${longest.folder}/${SDK_FOLDER}`, DLL, SWITCH, 'libHander = 7',
  ]);
});
