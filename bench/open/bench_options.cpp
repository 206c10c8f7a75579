/*
 * Turns the command line into a BenchOptions, starting from the struct's defaults and replacing
 * only what is named. Arguments are taken in pairs of option and value, and the first pair that is
 * not understood ends the parse with nullopt. The default lists of shapes and programs double as
 * the lists of names allowed.
 */
#include "bench_options.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

const char kUsage[] = "usage: open_bench [--shapes lines,long-lines,paragraph,rtf] [--text-sizes 10,50,100]\n"
                      "                  [--rtf-sizes 10,50] [--programs wertyk,kwrite,gedit,mousepad,featherpad]\n"
                      "                  [--runs N] [--timeout SECONDS] [--dir FOLDER] [--pictures FOLDER]\n"
                      "                  [--wertyk PROGRAM]\n";

namespace {

std::vector<std::string> itemsOf(const std::string &list)
{
    std::vector<std::string> items;
    std::istringstream in(list);
    // Empty items are dropped: "lines,,rtf" gives two items and an empty string gives none.
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty())
            items.push_back(item);
    return items;
}

std::optional<std::vector<int>> sizesOf(const std::string &list)
{
    std::vector<int> sizes;
    for (const std::string &item : itemsOf(list)) {
        // atoi gives 0 for text that does not start with a number, so "abc" is refused along with
        // "0" and "-5".
        const int size = std::atoi(item.c_str());
        if (size <= 0)
            return std::nullopt;
        sizes.push_back(size);
    }
    return sizes;
}

bool allKnown(const std::vector<std::string> &items, const std::vector<std::string> &known)
{
    return std::ranges::all_of(items, [&](const std::string &item) { return std::ranges::count(known, item) > 0; });
}

} // namespace

std::optional<BenchOptions> parseOptions(int argc, char **argv)
{
    BenchOptions options;
    // Stays untouched as the list to check against: after "--shapes rtf", a second "--shapes
    // lines" is still compared with the full set of shapes.
    const BenchOptions defaults;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // Each option needs a value, so a name in last place is refused whatever it is.
        if (i + 1 == argc)
            return std::nullopt;
        const std::string value = argv[++i];
        // A known option with a bad value fails its condition here, falls through the chain and is
        // refused in the last branch like an unknown one.
        if (option == "--shapes" && allKnown(itemsOf(value), defaults.shapes)) {
            options.shapes = itemsOf(value);
        } else if (option == "--programs" && allKnown(itemsOf(value), defaults.programs)) {
            options.programs = itemsOf(value);
        } else if (option == "--text-sizes" || option == "--rtf-sizes") {
            const std::optional<std::vector<int>> sizes = sizesOf(value);
            if (!sizes)
                return std::nullopt;
            (option == "--text-sizes" ? options.text_sizes : options.rtf_sizes) = *sizes;
        } else if (option == "--runs" && std::atoi(value.c_str()) > 0) {
            options.runs = std::atoi(value.c_str());
        } else if (option == "--timeout" && std::atof(value.c_str()) > 0) {
            options.timeout_seconds = std::atof(value.c_str());
        } else if (option == "--dir") {
            options.folder = value;
        } else if (option == "--pictures") {
            options.pictures = value;
        } else if (option == "--wertyk") {
            options.wertyk = value;
        } else {
            return std::nullopt;
        }
    }
    return options;
}
