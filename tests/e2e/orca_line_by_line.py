#!/usr/bin/python3
"""Runs Debian's Orca as it is installed, with three changes for a test: its debug log is
written line by line instead of in blocks, so that each phrase can be read as soon as Orca
speaks it; it starts no speech server, since the log records every phrase and no one listens;
and it neither names its process "orca" nor looks for other processes of that name, so that
it neither stops nor is stopped by a screen reader that another test or person runs.

Usage: orca_line_by_line.py ORCA_ARGUMENTS...  (DISPLAY and the buses set up)."""

import builtins
import functools
import sys

ORCA = "/usr/bin/orca"

with open(ORCA, encoding="utf-8") as script:
    code = compile(script.read(), ORCA, "exec")
orca = {"__name__": "orca_under_test", "__file__": ORCA}
exec(code, orca)
from orca import speech  # noqa: E402

speech.init = lambda: None
orca["open"] = functools.partial(builtins.open, buffering=1)
orca["setProcessName"] = lambda name: None
orca["otherOrcas"] = lambda: []
sys.argv = [ORCA] + sys.argv[1:]
sys.exit(orca["main"]())
