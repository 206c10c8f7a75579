// Watching what a program's window shows, from a given moment until the
// program is idle: every change of the picture, with its moment and the
// processor time the program had used by then.
#pragma once

#include "child_process.h"
#include "dark_mask.h"

#include <X11/Xlib.h>

#include <chrono>
#include <string>
#include <vector>

using Clock = std::chrono::steady_clock;

struct Frame {
    double seconds = 0;     // from the start of the watch
    double cpu_seconds = 0; // the program's, from its launch
    DarkMask picture;
};

enum class WatchEnd { Idle, TimedOut, ProgramEnded };

struct Watch {
    std::vector<Frame> frames; // the first picture and each change after it
    WatchEnd end = WatchEnd::TimedOut;
    double seconds = 0;     // from the start to the end of the watch
    double cpu_seconds = 0; // the program's at the end
    long peak_kib = 0;      // the program's peak resident memory, from its launch to the end
    std::string ended_how;  // for WatchEnd::ProgramEnded
};

// Watches `window`, or the program's first shown window when it is None,
// from `start` until the program has shown a picture and then used at most
// one clock tick of processor time in a second, or `timeout_seconds` have
// passed, or it has ended.
Watch watchUntilIdle(Display *display, ChildProcess &program, Clock::time_point start, double timeout_seconds,
                     Window window = None);

// Seconds from the start of the watch until it showed its last picture, as
// far as a blinking caret lets one tell. The watch must hold a frame.
double settledAt(const Watch &watch);
