// Helpers of the fault tests: list-file records built byte by byte, and a
// way to run a piece of the program as an ordinary user, since permissions
// do not stop root.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <string>

namespace faults {

const uint32_t kHeaderWord = 0x0041C95C;

inline std::string Le32(uint32_t n) {
    std::string s;
    for (int i = 0; i < 4; ++i) s += static_cast<char>(n >> (8 * i));
    return s;
}

// A 1024-byte text field: the text, its NUL, zeros. A text of 1024 bytes
// leaves no room for the NUL.
inline std::string Field(const std::string& text) {
    std::string field = text;
    field.resize(1024, '\0');
    return field;
}

inline std::string Record(const std::string& url, const std::string& name, uint32_t flag = 0,
                          uint32_t header = kHeaderWord) {
    return Le32(header) + Field(url) + Field(name) + Le32(flag);
}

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
