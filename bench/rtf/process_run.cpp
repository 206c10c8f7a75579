#include "process_run.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// In the child, between fork() and exec(): only async-signal-safe calls.
// Reports errno through `report` (closed on exec) and ends.
[[noreturn]] void execInChild(char *const *argv, const char *stdout_file, const char *stderr_file, int report)
{
    setpgid(0, 0);
    // Closed on exec; the copies dup2() makes stay open.
    const int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
    const int out = open(stdout_file, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int err = open(stderr_file, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (in >= 0 && out >= 0 && err >= 0 && dup2(in, 0) == 0 && dup2(out, 1) == 1 && dup2(err, 2) == 2)
        execvp(argv[0], argv);
    const int error = errno;
    ssize_t ignored = write(report, &error, sizeof error);
    static_cast<void>(ignored); // without the report, exit status 127 says the run failed
    _exit(127);
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Waits until `child` ends or `timeout_seconds` have passed since `start`;
// false on the timeout.
bool waitForExit(pid_t child, std::chrono::steady_clock::time_point start, double timeout_seconds)
{
    // By the system call: glibc's own pidfd_open() is declared without C linkage in some versions.
    const int handle = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
    if (handle < 0)
        return true; // the wait that follows blocks until the end, without a timeout
    bool ended = false;
    for (;;) {
        const double left = timeout_seconds - secondsSince(start);
        if (left <= 0)
            break;
        pollfd ready{handle, POLLIN, 0};
        const int got = poll(&ready, 1, static_cast<int>(left * 1000) + 1);
        if (got > 0) {
            ended = true;
            break;
        }
        if (got < 0 && errno != EINTR)
            break;
    }
    close(handle);
    return ended;
}

} // namespace

ProcessRun runProcess(const std::vector<std::string> &argv, const std::filesystem::path &stdout_file,
                      const std::filesystem::path &stderr_file, double timeout_seconds)
{
    ProcessRun run;
    std::vector<char *> arguments;
    for (const std::string &argument : argv)
        arguments.push_back(const_cast<char *>(argument.c_str()));
    arguments.push_back(nullptr);
    const std::string out = stdout_file.string(), err = stderr_file.string();

    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        run.error = std::string("pipe: ") + std::strerror(errno);
        return run;
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0)
        execInChild(arguments.data(), out.c_str(), err.c_str(), report[1]);
    close(report[1]);
    if (child < 0) {
        run.error = std::string("fork: ") + std::strerror(errno);
        close(report[0]);
        return run;
    }
    setpgid(child, child); // also here, so that a kill on timeout finds the group however soon it comes

    int exec_error = 0;
    const bool exec_failed = read(report[0], &exec_error, sizeof exec_error) == sizeof exec_error;
    close(report[0]);
    const bool ended = exec_failed || waitForExit(child, start, timeout_seconds);
    if (!ended)
        kill(-child, SIGKILL);
    int status = 0;
    rusage usage{};
    while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    run.seconds = secondsSince(start);
    if (exec_failed) {
        run.error = argv[0] + ": " + std::strerror(exec_error);
        return run;
    }
    run.cpu_seconds =
        usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    run.peak_kib = usage.ru_maxrss;
    if (!ended) {
        run.outcome = ProcessRun::Outcome::TimedOut;
    } else if (WIFSIGNALED(status)) {
        run.outcome = ProcessRun::Outcome::Killed;
        run.signal = WTERMSIG(status);
    } else {
        run.outcome = ProcessRun::Outcome::Exited;
        run.exit_code = WEXITSTATUS(status);
    }
    return run;
}

long launcherKilobytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("RssAnon:"))
            return std::atol(line.c_str() + 8);
    return -1;
}
