'use strict';
// Window lists with large icons, each list's and window's of a size of its
// own, so that a file read while they are written tells whether it holds one
// of them whole. Used by tests and inside scenarios (as '../js/helpers/large_icons').

const { iconPattern } = require('../../support/standin');

const ICON_FIELD = 307200;
// Room for this many windows per list between the sizes of two lists.
const SIZE_STEP = 1000;

// `count` lists of the windows `ids`: list n gives window id an icon of
// ICON_FIELD - SIZE_STEP * n - id bytes of the pattern seeded n.
function largeIconLists(count, ids) {
  return Array.from({ length: count }, (_, list) =>
    ids.map((id) => ({ id, icon: ICON_FIELD - SIZE_STEP * list - id, iconSeed: list })));
}

// Each seed's pattern over the whole field, of which every icon of its list
// is the start.
const patterns = new Map();
function patternOf(seed) {
  if (!patterns.has(seed)) patterns.set(seed, iconPattern(seed, ICON_FIELD));
  return patterns.get(seed);
}

// The list of largeIconLists whose icon for window `id` `content` is, whole;
// -1 when it is none of them.
function listOfIcon(id, content) {
  const list = (ICON_FIELD - id - content.length) / SIZE_STEP;
  if (!Number.isInteger(list) || list < 0) return -1;
  return content.equals(patternOf(list).subarray(0, content.length)) ? list : -1;
}

module.exports = { largeIconLists, listOfIcon };
