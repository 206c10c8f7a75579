/*
 * Runs an editor on the private desktop and turns the watched pictures of its window into figures.
 * watchUntilIdle() supplies the frames; figuresOf() finds the document's first line by comparing
 * the last frame with a picture of the empty window, then looks for the earliest frame that shows
 * this line. runOther() is handed the empty picture, made beforehand by emptyPictureOf(), while
 * runOurs() takes it from its own start-up. In each run the session is declared before the
 * editor's process, so the process is stopped before the session is destroyed.
 */
#include "editor_runs.h"

#include "first_line.h"
#include "picture_watch.h"
#include "program_session.h"
#include "wait_until.h"
#include "window_picture.h"

#include <cstdio>
#include <stdexcept>
#include <thread>

namespace {

// Long enough for any editor to show its empty window.
constexpr double kStartUpTimeout = 30;

std::string seconds(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.0f s", value);
    return text;
}

// A picture that cannot be written only gives a message on standard error; the run's figures stand
// without it.
void keep(const RunPlace &place, const char *name, const DarkMask &picture)
{
    if (!place.pictures.empty() && !writePbm(picture, place.pictures + "-" + name + ".pbm"))
        std::fprintf(stderr, "open_bench: cannot write the pictures at %s\n", place.pictures.c_str());
}

// The peak is filled in first, so a run that ended early or drew no text still reports it. Each
// early return names its reason in `problem` and leaves the times unset.
RunFigures figuresOf(const RunPlace &place, const Watch &watch, const DarkMask &empty)
{
    RunFigures figures;
    figures.peak_kib = watch.peak_kib;
    if (watch.end == WatchEnd::ProgramEnded) {
        figures.problem = "ended (" + watch.ended_how + ")";
        return figures;
    }
    if (watch.frames.empty()) {
        figures.problem = "no window within " + seconds(watch.seconds);
        return figures;
    }
    const DarkMask &last = watch.frames.back().picture;
    keep(place, "empty", empty);
    keep(place, "last", last);
    // firstLineOf() also gives nothing for unequal widths, which would then be reported as missing
    // text; testing here keeps the true reason. Heights may differ.
    if (last.width() != empty.width()) {
        figures.problem = "window wider or narrower than with an empty file";
        return figures;
    }
    const std::optional<FirstLine> line = firstLineOf(empty, last);
    if (!line) {
        figures.problem =
            (watch.end == WatchEnd::Idle ? "no text, idle at " : "no text within ") + seconds(watch.seconds);
        return figures;
    }
    // The search ends at the latest with the last frame, which matches itself. showsLine() accepts
    // the line up to 150 rows higher or lower and with a tenth of its ink amiss, so a frame counts
    // even if the text moved afterwards.
    for (const Frame &frame : watch.frames) {
        if (showsLine(frame.picture, last, *line)) {
            keep(place, "text", frame.picture);
            figures.launch_to_text = frame.seconds;
            // With 4.0 s of processor time at the end and 1.5 s at this frame, the background
            // figure is 2.5 s. Without an idle end that total would be cut short, so only the time
            // to the text is kept, together with a problem.
            if (watch.end == WatchEnd::Idle)
                figures.background_cpu = watch.cpu_seconds - frame.cpu_seconds;
            else
                figures.problem = "not idle within " + seconds(watch.seconds);
            break;
        }
    }
    return figures;
}

void pause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

} // namespace

RunFigures failedRun(std::string problem)
{
    RunFigures figures;
    figures.problem = std::move(problem);
    return figures;
}

RunFigures runOurs(const RunPlace &place, const std::string &program, const std::string &file)
{
    const ProgramSession session(place.folder, place.desktop.display());
    const std::vector<std::string> &environment = session.environment();
    Display *display = place.desktop.connection();
    const Clock::time_point launched = Clock::now();
    ChildProcess ours({program}, environment, session.log(), session.log());
    const Watch start_up = watchUntilIdle(display, ours, launched, kStartUpTimeout);
    const std::vector<Window> windows = shownWindowsOf(display, ours.pid());
    if (start_up.end != WatchEnd::Idle || windows.empty())
        return failedRun(start_up.end == WatchEnd::ProgramEnded ? "ended at start-up (" + start_up.ended_how + ")"
                                                                : "no settled window at start-up");
    // Chosen before the dialog exists, while the list holds only windows from start-up.
    const Window main_window = windows.front();
    const DarkMask empty = start_up.frames.back().picture;

    // As a person does it, with the pauses a menu and the dialog need to
    // take the keys that follow.
    runCommand({"xdotool", "windowactivate", "--sync", std::to_string(main_window)}, environment);
    runCommand({"xdotool", "key", "--clearmodifiers", "--delay", "150", "alt+p", "o"}, environment);
    // The dialog is recognised by the count alone: more than one shown window of this process.
    if (!waitUntil(10, [&] { return shownWindowsOf(display, ours.pid()).size() > 1; }))
        return failedRun("no Open dialog");
    pause(300);
    runCommand({"xdotool", "type", "--delay", "5", file}, environment);
    pause(500);
    // Read before xdotool is started, so the time it takes to send the key is part of
    // open_to_text.
    const Clock::time_point confirmed = Clock::now();
    // Not waited for, unlike the commands above, so that the watch begins at once and misses no
    // early frame. The object stays until the function returns, and its destructor then reaps the
    // process.
    const ChildProcess press({"xdotool", "key", "Return"}, environment, session.log(), session.log());
    RunFigures figures =
        figuresOf(place, watchUntilIdle(display, ours, confirmed, place.timeout_seconds, main_window), empty);
    // figuresOf() measured from the press of Return, so its value is copied before the start-up is
    // added: 0.4 s to the text after a start-up of 1.1 s gives 0.4 here and 1.5 for
    // launch_to_text.
    figures.open_to_text = figures.launch_to_text;
    if (figures.launch_to_text)
        *figures.launch_to_text += settledAt(start_up);
    return figures;
}

DarkMask emptyPictureOf(const RunPlace &place, const std::string &executable, const std::string &file)
{
    const ProgramSession session(place.folder, place.desktop.display());
    const Clock::time_point launched = Clock::now();
    ChildProcess editor({executable, file}, session.environment(), session.log(), session.log());
    const Watch watch = watchUntilIdle(place.desktop.connection(), editor, launched, kStartUpTimeout);
    // A window that is still changing is no fixed picture to compare with, so anything but an idle
    // end throws.
    if (watch.end != WatchEnd::Idle)
        throw std::runtime_error(executable + " did not settle with an empty file: "
                                 + (watch.end == WatchEnd::ProgramEnded ? watch.ended_how : "still busy"));
    return watch.frames.back().picture;
}

// `empty` has to come from the same executable: whatever is dark in the new window but not in that
// picture counts as ink of the document.
RunFigures runOther(const RunPlace &place, const std::string &executable, const std::string &file,
                    const DarkMask &empty)
{
    const ProgramSession session(place.folder, place.desktop.display());
    const Clock::time_point launched = Clock::now();
    ChildProcess editor({executable, file}, session.environment(), session.log(), session.log());
    return figuresOf(place, watchUntilIdle(place.desktop.connection(), editor, launched, place.timeout_seconds), empty);
}
