// Text editors of the desktop, timed opening a file on a private X server
// until their window's title names the file.
#pragma once

#include <QString>

#include <optional>
#include <vector>

struct PeerFigures {
    std::optional<double> seconds; // until the title showed the file
    bool timed_out = false;
    long peak_kib = 0; // the editor's peak resident memory, 0 when unknown
};

struct DesktopPeer {
    const char *name;       // as printed
    const char *executable; // looked up on PATH

    bool installed() const;
    // Starts the editor on `file` under Xvfb, waits until a window titled
    // with the file's name exists, then ends it.
    PeerFigures open(const QString &file, int timeout_seconds) const;
};

// FeatherPad and Mousepad.
const std::vector<DesktopPeer> &desktopPeers();
