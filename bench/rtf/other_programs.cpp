#include "other_programs.h"

#include <chrono>
#include <cstdlib>
#include <sys/wait.h>

namespace {

const OtherProgram kPrograms[] = {
    {"unrtf --text", "unrtf"},
    {"abiword --to=txt", "abiword"},
    {"soffice --convert-to txt", "soffice"},
};

// Single quotes for the shell; paths come from our own temporary folder.
std::string quoted(const std::filesystem::path &path)
{
    std::string out = "'";
    for (char c : path.string())
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string commandLine(const OtherProgram &program, const std::filesystem::path &file,
                        const std::filesystem::path &dir)
{
    std::string name = program.executable;
    if (name == "unrtf")
        return "unrtf --text " + quoted(file);
    if (name == "abiword")
        return "abiword --to=txt --to-name=" + quoted(dir / "abiword.txt") + ' ' + quoted(file);
    // A private profile, so that a running LibreOffice or a parallel run does not interfere.
    return "soffice --headless -env:UserInstallation=file://" + (dir / "lo-profile").string()
           + " --convert-to txt:Text --outdir " + quoted(dir) + ' ' + quoted(file);
}

} // namespace

const OtherProgram *otherPrograms(std::size_t *count)
{
    *count = std::size(kPrograms);
    return kPrograms;
}

bool isInstalled(const OtherProgram &program)
{
    std::string probe = std::string("command -v ") + program.executable + " >/dev/null 2>&1";
    return std::system(probe.c_str()) == 0;
}

std::optional<double> timeConversion(const OtherProgram &program, const std::filesystem::path &rtf_file,
                                     const std::filesystem::path &work_dir, int timeout_seconds, bool *timed_out)
{
    std::string command = "timeout " + std::to_string(timeout_seconds) + ' ' + commandLine(program, rtf_file, work_dir)
                          + " >/dev/null 2>&1";
    auto start = std::chrono::steady_clock::now();
    int status = std::system(command.c_str());
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    *timed_out = WIFEXITED(status) && WEXITSTATUS(status) == 124;
    if (status != 0)
        return std::nullopt;
    return took.count();
}
