// Running a part of a test in a child process: as another user, under limits
// or signals that must not touch the test itself, or to be killed.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Runs `action` in a child process and gives back what it returned (a
// fileFailure text), or what ended the child.
inline QString inChild(const std::function<QString()> &action)
{
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0)
        return u"no pipe"_qs;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe_fds[0]);
        const QByteArray result = action().toUtf8();
        [[maybe_unused]] ssize_t written = ::write(pipe_fds[1], result.constData(), std::size_t(result.size()));
        ::_exit(0);
    }
    ::close(pipe_fds[1]);
    QByteArray result;
    char buffer[512];
    for (ssize_t got; (got = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, got);
    ::close(pipe_fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status))
        return QStringLiteral("the child ended by signal %1").arg(WTERMSIG(status));
    return QString::fromUtf8(result);
}

// The same in a child that is user `uid` of group `gid` and the extra `groups`.
inline QString asUser(uid_t uid, gid_t gid, std::vector<gid_t> groups, const std::function<QString()> &action)
{
    return inChild([&] {
        if (::setgroups(groups.size(), groups.data()) != 0 || ::setresgid(gid, gid, gid) != 0
            || ::setresuid(uid, uid, uid) != 0)
            return u"cannot become the user"_qs;
        return action();
    });
}
