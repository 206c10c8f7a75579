// One run of an editor on the private desktop, from its launch until it is
// idle with the file open, and the figures a user would notice: when the
// document's first line is drawn, the processor time spent after that, the
// peak memory.
#pragma once

#include "dark_mask.h"
#include "private_desktop.h"

#include <optional>
#include <string>

struct RunFigures {
    // Ours only: from the press of Return in the Open dialog to the text.
    std::optional<double> open_to_text;
    // The others: from launch with the file named to the text. Ours: from
    // launch to its settled empty window, plus open_to_text (it takes no
    // file on its command line; the time spent in the dialog is left out).
    std::optional<double> launch_to_text;
    // From the text drawn until the program is idle.
    std::optional<double> background_cpu;
    long peak_kib = 0; // over the whole run
    // Why figures are missing: the program ended, drew no text, was not idle.
    std::string problem;
};

// Figures of a run that gave none, for this reason.
RunFigures failedRun(std::string problem);

struct RunPlace {
    const PrivateDesktop &desktop;
    std::string folder;     // the run's own, made and removed by the run
    double timeout_seconds; // for the text and for idleness after it
    // Where the run keeps what it saw, for a person to check, when not
    // empty: PREFIX-empty.pbm, PREFIX-text.pbm (the first picture with the
    // text) and PREFIX-last.pbm.
    std::string pictures;
};

// Our program at `program`: launched, then the file opened through Plik >
// Otwórz, its path typed into the Open dialog.
RunFigures runOurs(const RunPlace &place, const std::string &program, const std::string &file);

// What `executable` shows when launched with an empty file at `file`'s
// path, once idle; what runOther() compares with. Throws
// std::runtime_error when it shows nothing.
DarkMask emptyPictureOf(const RunPlace &place, const std::string &executable, const std::string &file);

// Another editor, launched with `file` on its command line.
RunFigures runOther(const RunPlace &place, const std::string &executable, const std::string &file,
                    const DarkMask &empty);
