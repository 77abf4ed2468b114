'use strict';
// The macOS facade's start-up, session and media functions: the messages
// each sends to the frameworks, in order, and what it needs initVqSdk for.

const test = require('node:test');
const assert = require('node:assert/strict');
const {
  skipUnlessBuilt, runMac, logLines, sourceLine,
} = require('../frameworks/mac_scenario');

const DEFAULT_RECEIVER = '192.168.1.100';
const PASSWORD = 'Zq-7f3c!Pässwörd#41';

const INIT_MESSAGES = [
  ['UloLog', 'setLogDirectory:', '/var/log/caster'],
  ['TovrixOCConfiger', 'alloc'],
  ['TovrixOCConfiger', 'init'],
  ['TovrixOCConfiger', 'setIpAddress:', DEFAULT_RECEIVER],
  ['TovrixOCConfiger', 'setPort:', '8190'],
  ['TovrixOCConfiger', 'setPassword:', ''],
  ['VqMacLiveInterface', 'enableLog:', 'YES'],
  ['VqMacLiveInterface', 'updateConfig:', 'TovrixOCConfiger'],
  ['VqMacLiveInterface', 'initializeSDK'],
  ['VqMacLiveInterface', 'addDelegate:', 'TovrixSessionEventHandler'],
  ['VqMouseControlInterface', 'addDelegate:', 'VqReverseNotifyHandler'],
];

const startMessages = (address, port, password) => [
  ['VqMacLiveInterface', 'checkScreenCapturePremission'],
  ['TovrixOCConfiger', 'setIpAddress:', address],
  ['TovrixOCConfiger', 'setPort:', String(port)],
  ['TovrixOCConfiger', 'setPassword:', password],
  ['TovrixOCConfiger', 'ipAddress'],
  ['TovrixOCConfiger', 'port'],
  ['TovrixOCConfiger', 'password'],
  ['VqMacLiveInterface', 'setupConfigByIp:port:password:', address, `NSNumber(${port})`, password],
  ['VqMacLiveInterface', 'updateConfig:', 'TovrixOCConfiger'],
  ['VqMacLiveInterface', 'createSession'],
];

// The objects that messages name, by their addresses.
const objectsOf = (messages) => messages.flat().filter((field) => /@0x/.test(field));

test('initVqSdk configures the frameworks with a fresh configer and delegates, every time',
  { skip: skipUnlessBuilt }, async () => {
    const run = await runMac(({ addon }) => {
      const frameworks = require('../frameworks/frameworks');
      const taken = () => {
        const messages = frameworks.messages({ addresses: true });
        frameworks.reset();
        return messages;
      };
      const returned = addon.initVqSdk(0, '/var/log/caster', () => {});
      const first = taken();
      addon.startTovrixSession('10.1.2.3', 8200, 'secret', () => {}, () => {}, () => {});
      taken();
      addon.initVqSdk(0, '/var/log/caster', () => {});
      return { returned: typeof returned, first, second: taken() };
    });
    const { returned, first, second } = run.result;
    const plain = (messages) => messages.map((fields) => fields.map((field) => field.replace(/@0x[0-9a-f]+$/, '')));

    assert.equal(returned, 'undefined');
    assert.deepEqual(plain(first), INIT_MESSAGES);
    // The first configer goes once the frameworks take the second.
    const [firstConfiger] = objectsOf(first);
    assert.deepEqual(plain(second), [
      ...INIT_MESSAGES.slice(0, 8), ['TovrixOCConfiger', 'dealloc'], ...INIT_MESSAGES.slice(8)]);
    assert.equal(second[8][0], firstConfiger);
    // Each call configures one configer of its own, and registers delegates
    // that the first call did not.
    const configers = (messages) => new Set(objectsOf(messages).filter((object) => object.startsWith('TovrixOCConfiger@')));
    assert.equal(configers(first).size, 1);
    assert.equal(configers(second.filter((fields) => fields[1] !== 'dealloc')).size, 1);
    const firstObjects = new Set(objectsOf(first));
    assert.deepEqual(objectsOf(second).filter((object) => firstObjects.has(object)), [firstConfiger]);
  });

test('startTovrixSession configures the session from the configer and creates it',
  { skip: skipUnlessBuilt }, async () => {
    const run = await runMac(({ addon, params }) => {
      const frameworks = require('../frameworks/frameworks');
      addon.initVqSdk(0, 'logs', () => {});
      const configer = frameworks.messages({ addresses: true })[2][0];
      frameworks.reset();
      const returned = addon.startTovrixSession('10.1.2.3', 65536 + 8190, params.password,
        () => {}, () => {}, () => {});
      const messages = frameworks.messages({ addresses: true });
      return { returned: typeof returned, configer, messages };
    }, { password: PASSWORD });
    const { returned, configer, messages } = run.result;

    assert.equal(returned, 'undefined');
    assert.deepEqual(messages.map((fields) => fields.map((field) => (field === configer ? 'TovrixOCConfiger' : field))),
      startMessages('10.1.2.3', 8190, PASSWORD));
    const [line] = logLines(run.stdout);
    assert.match(line.path, /(^|\/)src\/mac\/tovrix_project_lib_mac_imp\.mm$/);
    assert.equal(line.line, sourceLine('src/mac/tovrix_project_lib_mac_imp.mm', 'have premission'));
    assert.equal(line.level, 'DEBUG');
    assert.ok(!run.stdout.includes(PASSWORD) && !run.stderr.includes(PASSWORD), 'the password is written out');
  });

test('without screen-capture permission startTovrixSession only asks, and arms nothing',
  { skip: skipUnlessBuilt }, async () => {
    const run = await runMac(async ({ addon, turn }) => {
      const frameworks = require('../frameworks/frameworks');
      const calls = [];
      const on = (name) => (...args) => calls.push([name, ...args]);
      addon.initVqSdk(0, 'logs', () => {});
      frameworks.reset();
      frameworks.setScreenCapturePermission(false);
      addon.startTovrixSession('10.1.2.3', 8190, 'secret', on('end'), on('status'), on('fullscreen'));
      const messages = frameworks.messages();
      frameworks.fire([{ connectStatus: 3 }, { connectStatus: 0 }, { fullScreenStatus: 1 }]);
      await turn(100);
      return { messages, calls };
    });

    assert.deepEqual(run.result, {
      messages: [['VqMacLiveInterface', 'checkScreenCapturePremission']],
      calls: [],
    });
    assert.ok(!logLines(run.stdout).some(({ text }) => text.includes('have premission')));
  });

// Each row starts in a fresh process: [calls, messages, what the last call returns].
const BEFORE_INIT = [
  [[['startTovrixSession', '10.1.2.3', 8190, 'secret']], [], undefined],
  [[['setTransportModel', 3]], [], undefined],
  [[['setMirrorMode', 1]], [], 0],
  [[['stopTovrixSession']], [['VqMacLiveInterface', 'destroySession'], ['VqMacLiveInterface', 'enableLog:', 'NO']], 0],
  [[['requestFullscreen']], [['VqMacLiveInterface', 'setFullScreen:', 'YES']], 0],
  [[['exitFullscreen']], [['VqMacLiveInterface', 'setFullScreen:', 'NO']], 0],
  [[['selectImageQuality', -1]],
    [['VqMacLiveInterface', 'settingSessionConfig'], ['VqMacLiveSessionConfig', 'setSessionPresentType:', '-1']],
    undefined],
];

test('before initVqSdk only the operations that need no configer reach the frameworks',
  { skip: skipUnlessBuilt }, async (t) => {
    for (const [calls, messages, returned] of BEFORE_INIT) {
      await t.test(calls.map((call) => call[0]).join(', '), async () => {
        const run = await runMac(({ addon, params }) => {
          const frameworks = require('../frameworks/frameworks');
          const answers = params.calls.map(([name, ...args]) => addon[name](...args));
          const answer = answers[answers.length - 1];
          return { messages: frameworks.messages(), returned: answer === undefined ? 'undefined' : answer };
        }, { calls });
        assert.deepEqual(run.result, { messages, returned: returned === undefined ? 'undefined' : returned });
        assert.deepEqual(logLines(run.stdout), []);
      });
    }
  });

// [call, messages after initVqSdk, what it returns]
const SETTINGS = [
  ['stopTovrixSession', [['VqMacLiveInterface', 'destroySession'], ['VqMacLiveInterface', 'enableLog:', 'NO']], 0],
  ['requestFullscreen', [['VqMacLiveInterface', 'setFullScreen:', 'YES']], 0],
  ['exitFullscreen', [['VqMacLiveInterface', 'setFullScreen:', 'NO']], 0],
  ...[[3, '3'], [-1, '4294967295'], [2 ** 32 + 3, '3']].map(([mode, type]) =>
    [['setTransportModel', mode], [
      ['TovrixOCConfiger', 'setVideoTransferType:', type],
      ['TovrixOCConfiger', 'setAudioTransferType:', type]], undefined]),
  ...[0, 4, -7].map((mode) => [['setMirrorMode', mode], [
    ['VqMacLiveInterface', 'settingEncodeConfig'],
    ['VqMacLiveEncodeConfig', 'setBitRate:', '4000000']], 0]),
  ...[[1, '2', '0'], [2, '2', '1'], [3, '3', '0']].map(([mode, frameRate, playMode]) =>
    [['setMirrorMode', mode], [
      ['VqMacLiveInterface', 'settingEncodeConfig'],
      ['VqMacLiveEncodeConfig', 'setBitRate:', '4000000'],
      ['VqMacLiveInterface', 'settingEncodeConfig'],
      ['VqMacLiveEncodeConfig', 'setFrameRateType:', frameRate],
      ['TovrixOCConfiger', 'setSessionPlayMode:', playMode]], 0]),
  ...[[-1, '-1'], [2, '2']].map(([quality, type]) => [['selectImageQuality', quality], [
    ['VqMacLiveInterface', 'settingSessionConfig'],
    ['VqMacLiveSessionConfig', 'setSessionPresentType:', type]], undefined]),
];

test('session and media settings send their messages in order', { skip: skipUnlessBuilt }, async () => {
  const run = await runMac(({ addon, params }) => {
    const frameworks = require('../frameworks/frameworks');
    addon.initVqSdk(0, 'logs', () => {});
    return params.calls.map((call) => {
      const [name, ...args] = [].concat(call);
      frameworks.reset();
      const answer = addon[name](...args);
      return { messages: frameworks.messages(), returned: answer === undefined ? 'undefined' : answer };
    });
  }, { calls: SETTINGS.map(([call]) => call) });

  SETTINGS.forEach(([call, messages, returned], i) => {
    assert.deepEqual(run.result[i], { messages, returned: returned === undefined ? 'undefined' : returned },
      [].concat(call).join(' '));
  });
});

test('after stopTovrixSession a new session starts with the frameworks\' log still off',
  { skip: skipUnlessBuilt }, async () => {
    const run = await runMac(({ addon }) => {
      const frameworks = require('../frameworks/frameworks');
      addon.initVqSdk(0, 'logs', () => {});
      addon.stopTovrixSession();
      frameworks.reset();
      addon.startTovrixSession('10.1.2.4', 8190, 'secret', () => {}, () => {}, () => {});
      return frameworks.messages();
    });
    assert.deepEqual(run.result, startMessages('10.1.2.4', 8190, 'secret'));
  });
