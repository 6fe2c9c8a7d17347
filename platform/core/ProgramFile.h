#pragma once
// The name of the running program's file.

#include <string>

// The program file's name without its directory; empty before the Qt application exists.
std::string ProgramFileName();
