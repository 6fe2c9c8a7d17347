#pragma once
// Qt tells assistive technology of each of our windowed controls' peers as it is shown, hidden
// or given its caption. A screen reader asks back of every event's object, a dozen questions
// over the bus, so a "Laden" of thousands of tiles kept it and the program busy for minutes,
// and the moves after it waited behind. Of a control that does not hold the focus those events
// say nothing to hear: it is read when the focus comes to it, from what it is then. So they are
// kept from the reader; those of the focused control, of the form and of all else go on as Qt
// sends them. So are those of the layers that the peers stand in, one for every few hundred
// tiles: a layer is no child of the window that a reader sees, and has nothing to say, but the
// reader would ask about each one all the same.

//
// Ahead of a message box's alert it hands on the box's deactivation (MessageBoxAccessible.h).

// Puts the filter in front of whatever handles Qt's accessibility events now: Qt's own way to
// the platform's bridge, or another handler, to which it hands on every event it does not keep.
// Where the filter is in front already, nothing changes.
void InstallQuietShowHideFilter();
