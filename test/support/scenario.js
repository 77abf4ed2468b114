'use strict';
// runScenario(fn, options): runs fn in a fresh child node process, since the
// module keeps process-wide state, with a new temporary folder as its current
// directory and the chosen stand-in in place as the sender library. See
// scenario_child.js for the context that fn receives.

const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const standin = require('./standin');

const REPO = path.join(__dirname, '../..');
const CHILD = path.join(__dirname, 'scenario_child.js');
const TERMINAL_READER = path.join(__dirname, 'terminal_reader.py');

// The module builds that a scenario can load, from the repository's root.
const MODULES = {
  win: 'build/Release/tovrix_project_addon.node',
  mac: 'build/Release/tovrix_project_addon_mac.node',
};

// Where the module looks for the sender library, below the host's folder.
const SDK_FOLDER = path.join('VQSDK', 'windows', 'lib_32');
const LIBRARY_FILE = 'tovrix_sender_wrapper.dll';

// The file names of the hosts that take the current directory as the SDK's
// base instead of their own folder.
const SCRIPT_HOSTS = ['node', 'electron'];

// The node binary under another name, in `folder` (made with its parents).
// Returns the host's path.
function installHost(folder, name) {
  fs.mkdirSync(folder, { recursive: true });
  const host = path.join(folder, name);
  try {
    fs.linkSync(process.execPath, host);
  } catch {
    fs.copyFileSync(process.execPath, host);
    fs.chmodSync(host, 0o755);
  }
  return host;
}

// Buffers come back from the child as {type: 'Buffer', data: [...]}.
function reviveBuffers(key, value) {
  return value && value.type === 'Buffer' && Array.isArray(value.data) ? Buffer.from(value.data) : value;
}

// options:
//   module: 'win' (default) | 'mac' | null (no module: context.addon is null)
//   library: 'full' (default) | 'partial' | 'nocreate' | null (none in place)
//   params: JSON-serialisable value handed to fn as context.params
//   executable: a file name such as 'caster': run node under that name from
//     <tmp>/bin, with the library below <tmp>/bin instead of <tmp> (unless the
//     name is 'node' or 'electron', which take the current directory)
//   executableFolder: (tmp) => a folder below tmp to install the executable
//     in instead of <tmp>/bin, for hosts in deep folders
//   env: variables added to the child's environment
//   stdoutReader: a shell command that reads the child's standard output
//     through a real pipe, as in `node app.js | reader` (stdout is then what
//     the command wrote)
//   stdoutTerminal: standard output is a terminal instead, as a terminal
//     program gives one, whose reader starts reading after this many seconds,
//     or never (null); stdout is what it read (terminal_reader.py)
//   stopReader: with stdoutReader or stdoutTerminal, end the reader once the
//     child has ended, for a reader that never reads (default false: wait)
//   timeoutMs: the child is killed after this long (default 20000)
//   keepDir: keep the temporary folder (default false: it is removed)
// Resolves to {stdout, stderr, code, signal, timedOut, result, cwd, exitMs}:
// result is what fn returned (or resolved to) through JSON, Buffers revived;
// undefined when fn failed or returned nothing. cwd is the temporary folder.
// exitMs is how long the child took to end once it had sent its result (its
// exit handlers and the module's included), also behind a reader that still
// reads.
function runScenario(fn, options = {}) {
  const {
    module = 'win', library = 'full', params, executable, executableFolder = (tmp) => path.join(tmp, 'bin'),
    env, stdoutReader, stdoutTerminal, stopReader = false, timeoutMs = 20000, keepDir = false,
  } = options;
  const readerBetween = stdoutReader !== undefined || stdoutTerminal !== undefined;
  if (module !== null && !MODULES[module]) throw new Error(`runScenario: unknown module ${module}`);
  const cwd = fs.mkdtempSync(path.join(os.tmpdir(), 'tovrix-scenario-'));
  const host = executable ? installHost(executableFolder(cwd), executable) : process.execPath;
  const hostFolder = executable && !SCRIPT_HOSTS.includes(executable) ? path.dirname(host) : cwd;

  let libraryFile = null;
  if (library !== null) {
    const folder = path.join(hostFolder, SDK_FOLDER);
    fs.mkdirSync(folder, { recursive: true });
    libraryFile = path.join(folder, LIBRARY_FILE);
    fs.copyFileSync(standin.libraryPath(library), libraryFile);
  }

  const payload = {
    source: fn.toString(),
    params,
    modulePath: module === null ? null : path.join(REPO, MODULES[module]),
    libraryFile,
  };
  const childEnv = { ...process.env, ...env };
  delete childEnv.NODE_TEST_CONTEXT;  // the child is no test runner's child

  const childArgs = [CHILD, JSON.stringify(payload)];
  // "$0" "$@" is the child: the host, its script and the payload. Only the
  // child keeps the result's descriptor, so that it ends when the child does.
  let [command, args] = [host, childArgs];
  if (stdoutReader !== undefined) {
    [command, args] = ['sh', ['-c', `"$0" "$@" | { exec 3>&-; ${stdoutReader}; } & exec 3>&-; wait`, host, ...childArgs]];
  } else if (stdoutTerminal !== undefined) {
    [command, args] = ['python3', [TERMINAL_READER, String(stdoutTerminal ?? 'never'), host, ...childArgs]];
  }

  return new Promise((resolve, reject) => {
    const child = spawn(command, args, {
      cwd, env: childEnv, stdio: ['ignore', 'pipe', 'pipe', 'pipe'], detached: readerBetween,
    });
    const output = { stdout: [], stderr: [], result: [] };
    child.stdout.on('data', (chunk) => output.stdout.push(chunk));
    child.stderr.on('data', (chunk) => output.stderr.push(chunk));
    let resultAt;
    let endedAt;
    child.stdio[3].on('data', (chunk) => {
      resultAt ??= Date.now();
      output.result.push(chunk);
    });
    const killAll = () => {
      if (readerBetween) process.kill(-child.pid, 'SIGKILL');  // the child and its reader
      else child.kill('SIGKILL');
    };
    child.stdio[3].on('end', () => {
      endedAt = Date.now();
      if (stopReader) killAll();
    });
    let timedOut = false;
    const timer = setTimeout(() => {
      timedOut = true;
      killAll();
    }, timeoutMs);
    child.on('error', (error) => {
      clearTimeout(timer);
      reject(error);
    });
    child.on('close', (code, signal) => {
      clearTimeout(timer);
      const resultText = Buffer.concat(output.result).toString('utf8');
      let result;
      try {
        result = resultText ? JSON.parse(resultText, reviveBuffers).result : undefined;
      } catch {
        result = undefined;
      }
      if (!keepDir) fs.rmSync(cwd, { recursive: true, force: true });
      resolve({
        stdout: Buffer.concat(output.stdout).toString('utf8'),
        stderr: Buffer.concat(output.stderr).toString('utf8'),
        code,
        signal,
        timedOut,
        result,
        cwd,
        exitMs: resultAt !== undefined && endedAt !== undefined ? endedAt - resultAt : undefined,
      });
    });
  });
}

module.exports = { runScenario, MODULES, SDK_FOLDER, LIBRARY_FILE };
