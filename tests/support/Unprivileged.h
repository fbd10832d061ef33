#ifndef UNPRIVILEGED_H
#define UNPRIVILEGED_H

#include <functional>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

// Permissions do not stop the superuser: as root, `action` runs in a child
// process that has given its rights up; otherwise it runs here. Its result,
// or nothing when the child could not give the rights up or did not finish.
inline std::optional<bool> RunUnprivileged(const std::function<bool()>& action)
{
    if (geteuid() != 0)
        return action();
    const pid_t child = fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0)
    {
        const uid_t nobody = 65534;
        if (setgid(nobody) != 0 || setuid(nobody) != 0)
            _exit(2);
        _exit(action() ? 0 : 1);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) > 1)
        return std::nullopt;
    return WEXITSTATUS(status) == 0;
}

#endif
