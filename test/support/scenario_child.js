'use strict';
// The child process of runScenario (scenario.js). argv[2] is the payload:
// {source, params, modulePath, libraryFile}. fn is called with the context
// {addon, standin, params, cwd, turn(ms), until(predicate, ms)}. It runs
// without its closure, with require (resolving from this folder); what it
// returns (or resolves to) goes as JSON to file descriptor 3, so that stdout
// holds only what the module writes. The child then exits, since the
// module's async handles keep the loop alive.

const fs = require('fs');

const payload = JSON.parse(process.argv[2]);

// The context's stand-in controls, each made from the payload before the
// module is loaded, so that fn can configure them before it calls anything.
// A further stand-in (the macOS frameworks', say) is one more entry here and
// one more field of the payload that runScenario prepares.
const standInFields = {
  standin: ({ libraryFile }) => {
    if (!libraryFile) return null;
    const standin = require('./standin');
    standin.attach(libraryFile);
    return standin;
  },
};

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Waits with a timer, so that the loop turns and async deliveries run.
const turn = (ms = 20) => sleep(ms);

// Resolves to the first truthy value of predicate(), polled every 5 ms;
// rejects after `ms`.
async function until(predicate, ms = 5000) {
  const deadline = Date.now() + ms;
  for (;;) {
    const value = await predicate();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`until: not met within ${ms} ms`);
    await sleep(5);
  }
}

function writeAll(fd, text) {
  const bytes = Buffer.from(text, 'utf8');
  for (let offset = 0; offset < bytes.length;) {
    try {
      offset += fs.writeSync(fd, bytes, offset);
    } catch (error) {
      if (error.code !== 'EAGAIN') throw error;
    }
  }
}

function fail(error) {
  writeAll(2, `${error && error.stack ? error.stack : error}\n`);
  process.exit(1);
}

process.on('uncaughtException', fail);
process.on('unhandledRejection', fail);

async function main() {
  const context = { params: payload.params, cwd: process.cwd(), turn, until };
  for (const [field, make] of Object.entries(standInFields)) context[field] = make(payload);
  context.addon = payload.modulePath ? require(payload.modulePath) : null;
  // The scenario is a function's source, made here without its closure;
  // it may call require, which resolves from this folder.
  const fn = new Function('require', `return (${payload.source});`)(require);
  const result = await fn(context);
  writeAll(3, JSON.stringify({ result }));
  process.exit(0);
}

main().catch(fail);
