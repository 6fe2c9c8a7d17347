#pragma once
// The limits a user or a service may set on the process (ulimit -n, ulimit -v). A limit too low
// to start in is said in one line at once, exit code 1, before Qt or GLib find it out in ways
// that abort or hang. Memory that runs out later, during a command, is the failure box: a reserve
// taken at start is given back when an allocation fails, so that the box itself can be shown.

// Checks the limits at start, raising a soft descriptor limit up to its hard one where it is
// too low, and takes the memory reserve. Ends the program with one line where it cannot start.
void CheckProcessLimits();

// Takes the memory reserve again after a failure that gave it back; does nothing while it is held.
void RenewMemoryReserve();
