'use strict';
// initVqSdk in the Windows build over the POSIX platform layer: where the
// sender library is looked for, what the load traces, the control manager's
// creation, and loads that fail.

const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('path');
const standin = require('../support/standin');
const { runClean, pointerLine, assertTrace } = require('./helpers/scenario_checks');
const { folderOfLength } = require('./helpers/deep_folders');

const SDK_FOLDER = 'VQSDK/windows/lib_32';
const DLL = pointerLine('dll = ');
const SWITCH = pointerLine('switch_transmode_fun = ');

// Why a load gives up when the SDK folder below `folder` does not fit.
const tooLongLine = (folder) =>
  `addon SDK folder is longer than 259 characters, the sender library is not loaded: ${folder}/${SDK_FOLDER}`;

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
    const { folderOfLength } = require('../js/helpers/deep_folders');
    const libraryFile = path.join(cwd, 'VQSDK', 'windows', 'lib_32', 'tovrix_sender_wrapper.dll');
    // A hard link to the library below the folder, so that a load shares the
    // stand-in's state.
    const deepFolder = (length, letter) => {
      const folder = folderOfLength(cwd, length, letter);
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

  const [tooDeep, oneTooLong, longest] = run.result;
  assert.deepEqual(run.result.map(({ folder, ...outcome }) => [folder.length, outcome]), [
    [300, { returned: 'undefined', screens: 0, calls: 0 }],
    [239, { returned: 'undefined', screens: 0, calls: 0 }],
    [238, { returned: 'undefined', screens: 2, calls: 2 }],  // the create call and the screen count
  ]);
  assertTrace(run.stdout, [
    'set transform mode is 1', tooLongLine(tooDeep.folder),
    'set transform mode is 2', tooLongLine(oneTooLong.folder),
    'set transform mode is 3', `path = ${longest.folder}/${SDK_FOLDER}`, DLL, SWITCH, 'libHander = 7',
  ]);
});

// What the host's path may be is no limit: only the folder the library is
// looked for in has to fit, with the SDK folder below it.
const deepHosts = [
  {
    name: 'a node host deeper than the buffers, started in a short directory, takes the directory',
    executable: 'node',
    folderLength: 300,
    trace: ({ cwd }) => ['set transform mode is 3', `path = ${cwd}/${SDK_FOLDER}`, DLL, SWITCH, 'libHander = 7'],
  },
  {
    name: 'a host whose long file name makes its path too long, in a folder that fits, takes the folder',
    executable: `caster-${'n'.repeat(40)}`,
    folderLength: 238,
    trace: ({ hostFolder }) => ['set transform mode is 3', `cur_process_path is ${hostFolder}`,
      `path = ${hostFolder}/${SDK_FOLDER}`, DLL, SWITCH, 'libHander = 7'],
  },
];

for (const { name, executable, folderLength, trace } of deepHosts) {
  test(`initVqSdk: ${name}`, async () => {
    const run = await runClean(({ addon, cwd }) => {
      addon.initVqSdk(3, 'logs', () => {});
      return { cwd, host: process.execPath };
    }, { executable, executableFolder: (tmp) => folderOfLength(tmp, folderLength) });

    const { cwd, host } = run.result;
    const hostFolder = path.dirname(host);
    assert.equal(hostFolder.length, folderLength);
    assert.ok(host.length >= 260, `the host's path has only ${host.length} characters`);
    assertTrace(run.stdout, trace({ cwd, hostFolder }));
  });
}

// Loads that give up on the host's folder, too long or not to be read, say
// why, and otherwise fail as a load without the library does.
const unusableFolders = [
  {
    name: 'a host folder one character too long',
    executable: 'caster',
    folderLength: 239,
    trace: ({ hostFolder }) => [`cur_process_path is ${hostFolder}`, tooLongLine(hostFolder)],
  },
  {
    name: 'a host folder longer than the buffers',
    executable: 'caster',
    folderLength: 400,
    trace: ({ hostFolder }) => [`cur_process_path is ${hostFolder}`, tooLongLine(hostFolder)],
  },
  {
    name: 'a current directory too long for a node host',
    directoryLength: 239,
    trace: ({ directory }) => [tooLongLine(directory)],
  },
  {
    name: 'a current directory removed before the load of a node host',
    removedDirectory: true,
    trace: () => ["addon could not read the host's folder, the sender library is not loaded"],
  },
];

for (const { name, executable, folderLength, directoryLength, removedDirectory, trace } of unusableFolders) {
  test(`initVqSdk: ${name} fails the load with the reason, the reverse notify armed`, async () => {
    const run = await runClean(async ({ addon, standin: library, cwd, params }) => {
      const fs = require('fs');
      const path = require('path');
      const { folderOfLength } = require('../js/helpers/deep_folders');
      let directory = cwd;
      if (params.directoryLength) {
        // Holding a hard link to the library, so that only the length stops
        // the load and a load would show in the stand-in's calls.
        directory = folderOfLength(cwd, params.directoryLength);
        const sdkFolder = path.join(directory, 'VQSDK', 'windows', 'lib_32');
        fs.mkdirSync(sdkFolder, { recursive: true });
        fs.linkSync(path.join(cwd, 'VQSDK', 'windows', 'lib_32', 'tovrix_sender_wrapper.dll'),
          path.join(sdkFolder, 'tovrix_sender_wrapper.dll'));
        process.chdir(directory);
      }
      if (params.removedDirectory) {
        directory = path.join(cwd, 'removed');
        fs.mkdirSync(directory);
        process.chdir(directory);
        fs.rmdirSync(directory);
      }
      addon.initVqSdk(3, 'logs', () => {});
      const absent = { screens: addon.getScreenCount(), mirrorMode: addon.setMirrorMode(1) };
      // An armed record keeps the loop alive, so the loop never drains.
      const loop = await new Promise((resolve) => {
        setTimeout(resolve, 500, 'alive').unref();
        process.once('beforeExit', () => resolve('drained'));
      });
      return { host: process.execPath, directory, absent, loop, calls: library.calls() };
    }, {
      executable,
      executableFolder: folderLength && ((tmp) => folderOfLength(tmp, folderLength)),
      params: { directoryLength, removedDirectory },
    });

    const { host, directory, ...result } = run.result;
    const hostFolder = path.dirname(host);
    if (folderLength) assert.equal(hostFolder.length, folderLength);
    if (directoryLength) assert.equal(directory.length, directoryLength);
    assert.deepEqual(result, { absent: { screens: 0, mirrorMode: -1 }, loop: 'alive', calls: [] });
    assertTrace(run.stdout, ['set transform mode is 3', ...trace({ hostFolder, directory })]);
  });
}
