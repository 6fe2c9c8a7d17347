#pragma once
// The session or the system asking the program to end (SIGTERM at logout or shutdown, SIGINT
// from a terminal, SIGHUP when the terminal goes): it ends as a close of its main form does,
// saving nothing, with exit code 0. The signal handler only notes the signal; the message loop
// acts on it once the handler running then has returned, so a save under way is finished and a
// file is never left half-written, locked or hidden beside the save. Long work that handles
// events meanwhile stops as if cancelled (see TProgressBox).
// The same note carries the end that another thread asks of the main thread (the display lost,
// heard on Qt's event thread): there is one way out of the message loop for every end.

// Installs the handlers, before any connection is made: a signal that comes while the program
// starts waits for the message loop. SIGPIPE is ignored from then on, so that a closed stderr
// turns a last line into a failed write, not into the end. Safe to call before main and again.
void NoteTerminationSignals();

// Lets the message loop act on what was noted; the Qt application must exist. Once is enough.
void EndOnTerminationSignals();

// Whether a signal to end has come: start-up asks while it waits for what runs before the loop.
bool TerminationSignalNoted();

// From any thread: asks the main thread's message loop to run the given ending, which must not
// return. Async-signal-safe.
void AskMainThreadToEnd(void (*ending)());

// Whether the calling thread is the program's main thread. Async-signal-safe.
bool OnMainThread();
