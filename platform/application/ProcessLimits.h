#pragma once
// The limits a user or a service may set on the process (ulimit -n, ulimit -v). A limit too low
// to start in is said in one line at once, exit code 1, before Qt or GLib find it out in ways
// that abort or hang. Memory that runs out later, during a command, is the failure box: a reserve
// taken at start is given back when an allocation fails, so that the box itself can be shown.

// Checks the limits at start, raising a soft descriptor limit up to its hard one where it is
// too low, and takes the memory reserve. Ends the program with one line where it cannot start.
void CheckProcessLimits();

// Descriptors are held in reserve the same way: a command that fails for want of one shows its
// failure box, whose window needs descriptors of its own (Qt's shared-memory image of it).
// Gives both reserves back, before the failure box is shown.
void GiveBackReserves();
// Takes both reserves again, after the box; what cannot be had now is tried the next time.
void RenewReserves();
