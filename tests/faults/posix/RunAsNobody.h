// A way to run a piece of the program as an ordinary user, since permissions
// do not stop root.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace faults {

// Runs the function in a child process as the user nobody (when this is
// root) and gives its exit code; 125 when the user could not be taken on,
// 124 when the child died of a signal or an exception.
inline int RunAsNobody(const std::function<int()>& fn) {
    const pid_t pid = ::fork();
    if (pid < 0) return 124;
    if (pid == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(125);
        int code = 124;
        try {
            code = fn();
        } catch (...) {
        }
        ::_exit(code);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return 124;
    return WEXITSTATUS(status);
}

}  // namespace faults
