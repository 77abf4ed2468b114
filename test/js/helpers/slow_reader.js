'use strict';
// runBehindReader(fn, options): runs fn as a scenario (the child of
// test/support/scenario.js, with the same context) whose standard output is a
// real pipe, as in `node app.js | consumer`, or a terminal, whose reader
// starts reading only after a pause, or never does. Unless fn first calls
// writeThroughNode(), which leaves the pipe non-blocking as any host that has
// written to its stdout has it, the pipe is blocking, as a host that never
// touched it has it; node keeps a terminal blocking.

const fs = require('fs');
const { runScenario } = require('../../support/scenario');

// In the child: writes the line "script" through process.stdout, after which
// node has left descriptor 1 non-blocking.
function writeThroughNode() {
  process.stdout.write('script\n');
}

// In the child: whether descriptor 1 is non-blocking (Linux shows a
// descriptor's status flags, in octal, in /proc).
function isNonBlocking() {
  const flags = /^flags:\s*([0-7]+)$/m.exec(fs.readFileSync('/proc/self/fdinfo/1', 'utf8'));
  return flags !== null && (parseInt(flags[1], 8) & fs.constants.O_NONBLOCK) !== 0;
}

// options:
//   module: 'win' (default) | 'mac'
//   params: JSON-serialisable value handed to fn as context.params
//   pauseSeconds: how long the reader waits before it reads (default 1);
//     null for a reader that never reads, which is ended with the child
//   terminal: standard output is a terminal instead of a pipe (default false)
//   timeoutMs: the pipeline is killed after this long (default 30000)
// The Windows module finds the full stand-in sender library in place.
// Resolves to runScenario's run with `finished` added: stdout as the reader
// saw it, without the carriage returns that a terminal puts before line
// feeds; finished tells whether fn ran to its end, result is what it
// returned, exitMs how long the child took to end after that.
async function runBehindReader(fn, options = {}) {
  const { module = 'win', params, pauseSeconds = 1, terminal = false, timeoutMs = 30000 } = options;
  const never = pauseSeconds === null;
  const reader = terminal
    ? { stdoutTerminal: pauseSeconds }
    : { stdoutReader: never ? 'exec sleep 600' : `sleep ${pauseSeconds}; cat` };
  const run = await runScenario(fn, {
    module, params, timeoutMs, ...reader,
    library: module === 'win' ? 'full' : null,
    stopReader: never,
  });
  const stdout = terminal ? run.stdout.replace(/\r\n/g, '\n') : run.stdout;
  // The child writes its result only once fn has run to its end.
  return { ...run, stdout, finished: run.result !== undefined };
}

module.exports = { runBehindReader, writeThroughNode, isNonBlocking };
