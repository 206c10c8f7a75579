// Ways of putting plain text into a QTextDocument, side by side: the
// processor time each takes a paragraph and a character, and the memory the
// document then holds and held at the peak, a paragraph and a character.
// The document has undo off and no view; one way has the editor's layout.
// Each way runs in a process of its own (this program started again with
// --way), so that its peak memory is its own.
//
// The ways: the plain-text reader over the file's UTF-8 bytes (what opening
// a file does, decoding included), with and without the editor's layout;
// and, from text decoded beforehand, QTextCursor::insertText of 64 KB parts
// with U+2029 between paragraphs (each part in an edit block of its own, or
// all in one), insertText and insertBlock for each paragraph, a
// QTextDocumentFragment of each part, and QTextDocument::setPlainText.
//
// Left out: reading the file, drawing, the layout's work after the text is
// in, and the event loop (an open appends in slices between events).
//
//   build/bench/insert/insert_bench [--megabytes N] [--runs N] [--shapes lines,long-lines]
//   (default: 20 MB, 3 runs, both shapes; QT_QPA_PLATFORM=offscreen needs no display)
#include "bench/support/document_shapes.h"
#include "bench/support/process_figures.h"
#include "bench/support/spread.h"
#include "editor/editor_layout.h"
#include "editor/plain_text_reader.h"

#include <QApplication>
#include <QProcess>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <malloc.h>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr qsizetype kPart = 1 << 16; // as the loader hands the reader its bytes

struct Way {
    const char *name;
    const char *what;
    bool decoded; // takes the text decoded, with U+2029 between paragraphs
    std::function<void(QTextDocument &, const QByteArray &, const QString &)> insert;
};

void inParts(const QString &text, const std::function<void(const QString &)> &insert)
{
    for (qsizetype start = 0; start < text.size(); start += kPart)
        insert(text.mid(start, kPart));
}

void readInParts(QTextDocument &document, const QByteArray &bytes)
{
    const std::string_view all(bytes.constData(), std::size_t(bytes.size()));
    PlainTextReader reader(document, plainTextEncodingOf(all));
    for (qsizetype start = 0; start < bytes.size(); start += kPart)
        reader.feed(std::string_view(bytes.constData() + start, std::size_t(std::min(kPart, bytes.size() - start))));
    reader.finish();
}

const std::vector<Way> &ways()
{
    static const std::vector<Way> list = {
        {"reader", "PlainTextReader, 64 KB parts", false,
         [](QTextDocument &document, const QByteArray &bytes, const QString &) { readInParts(document, bytes); }},
        {"reader+layout", "the same under the editor's layout", false,
         [](QTextDocument &document, const QByteArray &bytes, const QString &) {
             document.setDocumentLayout(new EditorLayout(&document));
             readInParts(document, bytes);
         }},
        {"parts", "insertText of 64 KB parts, a block each", true,
         [](QTextDocument &document, const QByteArray &, const QString &text) {
             QTextCursor cursor(&document);
             inParts(text, [&](const QString &part) {
                 cursor.beginEditBlock();
                 cursor.insertText(part);
                 cursor.endEditBlock();
             });
         }},
        {"one-block", "insertText of 64 KB parts, one block", true,
         [](QTextDocument &document, const QByteArray &, const QString &text) {
             QTextCursor cursor(&document);
             cursor.beginEditBlock();
             inParts(text, [&](const QString &part) { cursor.insertText(part); });
             cursor.endEditBlock();
         }},
        {"paragraphs", "insertText + insertBlock a paragraph", true,
         [](QTextDocument &document, const QByteArray &, const QString &text) {
             QTextCursor cursor(&document);
             cursor.beginEditBlock();
             for (qsizetype start = 0; start <= text.size();) {
                 qsizetype end = text.indexOf(QChar::ParagraphSeparator, start);
                 if (end < 0)
                     end = text.size();
                 cursor.insertText(text.mid(start, end - start));
                 if (end < text.size())
                     cursor.insertBlock();
                 start = end + 1;
             }
             cursor.endEditBlock();
         }},
        {"fragments", "insertFragment of 64 KB parts", true,
         [](QTextDocument &document, const QByteArray &, const QString &text) {
             QTextCursor cursor(&document);
             inParts(text, [&](const QString &part) {
                 cursor.beginEditBlock();
                 cursor.insertFragment(QTextDocumentFragment::fromPlainText(part));
                 cursor.endEditBlock();
             });
         }},
        {"set-plain-text", "setPlainText of all", true,
         [](QTextDocument &document, const QByteArray &, const QString &text) { document.setPlainText(text); }},
    };
    return list;
}

// The child: runs one way and prints "seconds paragraphs characters held peak".
int runWay(const Way &way, const DocumentShape &shape, qint64 megabytes)
{
    const QByteArray bytes = shape.make(megabytes << 20);
    QString text;
    if (way.decoded)
        text = QString::fromUtf8(bytes).replace(u'\n', QChar::ParagraphSeparator);
    QTextDocument document;
    document.setUndoRedoEnabled(false);
    malloc_trim(0);
    // The peak so far (making the text) is not the way's: Linux starts it
    // again from the resident set now.
    std::ofstream("/proc/self/clear_refs") << "5";
    const double before = statusBytes("VmRSS");
    const double start = processorSeconds();
    way.insert(document, bytes, text);
    const double seconds = processorSeconds() - start;
    malloc_trim(0);
    std::printf("%.6f %d %d %.0f %.0f\n", seconds, document.blockCount(), document.characterCount(),
                statusBytes("VmRSS") - before, statusBytes("VmHWM") - before);
    return 0;
}

struct Figures {
    double seconds = 0, paragraphs = 0, characters = 0, held = 0, peak = 0;
};

// Runs `way` `runs` times, each in a new process; medians.
Figures measure(const Way &way, const DocumentShape &shape, qint64 megabytes, int runs)
{
    std::vector<double> seconds, held, peak;
    Figures figures;
    for (int run = 0; run < runs; ++run) {
        QProcess child;
        child.start(
            QCoreApplication::applicationFilePath(),
            {u"--way"_qs, QString::fromLatin1(way.name), QString::fromLatin1(shape.name), QString::number(megabytes)});
        if (!child.waitForFinished(-1) || child.exitCode() != 0)
            throw std::runtime_error(std::string("the way ") + way.name + " failed");
        const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
        if (fields.size() != 5)
            throw std::runtime_error(std::string("the way ") + way.name + " printed no figures");
        seconds.push_back(fields[0].toDouble());
        figures.paragraphs = fields[1].toDouble();
        figures.characters = fields[2].toDouble();
        held.push_back(fields[3].toDouble());
        peak.push_back(fields[4].toDouble());
    }
    figures.seconds = median(seconds);
    figures.held = median(held);
    figures.peak = median(peak);
    return figures;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication qt(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 5 && arguments[1] == u"--way") {
        const std::optional<DocumentShape> shape = shapeNamed(arguments[3]);
        for (const Way &way : ways())
            if (shape && arguments[2] == QLatin1String(way.name))
                return runWay(way, *shape, arguments[4].toLongLong());
        return 2;
    }
    qint64 megabytes = 20;
    int runs = 3;
    QStringList shapes = {u"lines"_qs, u"long-lines"_qs};
    for (qsizetype i = 1; i + 1 < arguments.size(); i += 2) {
        if (arguments[i] == u"--megabytes")
            megabytes = arguments[i + 1].toLongLong();
        else if (arguments[i] == u"--runs")
            runs = std::max(1, arguments[i + 1].toInt());
        else if (arguments[i] == u"--shapes")
            shapes = arguments[i + 1].split(u',');
    }
    std::printf("Processor time and memory of each way (medians of %d runs, each in a new process); memory is\n"
                "the resident set the document holds after, and at the peak, beyond what the process held before.\n",
                runs);
    try {
        for (const QString &name : shapes) {
            const std::optional<DocumentShape> shape = shapeNamed(name);
            if (!shape || QLatin1String(shape->extension) != QLatin1String("txt"))
                throw std::runtime_error("no plain-text shape " + name.toStdString());
            std::printf("\n%s: %s, %lld MB\n", shape->name, shape->what, megabytes);
            std::printf("  %-15s %-40s %8s %8s %7s %7s %7s %7s\n", "way", "", "s", "us/par", "ratio", "B/par", "B/char",
                        "peak");
            double reader_seconds = 0;
            for (const Way &way : ways()) {
                const Figures f = measure(way, *shape, megabytes, runs);
                if (reader_seconds == 0)
                    reader_seconds = f.seconds;
                std::printf("  %-15s %-40s %8.3f %8.3f %7.2f %7.0f %7.2f %7.2f\n", way.name, way.what, f.seconds,
                            f.seconds * 1e6 / f.paragraphs, f.seconds / reader_seconds, f.held / f.paragraphs,
                            f.held / f.characters, f.peak / f.characters);
                std::fflush(stdout);
            }
        }
    } catch (const std::exception &error) {
        std::fprintf(stderr, "insert_bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
