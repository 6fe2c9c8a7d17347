/*
 * Forks children and waits for them, so that none is left as a zombie. InChild gets the work's
 * answer back through a pipe, where a prefix tells a finished run from a failed one.
 */
#include "support/ChildProcess.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

std::optional<std::string> InChild(const std::function<std::string()>& work, uid_t uid, gid_t gid)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return std::string("no pipe");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        std::string said = "cannot become the user";
        // The groups go first, because once the user id is given up the process may no longer
        // change them.
        if (uid == static_cast<uid_t>(-1) || (::setgroups(0, nullptr) == 0 && ::setgid(gid) == 0 && ::setuid(uid) == 0))
            said = "ran:" + work();
        const ssize_t ignored = ::write(channel[1], said.data(), said.size());
        (void)ignored;
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string said;
    char chunk[256];
    // The read returns 0 only when no write end is open, hence the parent closes its own first.
    for (ssize_t n; (n = ::read(channel[0], chunk, sizeof chunk)) > 0;)
        said.append(chunk, static_cast<std::size_t>(n));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!said.starts_with("ran:"))
        return said == "cannot become the user" ? std::nullopt : std::make_optional("child died: " + said);
    return said.substr(4);
}

pid_t DeadProcessId()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}
