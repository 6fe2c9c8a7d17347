#pragma once
// What assistive technology is told, through Qt's accessibility framework. The form decides
// focus, keys and the mouse by its own rules and its Qt peers take no input; so their
// accessible objects answer from our controls' data instead of the widgets': a form's window is
// a frame named by its caption, holding its windowed controls in stacking order, wherever their
// widgets hang; a push button (so every tile) is a push button named by its caption, focusable
// while it can take the focus, focused exactly while its form has it focused, and its press
// action clicks it as a click by mouse or key does, through the failure boundary. A message
// box, the failure display's, is an alert. The pictures, drawn on the form's surface, say nothing.

// Installs all of it, once, at start-up: Qt's accessible objects for our peers, and a listener
// for every move of a form's focus, so that the focused control is the focused accessible
// object and each move a focus event. Doing it again does nothing.
void InstallAccessibility();
