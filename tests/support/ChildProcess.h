#pragma once
// Work done in a child process of the test: to run as another user, to die half-way through
// a save, or to leave a process id that no process has.

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>

// Runs the work in a child process, as the given user when uid is not -1, and returns what it
// says: "" when all went well, "child died: ..." when it ended before it said anything. nullopt
// when the child could not become that user.
std::optional<std::string> InChild(const std::function<std::string()>& work, uid_t uid = static_cast<uid_t>(-1),
    gid_t gid = 0);

// A process id that no process has: a child's, once it has ended.
pid_t DeadProcessId();
