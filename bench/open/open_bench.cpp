// Opening and saving benchmark: generated RTF documents and plain-text
// files, each opened in the editor component in a process of its own, with
// the time until the text is shown and editable, the peak memory and the
// time of saving; beside them, where installed, the time other programs
// take for the same file, as ratios. Run by hand:
//   build/bench/open/open_bench [--rtf-sizes 1,10,50] [--text-sizes 10,50,100]
//                               [--no-others] [--other-timeout SECONDS] [--dir FOLDER]
#include "../rtf/other_programs.h"
#include "../rtf/sample_rtf.h"
#include "desktop_peers.h"
#include "open_measurement.h"
#include "sample_text.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>
#include <vector>

namespace {

constexpr std::size_t kMiB = 1024 * 1024;

struct Options {
    std::vector<int> rtf_sizes{1, 10, 50};
    std::vector<int> text_sizes{10, 50, 100};
    bool others = true;
    int other_timeout = 600; // seconds; LibreOffice takes minutes for large RTF
    QString dir;
};

std::vector<int> sizesFrom(const QString &list)
{
    std::vector<int> sizes;
    for (const QString &item : list.split(u',', Qt::SkipEmptyParts))
        sizes.push_back(item.toInt());
    return sizes;
}

std::optional<Options> parse(const QStringList &arguments)
{
    Options options;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        const bool has_value = i + 1 < arguments.size();
        if (a == u"--rtf-sizes"_qs && has_value)
            options.rtf_sizes = sizesFrom(arguments[++i]);
        else if (a == u"--text-sizes"_qs && has_value)
            options.text_sizes = sizesFrom(arguments[++i]);
        else if (a == u"--other-timeout"_qs && has_value)
            options.other_timeout = arguments[++i].toInt();
        else if (a == u"--dir"_qs && has_value)
            options.dir = arguments[++i];
        else if (a == u"--no-others"_qs)
            options.others = false;
        else
            return std::nullopt;
    }
    return options;
}

bool writeFile(const QString &path, const std::string &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
}

void printOurs(const char *kind, int mib, const OpenFigures &f)
{
    const double per_char = 1024.0 / double(f.characters);
    std::printf("%-4s %4d MB  load %6.3f s  shown+editable %6.3f s  save %6.3f s (%.2f times opening)\n", kind, mib,
                f.load_seconds, f.shown_seconds, f.save_seconds, f.save_seconds / f.shown_seconds);
    std::printf("               %ld characters; peak open %ld MB (%.2f bytes/char), with saving %ld MB (%.2f)\n",
                f.characters, f.open_peak_kib / 1024, double(f.open_peak_kib) * per_char, f.peak_kib / 1024,
                double(f.peak_kib) * per_char);
}

void printPeer(const char *name, std::optional<double> seconds, bool timed_out, double ours, int timeout)
{
    if (seconds)
        std::printf("       %-12s %8.3f s  (%.1f times ours)\n", name, *seconds, *seconds / ours);
    else if (timed_out)
        std::printf("       %-12s > %d s, stopped  (more than %.0f times ours)\n", name, timeout, timeout / ours);
    else
        std::printf("       %-12s failed\n", name);
}

void runRtf(const Options &options, const QString &program, const QDir &dir)
{
    std::size_t count = 0;
    const OtherProgram *others = otherPrograms(&count);
    for (int mib : options.rtf_sizes) {
        const QString file = dir.filePath(QStringLiteral("document-%1MB.rtf").arg(mib));
        if (!writeFile(file, sampleRtf(std::size_t(mib) * kMiB))) {
            std::printf("rtf  %4d MB  cannot write the sample\n", mib);
            continue;
        }
        OpenFigures figures;
        if (!measureInChild(program, file, dir.filePath(u"saved.rtf"_qs), figures)) {
            std::printf("rtf  %4d MB  the measurement failed\n", mib);
            continue;
        }
        printOurs("rtf", mib, figures);
        for (std::size_t i = 0; options.others && i < count; ++i) {
            if (!isInstalled(others[i]))
                continue;
            const Conversion run =
                runConversion(others[i], file.toStdString(), dir.path().toStdString(), options.other_timeout);
            const bool converted = run.result == Conversion::Result::Converted;
            printPeer(others[i].name, converted ? std::optional(run.process.seconds) : std::nullopt,
                      run.result == Conversion::Result::TimedOut, figures.shown_seconds, options.other_timeout);
        }
        std::fflush(stdout);
    }
}

void runText(const Options &options, const QString &program, const QDir &dir)
{
    for (int mib : options.text_sizes) {
        const QString file = dir.filePath(QStringLiteral("text-%1MB.txt").arg(mib));
        if (!writeFile(file, sampleText(std::size_t(mib) * kMiB))) {
            std::printf("text %4d MB  cannot write the sample\n", mib);
            continue;
        }
        OpenFigures figures;
        if (!measureInChild(program, file, dir.filePath(u"saved.rtf"_qs), figures)) {
            std::printf("text %4d MB  the measurement failed\n", mib);
            continue;
        }
        printOurs("text", mib, figures);
        for (const DesktopPeer &peer : desktopPeers()) {
            if (!options.others || !peer.installed())
                continue;
            const PeerFigures theirs = peer.open(file, options.other_timeout);
            printPeer(peer.name, theirs.seconds, theirs.timed_out, figures.shown_seconds, options.other_timeout);
            if (theirs.peak_kib > 0)
                std::printf("       %-12s peak %ld MB  (%.1f times ours)\n", "", theirs.peak_kib / 1024,
                            double(theirs.peak_kib) / double(figures.open_peak_kib));
        }
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && QByteArray(argv[1]) == "--measure") {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        return measureOpenAndSave(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    QCoreApplication app(argc, argv);
    const std::optional<Options> options = parse(app.arguments());
    if (!options) {
        std::fprintf(stderr, "usage: open_bench [--rtf-sizes 1,10,50] [--text-sizes 10,50,100] [--no-others] "
                             "[--other-timeout SECONDS] [--dir FOLDER]\n");
        return 2;
    }
    QTemporaryDir temporary(options->dir.isEmpty() ? QDir::tempPath() + u"/open_bench-XXXXXX"_qs
                                                   : options->dir + u"/open_bench-XXXXXX"_qs);
    if (!temporary.isValid()) {
        std::fprintf(stderr, "open_bench: cannot make a working folder\n");
        return 1;
    }
    const QDir dir(temporary.path());
    std::printf("Opening in the editor until shown and editable; peak memory of the whole process.\n");
    runRtf(*options, app.applicationFilePath(), dir);
    runText(*options, app.applicationFilePath(), dir);
    return 0;
}
