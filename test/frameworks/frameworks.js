'use strict';
// Script-side control of the stand-in casting frameworks, for scenarios that
// load the macOS module: what the module sent to the frameworks, the
// screen-capture permission, delegate events and the script thread's
// run-loop passes. Load it after the module, in the same process.

const path = require('path');

const control = require(path.join(__dirname, 'build/Release/frameworks_control.node'));

const lines = (text) => (text === '' ? [] : text.split('\n'));

// Each message as [receiver, selector, ...arguments]. Objects read
// "Class@address"; without {addresses: true} only the class is kept.
function messages({ addresses = false } = {}) {
  return lines(control.messages()).map((line) =>
    line.split('\t').map((field) => (addresses ? field : field.replace(/@0x[0-9a-f]+$/, ''))));
}

// Each pass as {at, onScriptThread, mode, limitAheadMs}; `at` is on the clock
// of process.hrtime, in milliseconds.
function runLoopPasses() {
  return lines(control.runLoopPasses()).map((line) => {
    const [at, onScriptThread, mode, limitAheadMs] = line.split('\t');
    return { at: Number(at), onScriptThread: onScriptThread === '1', mode, limitAheadMs: Number(limitAheadMs) };
  });
}

function queue(event) {
  if ('connectStatus' in event) control.queueConnectStatus(event.connectStatus);
  else if ('fullScreenStatus' in event) control.queueFullScreenStatus(event.fullScreenStatus);
  else control.queueReverseRequest(...event.reverseRequest);
}

// Calls the registered delegates with `events`, in order: each is
// {connectStatus: n}, {fullScreenStatus: n} or {reverseRequest: [ip1, ip2,
// name, pin]}, null for nil. via 'thread': on a thread of the frameworks'
// own, all made before this returns. via 'timer': from one timer on this
// thread's run loop, due after delayMs, so that only a run-loop pass fires it.
function fire(events, { via = 'thread', delayMs = 0 } = {}) {
  events.forEach(queue);
  if (via === 'thread') control.fireOnThread();
  else if (via === 'timer') control.fireByTimer(delayMs);
  else throw new Error(`fire: unknown way ${via}`);
}

module.exports = {
  reset: control.reset,
  setScreenCapturePermission: control.setScreenCapturePermission,
  messages,
  fire,
  watchRunLoopPasses: control.watchRunLoopPasses,
  runLoopPasses,
  nowMs: () => Number(process.hrtime.bigint()) / 1e6,
};
