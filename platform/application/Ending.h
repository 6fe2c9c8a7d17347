#pragma once
// Every way the program ends, and every handler installed for them. An end goes through the
// message loop, as a close does, with exit code 0; or ends the process at once with one line
// on stderr, "<program>: <why>", and exit code 1 (EndWithLine). The rows below that take
// another way say so.
//
//   cause                                    what the user sees                           exit
//   Ende, the close box, Alt+F4              the window goes; nothing is saved               0
//   SIGTERM, SIGINT, SIGHUP                  as a close, once the handler running has        0
//                                            returned: a save under way is finished, long
//                                            work stops as if cancelled; SIGHUP stays
//                                            ignored under nohup
//   the same, before the message loop runs   nothing; the loop acts on it once it runs,      0
//                                            the font deadline at once (EndQuietly)
//   no display that Qt can reach             "keine grafische Anzeige gefunden (...)"        1
//   a display of fewer than 15 bits a pixel  "die grafische Anzeige hat N Bit Farbtiefe..."  1
//   the display lost: Qt's words, a broken   "die Verbindung zur grafischen Anzeige ist      1
//   connection, Xlib's I/O error, a crash    abgebrochen."; heard on another thread, once
//   while its socket no longer answers       the main thread is back in its loop (a save
//                                            is finished first), or after 120 s
//   ulimit -n or ulimit -v too low to start  "zu wenige offene Dateien erlaubt (...)",       1
//                                            "zu wenig Adressraum erlaubt (...)"
//   fonts that do not come within 8 s        "die Schriftkonfiguration (...) antwortet       1
//                                            nicht; ..."
//   a screen too small for the window at 1   "der Bildschirm ist zu klein (W × H Pixel);     1
//                                            das Programm braucht mindestens W × H Pixel."
//   a scale too large for the screen         nothing: it starts again, once, at the scale    -
//                                            that fits (ScaleRestart.h)
//   a failure while the forms are built      the "Anwendungsfehler" box; main returns 1      1
//   memory run out where nothing catches it  "zu wenig Arbeitsspeicher, das Programm kann    1
//                                            nicht weiterlaufen."
//   any other failure that nothing catches   std::abort                                SIGABRT
//   a crash with the display still there     the handler before ours takes it      the signal
//   SIGPIPE (stderr a closed pipe, say)      nothing: ignored, the write fails instead       -
//   SIGXFSZ (ulimit -f)                      nothing: ignored, the save fails with its box   -
//
// A failed command is no end: its failure box is shown and the program goes on.

#include <string>

// Installs every handler of the table, once, at the very start, before any connection is made
// or any file written: SIGTERM, SIGINT and SIGHUP noted for the message loop; SIGPIPE and
// SIGXFSZ ignored; SIGSEGV and SIGBUS asked whether the display went; Xlib's I/O error handler
// where Qt may take X11; std::terminate. The last line begins with programName. A second call
// does nothing.
void InstallEndings(const std::string& programName);

// The message loop acts on what the handlers noted and on what other threads ask, once the Qt
// application exists. A second call does nothing.
void HearEndingsInMessageLoop();

// Whether a signal to end has come: start-up asks while it waits for what runs before the loop.
bool TerminationSignalNoted();

// From any thread: asks the main thread's message loop to run the given ending, which must not
// return. Async-signal-safe.
void AskMainThreadToEnd(void (*ending)());

// Whether the calling thread is the program's main thread. Async-signal-safe.
bool OnMainThread();

// Prints the line, once in the whole process, and ends with exit code 1 at once: no static
// object is destroyed, no handler runs. However many threads find a reason at once, one line
// is printed. Async-signal-safe.
[[noreturn]] void EndWithLine(const char* says);

// Ends with exit code 0 at once, printing nothing, unless another thread is printing its last
// line, which it then finishes. For a signal that comes before anything could be saved.
[[noreturn]] void EndQuietly();

// The display is lost: from any thread, at any moment. On the main thread the line at once;
// on another the main thread is asked to end, from its loop, and this thread waits for it.
[[noreturn]] void EndForLostDisplay();
