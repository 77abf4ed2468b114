'use strict';
// Runs inside scenarios (fn requires it as '../js/helpers/one_event'): for
// each build, how a scenario arms one event record and has the build's
// stand-in fire that event, so that one scenario serves both builds.

const EVENTS = {
  // The screen-lock flag, fired by the stand-in sender library.
  win: {
    controls: () => require('../../support/standin'),
    arm(addon, onEvent) {
      addon.initVqSdk(0, 'logs', () => {});
      addon.startListenScreenLockEvent(onEvent);
    },
    fire: (standin) => standin.fireScreenLock([1]),
    delivered: true,
  },
  // A connection status that reaches the status callback as 0, fired by the
  // stand-in frameworks on a thread of their own.
  mac: {
    controls: () => require('../../frameworks/frameworks'),
    arm(addon, onEvent) {
      addon.initVqSdk(0, 'logs', () => {});
      addon.startTovrixSession('10.1.2.3', 8190, 'secret', () => {}, onEvent, () => {});
    },
    fire: (frameworks) => frameworks.fire([{ connectStatus: 3 }]),
    delivered: 0,
  },
};

module.exports = { EVENTS };
