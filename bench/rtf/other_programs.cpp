/*
 * Builds the command line for each converter, runs it and judges the outcome. conversionCommand()
 * and toolCommand() say what to run and where the text will appear, and runConversion() takes
 * either through the same steps: clear the old text, run, measure the new text, classify, explain.
 * Success is judged by the exit status and the size of the text, not by its content. Runs sharing
 * a work folder must follow one another, as they reuse the same file names there.
 */
#include "other_programs.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string_view>

namespace {

// The second column is also the key by which conversionCommand() picks the arguments. A new row
// needs a branch there, or it gets the command line of soffice.
const OtherProgram kPrograms[] = {
    {"unrtf --text", "unrtf"},
    {"abiword --to=txt", "abiword"},
    {"soffice --convert-to txt", "soffice"},
};

// What a program said last, where the reason for a failure usually is.
std::string lastLine(const std::filesystem::path &file)
{
    // A file that cannot be opened yields no lines and so an empty string, which runConversion()
    // takes as nothing said.
    std::ifstream in(file);
    std::string last;
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            last = line;
    return last;
}

std::string howItEnded(const ProcessRun &run)
{
    switch (run.outcome) {
    case ProcessRun::Outcome::Exited: return "exit status " + std::to_string(run.exit_code);
    case ProcessRun::Outcome::Killed: return std::string("killed by ") + strsignal(run.signal);
    case ProcessRun::Outcome::TimedOut: return "stopped after the time allowed";
    case ProcessRun::Outcome::NotStarted: return run.error;
    }
    return {};
}

// An exit status of 0 is not enough: a program may report success and write nothing, which counts
// as Refused. Text left by a run that failed or was stopped does not make it Converted.
Conversion::Result resultOf(const ProcessRun &run, std::uintmax_t text_bytes)
{
    switch (run.outcome) {
    case ProcessRun::Outcome::Exited:
        if (run.exit_code != 0)
            return Conversion::Result::Failed;
        return text_bytes > 0 ? Conversion::Result::Converted : Conversion::Result::Refused;
    case ProcessRun::Outcome::Killed: return Conversion::Result::Failed;
    case ProcessRun::Outcome::TimedOut: return Conversion::Result::TimedOut;
    case ProcessRun::Outcome::NotStarted: return Conversion::Result::NotStarted;
    }
    return Conversion::Result::Failed;
}

} // namespace

const OtherProgram *otherPrograms(std::size_t *count)
{
    *count = std::size(kPrograms);
    // The table is static, so the caller may keep the pointer and must not free it.
    return kPrograms;
}

bool isInstalled(const OtherProgram &program)
{
    std::string probe = std::string("command -v ") + program.executable + " >/dev/null 2>&1";
    // The shell's exit status is 0 only when it finds the name; the output is thrown away, as the
    // status is all that is needed.
    return std::system(probe.c_str()) == 0;
}

ConversionCommand conversionCommand(const OtherProgram &program, const std::filesystem::path &rtf_file,
                                    const std::filesystem::path &work_dir)
{
    const std::string_view name = program.executable;
    // soffice is given only a folder and names the result after its input, so book.rtf becomes
    // book.txt; this path has to match that. abiword is told the same name outright.
    const std::filesystem::path text = work_dir / (rtf_file.stem().string() + ".txt");
    if (name == "unrtf")
        return {{"unrtf", "--text", rtf_file.string()}, work_dir / "unrtf.txt", true};
    if (name == "abiword")
        return {{"abiword", "--to=txt", "--to-name=" + text.string(), rtf_file.string()}, text, false};
    return {{"soffice", "--headless", "-env:UserInstallation=file://" + (work_dir / "lo-profile").string(),
             "--convert-to", "txt:Text", "--outdir", work_dir.string(), rtf_file.string()},
            text,
            false};
}

ConversionCommand toolCommand(const std::filesystem::path &tool, const std::filesystem::path &rtf_file,
                              const std::filesystem::path &work_dir)
{
    return {{tool.string(), "text", rtf_file.string()}, work_dir / "rtf-tool.txt", true};
}

Conversion runConversion(const ConversionCommand &command, const std::filesystem::path &work_dir,
                         double timeout_seconds)
{
    std::error_code ignored; // absent already is as good as removed
    // Text left from an earlier run would otherwise be measured as the result of this one if the
    // program wrote nothing.
    std::filesystem::remove(command.text_file, ignored);
    const std::filesystem::path errors = work_dir / "stderr.txt";
    // A program that writes its own file may still chat on stdout; that goes to a separate file,
    // so it does not count as text.
    const std::filesystem::path out = command.text_on_stdout ? command.text_file : work_dir / "stdout.txt";
    Conversion conversion;
    conversion.process = runProcess(command.argv, out, errors, timeout_seconds);
    std::error_code no_size;
    const std::uintmax_t size = std::filesystem::file_size(command.text_file, no_size);
    // On an error file_size() returns the largest value of its type, so the error code decides: a
    // missing file counts as 0 bytes.
    conversion.text_bytes = no_size ? 0 : size;
    conversion.result = resultOf(conversion.process, conversion.text_bytes);
    // A refused conversion is explained too, as "exit status 0", to which the last line of stderr
    // is added below.
    if (conversion.result != Conversion::Result::Converted)
        conversion.complaint = howItEnded(conversion.process);
    // What it said on stopping of its own accord; one stopped by the time-out said nothing about it.
    const bool stopped_itself =
        conversion.result == Conversion::Result::Failed || conversion.result == Conversion::Result::Refused;
    // Gives, for example, "exit status 1: cannot open file". runProcess() empties the stderr file
    // when it starts a program, so the line belongs to this run.
    if (const std::string said = stopped_itself ? lastLine(errors) : ""; !said.empty())
        conversion.complaint += ": " + said;
    // Only the size of the text outlives the call; stderr.txt stays until the next run in this
    // folder.
    std::filesystem::remove(command.text_file, ignored);
    return conversion;
}

Conversion runConversion(const OtherProgram &program, const std::filesystem::path &rtf_file,
                         const std::filesystem::path &work_dir, double timeout_seconds)
{
    return runConversion(conversionCommand(program, rtf_file, work_dir), work_dir, timeout_seconds);
}
