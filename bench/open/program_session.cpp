/*
 * Sets up a fresh folder, an environment pointing into it and a private D-Bus daemon, and takes
 * them down in reverse. The constructor returns only once the bus socket exists, so programs given
 * environment() find it in place.
 */
#include "program_session.h"

#include "wait_until.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>

ProgramSession::ProgramSession(const std::string &folder, const std::string &display) : folder_(folder)
{
    namespace fs = std::filesystem;
    if (!fs::create_directory(folder_))
        throw std::runtime_error("the folder " + folder_ + " exists already");
    for (const char *name : {"/home", "/runtime"}) {
        fs::create_directory(folder_ + name);
        // The XDG base directory specification wants the runtime folder open to its owner alone.
        fs::permissions(folder_ + name, fs::perms::owner_all);
    }
    const std::string socket = folder_ + "/runtime/bus";
    environment_ = {pathVariable(),
                    "HOME=" + folder_ + "/home",
                    "XDG_RUNTIME_DIR=" + folder_ + "/runtime",
                    "DISPLAY=" + display,
                    "DBUS_SESSION_BUS_ADDRESS=unix:path=" + socket,
                    "LANG=C.UTF-8",
                    "QT_QPA_PLATFORM=xcb"};
    bus_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--address=unix:path=" + socket}, environment_,
        log(), log());
    // A bus that ends early also ends the wait, so its failure is reported without sitting out the
    // 10 seconds.
    if (!waitUntil(10, [&] { return fs::exists(socket) || !bus_->running(); }) || !bus_->running())
        throw std::runtime_error("the session bus did not start: " + bus_->howItEnded());
}

ProgramSession::~ProgramSession()
{
    // The bus goes first, as its socket and log lie in the folder removed next.
    bus_.reset();
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
    if (error)
        std::fprintf(stderr, "open_bench: cannot remove %s: %s\n", folder_.c_str(), error.message().c_str());
}
