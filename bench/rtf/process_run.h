// One run of a program as a whole process, from launch until it has been
// reaped: its wall-clock time, its CPU time and its peak resident memory
// (the kernel's ru_maxrss for it and the children it waited for).
//
// The peak of a process started by fork() counts the anonymous memory of
// the process that forked it, which the two share until exec(): keep the
// caller small while it starts programs (launcherKilobytes() says how
// small it is).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct ProcessRun {
    enum class Outcome {
        Exited,     // by itself, `exit_code` says how
        Killed,     // by a signal of its own: `signal`
        TimedOut,   // stopped after the time allowed, with all its process group
        NotStarted, // fork() or exec() failed: `error` says why
    };
    Outcome outcome = Outcome::NotStarted;
    int exit_code = 0;
    int signal = 0;
    double seconds = 0;     // wall clock
    double cpu_seconds = 0; // user and system, its waited-for children included
    long peak_kib = 0;
    std::string error;
};

// Runs `argv` (argv[0] looked up on PATH) in a process group of its own,
// stdin from /dev/null, stdout and stderr into the files given (created or
// emptied), and waits at most `timeout_seconds`.
ProcessRun runProcess(const std::vector<std::string> &argv, const std::filesystem::path &stdout_file,
                      const std::filesystem::path &stderr_file, double timeout_seconds);

// This process's resident anonymous memory now, in kB; -1 when unknown.
long launcherKilobytes();
