#pragma once
// The limits a user or a service may set on the process (ulimit -n, ulimit -v). A limit too low
// to start in is said in one line at once, exit code 1, before Qt or GLib find it out in ways
// that abort or hang.

// Checks the limits at start, raising a soft descriptor limit up to its hard one where it is
// too low. Ends the program with one line where it cannot start.
void CheckProcessLimits();
