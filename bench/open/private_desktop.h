// A desktop of the benchmark's own: an Xvfb server on a display number it
// picks itself, with Openbox as its window manager, and the benchmark's
// connection to it. Everything runs with a home folder of its own, so no
// setting of the user's comes in.
#pragma once

#include "child_process.h"

#include <X11/Xlib.h>

#include <memory>
#include <string>

class PrivateDesktop {
public:
    // Starts both in `folder` (made if missing, it keeps their logs); throws
    // std::runtime_error when either does not come up.
    explicit PrivateDesktop(const std::string &folder);
    PrivateDesktop(const PrivateDesktop &) = delete;
    PrivateDesktop &operator=(const PrivateDesktop &) = delete;
    ~PrivateDesktop();

    // ":N", for the DISPLAY of the programs started on it.
    const std::string &display() const { return display_name_; }
    Display *connection() const { return connection_; }

private:
    bool windowManagerReady() const;

    std::unique_ptr<ChildProcess> server_;
    std::unique_ptr<ChildProcess> window_manager_;
    std::string display_name_;
    Display *connection_ = nullptr;
};
