/*
 * Starts a program with fork and exec, follows it with waitpid, and reads its processor time and
 * peak memory from /proc. The state lies in reaped_ and status_: running() sets them without
 * blocking once the process has ended, and howItEnded(), succeeded() and cpuSeconds() go by them.
 * Those three therefore learn of an end only after a call of running(), waitForEnd() or stop().
 * The destructor calls stop(), so the process does not outlive its object.
 */
#include "child_process.h"

#include "wait_until.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The pointers borrow from `strings`, which must stay alive and unchanged while they are used. The
// null at the end is how exec finds the end of the array.
std::vector<char *> pointersTo(const std::vector<std::string> &strings)
{
    std::vector<char *> pointers;
    for (const std::string &s : strings)
        pointers.push_back(const_cast<char *>(s.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

// In the child, between fork and exec: only async-signal-safe calls.
void redirect(int fd, const char *path)
{
    // Appending lets standard output and error share one file: each open has its own offset, and
    // without O_APPEND one would overwrite the other.
    const int file = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (file >= 0) {
        dup2(file, fd);
        close(file);
    }
}

std::string procFile(pid_t pid, const char *name)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

ChildProcess::ChildProcess(const std::vector<std::string> &argv, const std::vector<std::string> &environment,
                           const std::string &output, const std::string &errors)
{
    // Both arrays are built before the fork, because allocating memory is not async-signal-safe
    // and the child must not do it.
    const std::vector<char *> arguments = pointersTo(argv);
    const std::vector<char *> variables = pointersTo(environment);
    pid_ = fork();
    if (pid_ < 0)
        throw std::runtime_error("cannot start " + argv.at(0) + ": " + std::strerror(errno));
    if (pid_ == 0) {
        redirect(STDOUT_FILENO, output.c_str());
        redirect(STDERR_FILENO, errors.c_str());
        execvpe(arguments[0], arguments.data(), variables.data());
        // Reached only when exec failed. _exit() skips the exit handlers and the stdio buffers
        // copied from the parent, which would otherwise be run and flushed twice.
        _exit(127);
    }
}

bool ChildProcess::running()
{
    // WNOHANG makes waitpid return 0 while the process lives. Once it is reaped it is not waited
    // for again, as the kernel may give its number to a later child.
    if (!reaped_ && waitpid(pid_, &status_, WNOHANG) == pid_)
        reaped_ = true;
    return !reaped_;
}

std::string ChildProcess::howItEnded() const
{
    if (!reaped_)
        return "still running";
    if (WIFSIGNALED(status_))
        return std::string("killed by ") + strsignal(WTERMSIG(status_));
    return "exit code " + std::to_string(WEXITSTATUS(status_));
}

bool ChildProcess::succeeded() const { return reaped_ && WIFEXITED(status_) && WEXITSTATUS(status_) == 0; }

std::optional<double> ChildProcess::cpuSeconds() const
{
    if (reaped_)
        return std::nullopt;
    // Fields after the command name, which is in parentheses and may hold
    // spaces: state is the first, utime the 12th and stime the 13th.
    const std::string stat = procFile(pid_, "stat");
    // The last parenthesis is the right one, as the name may hold others: in "7 (a) b) S 1" the
    // fields start at "S".
    const std::size_t end_of_name = stat.rfind(')');
    if (end_of_name == std::string::npos)
        return std::nullopt;
    std::istringstream fields(stat.substr(end_of_name + 1));
    std::string field;
    unsigned long long user = 0, system = 0;
    for (int i = 1; i <= 13 && fields >> field; ++i) {
        if (i == 12)
            user = std::stoull(field);
        if (i == 13)
            system = std::stoull(field);
    }
    // The kernel counts in clock ticks: at 100 a second, 250 user and 50 system ticks make 3
    // seconds.
    return double(user + system) / double(sysconf(_SC_CLK_TCK));
}

long ChildProcess::peakKib() const
{
    std::istringstream status(procFile(pid_, "status"));
    // A process that has ended but is not yet reaped has a status file without this line, so it
    // gives 0 too.
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:"))
            return std::stol(line.substr(6));
    return 0;
}

bool ChildProcess::waitForEnd(double seconds)
{
    return waitUntil(seconds, [this] { return !running(); });
}

void ChildProcess::stop()
{
    // Reaps a process that has already ended, so that the signals below go only to a number that
    // is still ours.
    if (!running())
        return;
    kill(pid_, SIGTERM);
    if (waitForEnd(5))
        return;
    kill(pid_, SIGKILL);
    waitpid(pid_, &status_, 0);
    reaped_ = true;
}

std::string pathVariable()
{
    const char *path = std::getenv("PATH");
    return std::string("PATH=") + (path ? path : "/usr/bin:/bin");
}

bool onPath(const std::string &name)
{
    std::istringstream folders(pathVariable().substr(5));
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && access((folder + "/" + name).c_str(), X_OK) == 0)
            return true;
    return false;
}

void runCommand(const std::vector<std::string> &argv, const std::vector<std::string> &environment)
{
    // When a throw below leaves the function, the destructor stops a command that still runs.
    ChildProcess command(argv, environment, "/dev/null", "/dev/null");
    if (!command.waitForEnd(20))
        throw std::runtime_error(argv.at(0) + " did not end");
    if (!command.succeeded())
        throw std::runtime_error(argv.at(0) + " failed: " + command.howItEnded());
}
