'use strict';
// Folder paths of an exact length, for hosts and current directories deeper
// than fixed path buffers.

const path = require('path');

// Short enough for any file system's name limit, long enough to get deep in
// a few steps.
const NAME_LENGTH = 50;

// A folder path below `parent`, exactly `length` characters long, made of
// names of `letter`. Only the path: the folder is not made.
function folderOfLength(parent, length, letter = 'd') {
  if (length < parent.length + 2) throw new Error(`folderOfLength: no room below ${parent} for ${length}`);
  let folder = parent;
  while (folder.length < length) {
    const room = length - folder.length - 1;
    folder = path.join(folder, letter.repeat(room <= 2 * NAME_LENGTH ? room : NAME_LENGTH));
  }
  return folder;
}

module.exports = { folderOfLength };
