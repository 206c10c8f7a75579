#include "picture_watch.h"

#include "window_picture.h"

#include <thread>

namespace {

constexpr double kIdleSpan = 1.0; // seconds
// Processor time a program may use in kIdleSpan and still count as idle:
// one clock tick, as a blinking caret or a timer costs now and then.
constexpr double kIdleCpu = 0.011;
constexpr auto kPollInterval = std::chrono::milliseconds(5);
// Pixels a caret's blink changes, at most.
constexpr long kCaretPixels = 64;

struct CpuSample {
    double seconds;
    double cpu_seconds;
};

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// True when the samples span kIdleSpan and the processor time grew by at
// most kIdleCpu over their last kIdleSpan.
bool idleLately(const std::vector<CpuSample> &samples)
{
    const CpuSample &last = samples.back();
    for (auto it = samples.rbegin(); it != samples.rend(); ++it)
        if (last.seconds - it->seconds >= kIdleSpan)
            return last.cpu_seconds - it->cpu_seconds <= kIdleCpu;
    return false;
}

} // namespace

Watch watchUntilIdle(Display *display, ChildProcess &program, Clock::time_point start, double timeout_seconds,
                     Window window)
{
    Watch watch;
    std::vector<CpuSample> samples;
    const bool fixed_window = window != None;
    for (;;) {
        const double now = secondsSince(start);
        const std::optional<double> cpu = program.running() ? program.cpuSeconds() : std::nullopt;
        if (!cpu) {
            watch.end = WatchEnd::ProgramEnded;
            watch.ended_how = program.howItEnded();
            break;
        }
        watch.seconds = now;
        watch.cpu_seconds = *cpu;
        watch.peak_kib = program.peakKib();
        samples.push_back({now, *cpu});
        if (!fixed_window) {
            const std::vector<Window> windows = shownWindowsOf(display, program.pid());
            window = windows.empty() ? None : windows.front();
        }
        if (window != None) {
            std::optional<DarkMask> picture = upperPartOf(display, window);
            if (picture && (watch.frames.empty() || watch.frames.back().picture != *picture))
                watch.frames.push_back({now, *cpu, std::move(*picture)});
        }
        if (!watch.frames.empty() && idleLately(samples)) {
            watch.end = WatchEnd::Idle;
            break;
        }
        if (now > timeout_seconds) {
            watch.end = WatchEnd::TimedOut;
            break;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    return watch;
}

double settledAt(const Watch &watch)
{
    const DarkMask &last = watch.frames.back().picture;
    for (const Frame &frame : watch.frames)
        if (differingPixels(frame.picture, last) <= kCaretPixels)
            return frame.seconds;
    return watch.frames.back().seconds;
}
