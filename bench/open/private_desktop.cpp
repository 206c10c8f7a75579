#include "private_desktop.h"

#include "wait_until.h"

#include <X11/Xatom.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

// Xlib's default handler ends the process on any error; a window that goes
// away between two requests is normal here, so errors are left to the
// callers, which see the request fail.
int ignoreError(Display *, XErrorEvent *) { return 0; }

std::string firstLineOf(const std::string &path)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

} // namespace

PrivateDesktop::PrivateDesktop(const std::string &folder)
{
    std::filesystem::create_directories(folder + "/home");
    const std::string number_file = folder + "/display";
    // -displayfd 1: the server picks a free display and writes its number
    // on its standard output once it accepts connections.
    server_ =
        std::make_unique<ChildProcess>(std::vector<std::string>{"Xvfb", "-displayfd", "1", "-nolisten", "tcp",
                                                                "-noreset", "-screen", "0", "1920x1200x24"},
                                       std::vector<std::string>{pathVariable()}, number_file, folder + "/xvfb.log");
    if (!waitUntil(20, [&] { return !firstLineOf(number_file).empty() || !server_->running(); }) || !server_->running())
        throw std::runtime_error("Xvfb did not start (see xvfb.log): " + server_->howItEnded());
    display_name_ = ":" + firstLineOf(number_file);

    XSetErrorHandler(ignoreError);
    connection_ = XOpenDisplay(display_name_.c_str());
    if (!connection_)
        throw std::runtime_error("cannot connect to the private X server " + display_name_);
    // The programs started must not inherit the benchmark's connection.
    fcntl(ConnectionNumber(connection_), F_SETFD, FD_CLOEXEC);

    window_manager_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"openbox"},
        std::vector<std::string>{pathVariable(), "DISPLAY=" + display_name_, "HOME=" + folder + "/home"},
        folder + "/openbox.log", folder + "/openbox.log");
    // A window mapped while the window manager is starting may never be
    // managed, so nothing starts before it is ready.
    if (!waitUntil(20, [&] { return windowManagerReady() || !window_manager_->running(); })
        || !window_manager_->running())
        throw std::runtime_error("Openbox did not start (see openbox.log): " + window_manager_->howItEnded());
}

PrivateDesktop::~PrivateDesktop()
{
    window_manager_.reset();
    if (connection_)
        XCloseDisplay(connection_);
    server_.reset();
}

bool PrivateDesktop::windowManagerReady() const
{
    const Atom check = XInternAtom(connection_, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    const bool present = XGetWindowProperty(connection_, DefaultRootWindow(connection_), check, 0, 1, False, XA_WINDOW,
                                            &type, &format, &count, &after, &data)
                             == Success
                         && count == 1;
    if (data)
        XFree(data);
    return present;
}
