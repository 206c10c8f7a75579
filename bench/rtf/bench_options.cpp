/*
 * Turns the command line into BenchOptions, starting from the defaults in the struct.
 * parseBenchOptions() handles the plain switches itself and passes each other argument, with the
 * one after it, to readValue(). The first argument not understood stops the parsing, and the usage
 * text is printed. An empty shape list stands for all shapes until the end, where it is filled in.
 */
#include "bench_options.h"

#include "rtf_shapes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

std::vector<std::string> commaSeparated(std::string_view list)
{
    std::vector<std::string> items;
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        // Empty items are dropped, so "1,,10," gives "1" and "10". Without a comma left, substr()
        // takes the whole rest.
        if (comma != 0)
            items.emplace_back(list.substr(0, comma));
        list.remove_prefix(comma == std::string_view::npos ? list.size() : comma + 1);
    }
    return items;
}

bool positiveNumber(const char *text, double *number)
{
    char *end = nullptr;
    *number = std::strtod(text, &end);
    // The number has to fill the whole text: "5x" and "" are refused. *number is written even
    // then, so callers must look at the result first.
    return end != text && *end == '\0' && *number > 0;
}

bool readSizes(const char *list, BenchOptions &options)
{
    // A list given replaces the default sizes instead of adding to them.
    options.sizes_mb.clear();
    for (const std::string &item : commaSeparated(list)) {
        double size = 0;
        if (!positiveNumber(item.c_str(), &size))
            return false;
        // Fractions are cut off: 2.5 asks for 2.
        options.sizes_mb.push_back(static_cast<int>(size));
    }
    // Ascending, as a time-out at one size leaves out the larger ones.
    std::sort(options.sizes_mb.begin(), options.sizes_mb.end());
    return !options.sizes_mb.empty();
}

bool readShapes(const char *list, BenchOptions &options)
{
    // "all" leaves the list empty, which parseBenchOptions() later fills, while a list with no
    // names in it, such as ",", is refused below.
    options.shapes.clear();
    if (std::string_view(list) == "all")
        return true;
    for (const std::string &name : commaSeparated(list)) {
        const RtfShape *shape = rtfShapeNamed(name);
        if (!shape) {
            std::fprintf(stderr, "rtf_bench: no shape named %s\n", name.c_str());
            return false;
        }
        options.shapes.push_back(shape);
    }
    return !options.shapes.empty();
}

// An option that takes a value.
bool readValue(std::string_view option, const char *value, BenchOptions &options)
{
    double number = 0;
    if (option == "--sizes")
        return readSizes(value, options);
    if (option == "--shapes")
        return readShapes(value, options);
    if (option == "--runs") {
        const bool positive = positiveNumber(value, &number);
        options.runs = static_cast<int>(number);
        // Checked again after the cast, as 0.5 is positive but becomes 0 runs.
        return positive && options.runs > 0;
    }
    if (option == "--budget")
        return positiveNumber(value, &options.budget_seconds);
    if (option == "--timeout")
        return positiveNumber(value, &options.timeout_seconds);
    // Zero has to pass here, since it leaves the table check out; positiveNumber() would refuse
    // it.
    if (option == "--tables") {
        options.table_entries = std::atoi(value);
        return options.table_entries >= 0;
    }
    if (option == "--tool")
        options.tool = value;
    else if (option == "--dir")
        options.dir = value;
    else
        return false;
    return true;
}

} // namespace

std::optional<BenchOptions> parseBenchOptions(int argc, char **argv, const std::filesystem::path &default_tool)
{
    BenchOptions options;
    options.tool = default_tool;
    bool understood = true;
    // An option that takes a value moves i past it, and one that comes last, with no value after
    // it, is not understood.
    for (int i = 1; i < argc && understood; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--engine-only")
            options.programs = false;
        else if (arg == "--programs-only")
            options.engine = false;
        else if (arg == "--no-others")
            options.others = false;
        else
            understood = i + 1 < argc && readValue(arg, argv[++i], options);
    }
    // --engine-only together with --programs-only switches both parts off and leaves nothing to
    // measure.
    if (!understood || (!options.programs && !options.engine)) {
        std::fputs(kUsage, stderr);
        return std::nullopt;
    }
    // The options hold pointers, so the shapes have to outlive them.
    if (options.shapes.empty())
        for (const RtfShape &shape : rtfShapes())
            options.shapes.push_back(&shape);
    return options;
}
