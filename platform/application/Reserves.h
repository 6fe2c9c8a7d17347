#pragma once
// What is held back at start so that the failure box can still be shown when a command fails
// for want of it: address space (a mapping of no pages, PROT_NONE: under ulimit -v it is room
// the box's allocations can take once it is given back; it holds no memory) and descriptors
// (the box's window needs some of its own, Qt's shared-memory image of it).

// Takes both reserves, and has an allocation that fails give back the address space first.
void TakeReserves();

// Gives both reserves back, before the failure box is shown. Never throws.
void GiveBackReserves();
// Takes both reserves again, after the box; what cannot be had now is tried the next time.
void RenewReserves();
