'use strict';
// What the benchmarks share: their native helpers, a measurement run in a
// fresh process beside the stand-in sender library (the tests' harness), and
// the figures they print.

const path = require('path');
const { runScenario } = require('../test/support/scenario');

// bench/binding.gyp builds them: node-gyp rebuild --directory bench
const helper = (name) => path.join(__dirname, 'build', 'Release', `${name}.node`);

// Where the harness puts the stand-in, below the child's current directory.
const LIBRARY = 'VQSDK/windows/lib_32/tovrix_sender_wrapper.dll';

// Runs measure({addon, standin, cwd, turn, until, params, library}) in a
// fresh process with the Windows module over the full stand-in, and resolves
// to what it returns. The module's trace lines go to /dev/null, so that
// writing them costs what it costs an application that discards them.
async function measureIsolated(measure, params) {
  const run = await runScenario(async (context) => {
    const fs = require('fs');
    fs.closeSync(1);
    if (fs.openSync('/dev/null', 'w') !== 1) throw new Error('stdout not redirected');
    const measureIn = new Function('require', `return (${context.params.measure})`)(require);
    return measureIn({ ...context, params: context.params.params,
      library: `${context.cwd}/${context.params.library}` });
  }, { params: { measure: measure.toString(), params, library: LIBRARY }, timeoutMs: 600000 });
  if (run.code !== 0 || run.timedOut) {
    throw new Error(`the measurement failed (code ${run.code}, signal ${run.signal})\n${run.stderr}`);
  }
  return run.result;
}

function percentile(values, fraction) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(fraction * sorted.length))];
}

const median = (values) => percentile(values, 0.5);

// Rows of cells as aligned columns.
function printTable(rows) {
  const widths = rows[0].map((_, column) => Math.max(...rows.map((row) => (row[column] ?? '').length)));
  for (const row of rows) {
    console.log(row.map((cell, column) => (cell ?? '').padEnd(widths[column])).join('  ').trimEnd());
  }
}

module.exports = { helper, measureIsolated, percentile, median, printTable };
