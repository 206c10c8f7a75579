// A program the benchmark starts: its process, the processor time and the
// peak memory the kernel counts for it, and its end.
#pragma once

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

class ChildProcess {
public:
    // Starts argv[0], looked up on PATH, with exactly `environment`; its
    // standard output and error go to the files named (appended to).
    // Throws std::runtime_error when no process can be made; a program that
    // cannot be run ends at once with exit code 127.
    ChildProcess(const std::vector<std::string> &argv, const std::vector<std::string> &environment,
                 const std::string &output, const std::string &errors);
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;
    ~ChildProcess() { stop(); }

    pid_t pid() const { return pid_; }

    // False once the process has ended; it is reaped then, and howItEnded()
    // says how.
    bool running();
    std::string howItEnded() const;
    // True once it has ended with exit code 0.
    bool succeeded() const;

    // User and system time of all its threads so far, in seconds; nullopt
    // once it has ended.
    std::optional<double> cpuSeconds() const;
    // Its peak resident memory (VmHWM) in KiB; 0 once it has ended.
    long peakKib() const;

    // SIGTERM, then SIGKILL when it is still there after five seconds; reaps it.
    void stop();
    // Waits for it to end by itself, at most `seconds`; false when it did not.
    bool waitForEnd(double seconds);

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
    int status_ = 0;
};

// "PATH=" and the benchmark's own search path, for the programs it starts.
std::string pathVariable();

// True when a program of that name is on the search path.
bool onPath(const std::string &name);

// Runs a short command to its end (a key press sent with xdotool);
// throws std::runtime_error when it fails or takes more than 20 seconds.
void runCommand(const std::vector<std::string> &argv, const std::vector<std::string> &environment);
