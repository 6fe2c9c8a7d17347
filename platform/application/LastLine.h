#pragma once
// The one line the program says on stderr when it cannot go on (no display, the display lost,
// a limit too low to start in, fonts that never come): "<program>: <why>", then exit code 1.
// However many threads find a reason at once, one line is printed.

#include <string>

// The name the line begins with; set once at start-up, before any thread may end the program.
void SetLastLineName(const std::string& programName);

// Prints the line, once in the whole process, and ends with exit code 1 at once: no static
// object is destroyed, no handler runs. Async-signal-safe.
[[noreturn]] void EndWithLine(const char* says);

// Ends with exit code 0 at once, printing nothing, unless another thread is printing its last
// line, which it then finishes. For a signal that comes before anything could be saved.
[[noreturn]] void EndQuietly();
