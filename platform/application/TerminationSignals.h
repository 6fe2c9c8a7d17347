#pragma once
// The session or the system asking the program to end (SIGTERM at logout or shutdown, SIGINT
// from a terminal, SIGHUP when the terminal goes): it ends as a close of its main form does,
// saving nothing, with exit code 0. The signal handler only notes the signal; the message loop
// acts on it once the handler running then has returned, so a save under way is finished and a
// file is never left half-written, locked or hidden beside the save. Long work that handles
// events meanwhile stops as if cancelled (see TProgressBox).

// Installs the handlers; the Qt application must exist. Once is enough.
void EndOnTerminationSignals();
