#pragma once
// What assistive technology is told, through Qt's accessibility framework. The form decides
// focus, keys and the mouse by its own rules and its Qt peers take no input; so their
// accessible objects answer from our controls' data instead of the widgets': a form's window is
// a frame named by its caption, holding its windowed controls in stacking order, wherever their
// widgets hang (beyond a few hundred, in unnamed fillers of up to a thousand each, so that a
// screen reader going through the window's children need not ask of thousands); a push button
// (so every tile) is a push button named by its caption, focusable while it can take the focus,
// focused exactly while its form has it focused, and its press action clicks it as a click by
// mouse or key does, through the failure boundary. A message box, the failure display's, is an
// alert. The pictures, drawn on the form's surface, say nothing.

#include <functional>
#include <string>

class TWinControl;

// Installs all of it at start-up: Qt's accessible objects for our peers, the program named by
// its title, and a listener for every move of a form's focus, so that the focused control is the
// focused accessible object and each move a focus event.
//
// Qt's own events for a windowed control's peer shown, hidden or renamed reach assistive
// technology only while the control holds the focus: a screen reader questions the object of
// every event over the bus, and thousands of tiles dealt or loaded at once would keep it busy
// for minutes. It reads a control as the focus comes to it. Every other event goes on as Qt
// sends it, to the handler that was in place when this was called, else to Qt's bridge.
//
// Called again, it installs Qt's accessible objects no second time and takes the title given.
// Its handler of Qt's events stays where it is while it is the one in place; where another
// handler, or none, was installed since, it goes in front of that one as it did the first time.
void InstallAccessibility(const std::string& programTitle);

// What the program says of a windowed control beyond its name, such as where it stands; asked
// only when assistive technology asks, so that it costs nothing otherwise. One for the whole
// program; empty for none. The text is in Windows-1252, as every text of ours is.
using AccessibleDescriber = std::function<std::string(const TWinControl& control)>;
void SetAccessibleDescriber(AccessibleDescriber describer);

// Runs the change; when assistive technology listens and the control's description came out
// different, tells it so, so that what it would read out stays current. Without a listener it
// is the change alone.
void ChangeDescribed(TWinControl& control, const std::function<void()>& change);

// Has assistive technology say the text at once, whatever holds the focus: as an announcement
// of the control's window where Qt has them (6.8 on), else as a notification that appears in the
// window. Without a listener it does nothing.
void Announce(TWinControl& within, const std::string& text);

// Runs the change and has assistive technology say the control's description as it then is, at
// once and once, as Announce does. Where the description came out different, a reader learns
// that too, so that it reads the new one when it next reads the control, in a way that no reader
// says: Orca 48 and 51 say a changed description of the focused control, beside the
// announcement. Without a listener it is the change alone.
void ChangeAnnounced(TWinControl& control, const std::function<void()>& change);
