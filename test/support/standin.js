'use strict';
// Script-side control of the stand-in sender library (test/sender_standin/).
// attach() loads the stand-in file that the module under test loads (or will
// load) in this process, so both share its state; the other functions
// configure its answers, read its call log and make it call the module's
// callbacks. Texts may be given as strings (UTF-8) or Buffers.

const path = require('path');

const BUILD = path.join(__dirname, '..', 'build', 'Release');
const LIBRARY_EXTENSION = { win32: '.dll', darwin: '.dylib' }[process.platform] || '.so';
const VARIANTS = ['full', 'partial', 'nocreate'];

// The entries of the module's callback table that carry one value.
const SESSION_STATUS = 0;
const SESSION_END = 1;
const FULLSCREEN = 2;
const SCREEN_LOCK = 3;

let control = null;

function bound() {
  if (!control) throw new Error('standin: attach(path) first');
  return control;
}

// The built stand-in of a variant: 'full', 'partial' or 'nocreate'.
function libraryPath(variant) {
  if (!VARIANTS.includes(variant)) throw new Error(`standin: unknown variant ${variant}`);
  return path.join(BUILD, `sender_standin_${variant}${LIBRARY_EXTENSION}`);
}

function attach(file) {
  const addon = require(path.join(BUILD, 'standin_control.node'));
  addon.attach(file);
  control = addon;
}

function toBytes(text) {
  return Buffer.isBuffer(text) ? text : Buffer.from(String(text), 'utf8');
}

function toOptionalBytes(text) {
  return text === null || text === undefined ? null : toBytes(text);
}

// `length` bytes that tell their offset and window apart: byte i is
// (seed + i + (i >> 8)) & 0xff.
function iconPattern(seed, length) {
  const bytes = Buffer.alloc(length);
  for (let i = 0; i < length; i++) bytes[i] = (seed + i + (i >>> 8)) & 0xff;
  return bytes;
}

// A window: {id, title, icon, iconSize, iconSeed}. title: string or Buffer
// (at most 128 bytes are used; no NUL is added, the record is zero-filled).
// icon: a Buffer, or a number n for n bytes of iconPattern(iconSeed ?? id, n).
// iconSize: the size field as reported, by default the icon's length.
function toWindow(window) {
  const id = window.id | 0;
  const icon = typeof window.icon === 'number'
    ? iconPattern(window.iconSeed ?? id, window.icon)
    : (window.icon ?? Buffer.alloc(0));
  return { id, title: toBytes(window.title ?? ''), icon, iconSize: window.iconSize ?? icon.length };
}

function reset() {
  bound().reset();
}

// The answer of an int- or byte-returning entry point; for the create call
// the handle, for TovrixGetWindowList the window count.
function setResult(name, value) {
  if (!bound().setResult(name, Number(value))) throw new Error(`standin: unknown entry point ${name}`);
}

// The bytes that TovrixMicphoneName writes: a Buffer exactly, a string with a
// NUL after it.
function setMicName(name) {
  bound().setMicName(Buffer.isBuffer(name) ? name : Buffer.from(`${name}\0`, 'utf8'));
}

// Stops or resumes recording calls (reset resumes it): for benchmarks.
function setRecording(on) {
  bound().setRecording(on);
}

function setDriverVersion(text) {
  bound().setDriverVersion(toOptionalBytes(text));
}

// The windows of TovrixGetWindowList and TovrixasyncWindowList and the count
// that both report (by default the number of windows).
function setWindows(windows, reportedCount = windows.length) {
  bound().setWindows(windows.map(toWindow), reportedCount);
}

// The call log: [{name, args}], optionally only the calls of one entry point.
// Args are numbers, booleans (whether a pointer was non-null), null (a null
// pointer) or Buffers (texts without their NUL, the probe record's 82 bytes).
function calls(name) {
  const log = JSON.parse(bound().callsJson(), (key, value) =>
    value && typeof value.bytes === 'string' ? Buffer.from(value.bytes, 'hex') : value);
  return name === undefined ? log : log.filter((call) => call.name === name);
}

// Each fire function delivers its burst in order on one new thread of the
// stand-in and returns once all of it has been delivered: true, or false when
// the module handed no callback table (or a null entry) to the create call.
function fireValues(entry, values) {
  return bound().fireValues(entry, values.map(Number));
}

const fireSessionStatus = (statuses) => fireValues(SESSION_STATUS, statuses);
const fireSessionEnd = (codes) => fireValues(SESSION_END, codes);
const fireFullscreen = (flags) => fireValues(FULLSCREEN, flags);
const fireScreenLock = (flags) => fireValues(SCREEN_LOCK, flags);

// Requests: {receiverIp1, receiverIp2, targetName, targetPinCode} or an array
// of the four; null or a missing text is passed as a null pointer.
function fireReverse(requests) {
  return bound().fireReverse(requests.map((request) => {
    const texts = Array.isArray(request)
      ? request
      : [request.receiverIp1, request.receiverIp2, request.targetName, request.targetPinCode];
    return [0, 1, 2, 3].map((i) => toOptionalBytes(texts[i]));
  }));
}

// Lists: {windows, count} (count by default the number of windows) or an
// array of windows. Each call gets at least min(count, 50) records.
function fireWindowLists(lists) {
  return bound().fireWindowLists(lists.map((list) => {
    const windows = Array.isArray(list) ? list : list.windows;
    return { windows: windows.map(toWindow), count: list.count ?? windows.length };
  }));
}

// For the stand-in's own tests: entry points called directly, and recorder
// callback tables in place of the module's.
const testing = {
  // call(name, args, returns): see callEntry in standin_control.cc.
  call: (name, args = [], returns = 'int') => bound().callEntry(name, args, returns),
  hasEntry: (name) => bound().hasEntry(name),
  // What the recorder tables received since the last take or reset:
  // [{callback, mainThread, value | count and records | texts}].
  takeRecorded: () => bound().takeRecorded(),
  senderTable: { table: 'sender' },
  reverseTable: { table: 'reverse' },
};

module.exports = {
  VARIANTS,
  libraryPath,
  attach,
  reset,
  setRecording,
  setResult,
  setMicName,
  setDriverVersion,
  setWindows,
  calls,
  iconPattern,
  fireSessionStatus,
  fireSessionEnd,
  fireFullscreen,
  fireScreenLock,
  fireReverse,
  fireWindowLists,
  testing,
};
