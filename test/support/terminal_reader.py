"""Runs a command whose standard output is a terminal, as a terminal program
or an ssh session gives one, and is also its reader: it copies what the
command writes there to its own standard output, starting after a pause, or
never.

usage: terminal_reader.py PAUSE_SECONDS|never COMMAND [ARGUMENT...]

The terminal has the settings that terminals start with: it puts a carriage
return before each line feed, and keeps flow control. The command
inherits standard input, standard error and descriptor 3; this process keeps
none of descriptor 3, so that it closes when the command ends. It exits with
the command's status once the command has ended and its output is copied.
"""

import os
import subprocess
import sys
import time

pause = sys.argv[1]
reading_end, terminal = os.openpty()
command = subprocess.Popen(sys.argv[2:], stdout=terminal, pass_fds=(3,))
os.close(terminal)
os.close(3)

# A reader that never reads is ended by whoever started it.
time.sleep(3600 if pause == "never" else float(pause))
while True:
    try:
        chunk = os.read(reading_end, 65536)
    except OSError:  # EIO: every holder of the terminal has closed it
        break
    if not chunk:
        break
    while chunk:
        chunk = chunk[os.write(1, chunk):]
sys.exit(command.wait())
