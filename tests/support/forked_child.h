#pragma once
// Runs a function in a forked child of the test process and returns the bytes
// it hands back through a pipe: for cases that need a limit of the process
// (setrlimit) or another account, which the test process must not take on.
// The child calls no GoogleTest assertion; it ends with _exit.
#include <QByteArray>

#include <cerrno>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

struct ChildResult {
    bool exitedNormally = false;
    QByteArray output;
};

inline ChildResult runInChild(const std::function<QByteArray()>& body)
{
    ChildResult r;
    int fds[2];
    if (::pipe(fds) != 0)
        return r;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return r;
    }
    if (pid == 0) {
        ::close(fds[0]);
        const QByteArray out = body();
        const char* p = out.constData();
        qsizetype left = out.size();
        while (left > 0) {
            const ssize_t n = ::write(fds[1], p, size_t(left));
            if (n <= 0)
                ::_exit(3);
            p += n;
            left -= n;
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n > 0)
            r.output.append(buf, n);
        else if (n == 0 || errno != EINTR)
            break;
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    r.exitedNormally = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return r;
}

} // namespace testsupport
