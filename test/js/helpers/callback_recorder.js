'use strict';
// Runs inside scenarios (fn requires it as '../js/helpers/callback_recorder',
// relative to the harness's child): script functions that log every call the
// module makes of them, in order, and the arming of all event records at once.

// The event records, by the names under which their calls are logged.
const RECORDS = ['reverse', 'end', 'status', 'fullscreen', 'lock'];

function recorder() {
  const calls = [];
  // Each call is logged as [name, ...arguments], so a call with other than
  // one argument shows.
  const on = (name) => (...args) => {
    calls.push([name, ...args]);
  };
  return {
    calls,
    on,
    // One logging function per record, named after it with `suffix`.
    functions: (suffix = '') => Object.fromEntries(RECORDS.map((record) => [record, on(record + suffix)])),
    // The first arguments of the calls logged under `name`.
    of: (name) => calls.filter((call) => call[0] === name).map((call) => call[1]),
  };
}

// Arms every record with the values of `fns` (keyed as RECORDS): initVqSdk's
// reverse-notify function, startTovrixSession's session-end, status and
// full-screen functions (its login then posts a status) and the screen-lock
// function.
function armAll(addon, fns) {
  addon.initVqSdk(0, 'logs', fns.reverse);
  addon.startTovrixSession('10.0.0.2', 8190, 'secret', fns.end, fns.status, fns.fullscreen);
  addon.startListenScreenLockEvent(fns.lock);
}

module.exports = { RECORDS, recorder, armAll };
