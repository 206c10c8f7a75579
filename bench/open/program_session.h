// What one run of an editor gets, as from a fresh login to a desktop: an
// empty home folder and runtime folder of its own, a session bus of its
// own and the private desktop's display; all of it removed at the end, so
// that no run sees what an earlier one left (settings, recent files,
// sessions to restore, a running instance to hand the file to).
#pragma once

#include "child_process.h"

#include <memory>
#include <string>
#include <vector>

class ProgramSession {
public:
    // Makes `folder` (it must not exist) and starts the bus; throws
    // std::runtime_error when the bus does not come up.
    ProgramSession(const std::string &folder, const std::string &display);
    ProgramSession(const ProgramSession &) = delete;
    ProgramSession &operator=(const ProgramSession &) = delete;
    ~ProgramSession();

    const std::vector<std::string> &environment() const { return environment_; }
    // The file for the output of the programs run in the session.
    std::string log() const { return folder_ + "/output.log"; }

private:
    std::string folder_;
    std::vector<std::string> environment_;
    std::unique_ptr<ChildProcess> bus_;
};
