#!/usr/bin/python3
"""Runs Orca as its own launcher starts it, the `orca` command, with its debug log on a terminal
of its own, and copies what that terminal receives to the log file as it comes. Python writes a
file that is a terminal line by line, so each phrase Orca speaks can be read as soon as Orca
has spoken it; a log that is a plain file Orca writes in blocks, which show only once a block is
full or Orca has ended.

Usage: orca_line_by_line.py LOG_FILE PID_FILE ORCA_ARGUMENTS...  (DISPLAY and the buses set up).
Writes Orca's process id to PID_FILE and ends with Orca's own exit status; on SIGTERM it asks
Orca to end, by force after three seconds, and ends once Orca has. Ended itself, Orca goes too."""

import ctypes
import os
import pty
import select
import signal
import subprocess
import sys
import termios


def end_with_us():
    """Orca is ended by force when this process ends, however it ends."""
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGKILL, 0, 0, 0)


def main():
    log_path, pid_path, arguments = sys.argv[1], sys.argv[2], sys.argv[3:]
    terminal, orca_side = pty.openpty()
    # Lines as Orca writes them: no carriage return added before each newline.
    attributes = termios.tcgetattr(orca_side)
    attributes[1] &= ~termios.OPOST
    termios.tcsetattr(orca_side, termios.TCSANOW, attributes)
    # Our end of Orca's side stays open while Orca runs: reading a terminal whose other side no
    # one holds open fails instead of waiting.
    orca = subprocess.Popen(["orca", "--debug-file=" + os.ttyname(orca_side)] + arguments,
                            stdin=subprocess.DEVNULL, preexec_fn=end_with_us)
    with open(pid_path, "w", encoding="ascii") as pid_file:
        pid_file.write(f"{orca.pid}\n")

    def end(signum, frame):
        orca.terminate()
        try:
            orca.wait(3)
        except subprocess.TimeoutExpired:
            orca.kill()
            orca.wait()

    signal.signal(signal.SIGTERM, end)
    with open(log_path, "wb", buffering=0) as log:
        while True:
            ready, _, _ = select.select([terminal], [], [], 0.1)
            if ready:
                log.write(os.read(terminal, 65536))
            elif orca.poll() is not None:
                break
    return orca.wait()


if __name__ == "__main__":
    sys.exit(main())
