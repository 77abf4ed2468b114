'use strict';
// Runs inside scenarios (as '../js/helpers/icon_gate'): holds the icon writer
// on a pipe, so that the lists reported meanwhile queue up behind it. The
// pipe stands where the writer writes the icon of window 0 of the folder
// before the file takes it.

const fs = require('fs');
const { execFileSync } = require('child_process');

const GATE_BYTES = 300000;  // more than a pipe holds

// Reports a list of window 0 alone into `folder`, the icon folder in effect,
// and returns a function that reads its icon from the pipe, which lets the
// writer go on.
function holdIconWriter(standin, folder) {
  const pipe = `${folder}0.png.tmp`;
  execFileSync('mkfifo', [pipe]);
  // Open before the writer opens it, so that its open does not wait.
  const gate = fs.openSync(pipe, fs.constants.O_RDONLY | fs.constants.O_NONBLOCK);
  standin.fireWindowLists([[{ id: 0, icon: GATE_BYTES }]]);
  return () => {
    const chunk = Buffer.alloc(65536);
    for (let read = 0; read < GATE_BYTES;) {
      try {
        read += fs.readSync(gate, chunk);
      } catch (error) {
        if (error.code !== 'EAGAIN') throw error;
      }
    }
    fs.closeSync(gate);
  };
}

module.exports = { holdIconWriter };
