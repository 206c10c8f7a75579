// libFuzzer target: any file opens in the editor widget as Open reads it
// (as RTF when it starts as RTF, as plain text otherwise), and the editor
// lays it out and paints it at a small size with word wrap on and off, and
// takes typing at the start, at a click in the middle and at the end, Enter,
// Backspace, a double click, caret moves, a copy of everything pasted over
// it, and undoing all of that, laid out and painted after each step. The
// piece length is lowered, so that paragraphs of a few words are laid out
// in pieces and shorter ones whole.
//
// Beyond running cleanly: the edited document saved as RTF opens again the
// same, a copy of the whole text pasted over it leaves the same text,
// undoing every edit gives back the document as it was opened, plain text
// fed to the reader in pieces reads as it does at once, and RTF opened in
// parts of any size ends as one read of it builds. Qt warning of a wrong
// call is a finding too.
//
// Each input's widget size, click point, cuts and parts come from a hash of
// it, so that a saved input runs again exactly as it ran.
#include "editor/default_char_format.h"
#include "editor/document_builder.h"
#include "editor/document_exporter.h"
#include "editor/document_file.h"
#include "editor/document_loader.h"
#include "editor/editor_layout.h"
#include "editor/paragraph_pieces.h"
#include "editor/plain_text_reader.h"
#include "editor/rich_edit_widget.h"
#include "rtf/document.h"
#include "rtf/reader.h"
#include "rtf/writer.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextDocument>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

// Longer inputs are cut to this, so that each run takes milliseconds.
constexpr std::size_t kMaxInput = 64 * 1024;
// Paragraphs longer than this are laid out in pieces.
constexpr int kPieceLength = 40;
// Steps of the background layout, of a few milliseconds each, let run after
// the file is opened; most documents here are laid out in one.
constexpr int kBackgroundSteps = 20;
// Undo steps taken at most; the edits here make fewer.
constexpr int kMaxUndoSteps = 100;
// The Central European character set, as a new editor window has it.
constexpr int kEasternEuropeCharset = 238;

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "editor_fuzzer: %s\n", what);
    std::abort();
}

// Where two texts part, with a few UTF-16 units of each from there in hex,
// for a finding's report.
[[noreturn]] void failDiffering(const char *what, const QString &expected, const QString &got)
{
    qsizetype at = 0;
    while (at < expected.size() && at < got.size() && expected[at] == got[at])
        ++at;
    const auto units = [at](const QString &text) {
        std::string hex;
        for (qsizetype i = at; i < std::min(text.size(), at + 8); ++i)
            hex += (i > at ? " " : "") + QString::number(text[i].unicode(), 16).rightJustified(4, u'0').toStdString();
        return hex;
    };
    std::fprintf(stderr, "editor_fuzzer: %s: at unit %lld of %lld (now %lld): expected %s, got %s\n", what,
                 static_cast<long long>(at), static_cast<long long>(expected.size()),
                 static_cast<long long>(got.size()), units(expected).c_str(), units(got).c_str());
    std::abort();
}

// Where two documents part: the first paragraph that differs, and in it
// the first run, or its format, for a finding's report.
[[noreturn]] void failDiffering(const char *what, const rtf::Document &expected, const rtf::Document &got)
{
    const std::vector<rtf::Paragraph> &a = expected.paragraphs();
    const std::vector<rtf::Paragraph> &b = got.paragraphs();
    std::size_t paragraph = 0;
    while (paragraph < a.size() && paragraph < b.size() && a[paragraph] == b[paragraph])
        ++paragraph;
    std::string where = "paragraph " + std::to_string(paragraph) + " of " + std::to_string(a.size()) + " (now "
                        + std::to_string(b.size()) + ")";
    if (paragraph < a.size() && paragraph < b.size()) {
        const std::vector<rtf::Run> &runs = a[paragraph].runs;
        const std::vector<rtf::Run> &other = b[paragraph].runs;
        std::size_t run = 0;
        while (run < runs.size() && run < other.size() && runs[run] == other[run])
            ++run;
        if (run < runs.size() || run < other.size()) {
            where += ", run " + std::to_string(run) + " of " + std::to_string(runs.size()) + " (now "
                     + std::to_string(other.size()) + ")";
            if (run < runs.size() && run < other.size())
                where += runs[run].kind != other[run].kind   ? ": its kind"
                         : runs[run].text != other[run].text ? ": its text"
                                                             : ": its format";
        } else {
            where += ": its paragraph format";
        }
    }
    std::fprintf(stderr, "editor_fuzzer: %s: at %s\n", what, where.c_str());
    std::abort();
}

[[noreturn]] void failErrno(const char *what)
{
    std::fprintf(stderr, "editor_fuzzer: %s: %s\n", what, std::strerror(errno));
    std::abort();
}

// What is taken from an input besides its bytes.
struct Knobs {
    QSize size;
    bool wrap_first = true;
    QPointF click; // in the viewport, as fractions of its size
    std::size_t cuts[2] = {};
    std::size_t part = kLoadPartBytes; // of the file appended at a time
};

Knobs knobsOf(std::string_view input)
{
    std::uint64_t hash = 0xcbf29ce484222325u; // FNV-1a
    for (const char byte : input)
        hash = (hash ^ std::uint8_t(byte)) * 0x100000001b3u;
    const auto take = [&hash](std::uint64_t range) {
        const std::uint64_t value = hash % range;
        hash = hash / range ^ hash * 0x9e3779b97f4a7c15u;
        return value;
    };
    // One take a statement: the order of a call's arguments is the compiler's.
    Knobs knobs;
    // From narrower than one character to a few words a line.
    const int width = int(8 + take(400));
    knobs.size = QSize(width, int(8 + take(300)));
    knobs.wrap_first = take(2) == 0;
    const qreal x = qreal(take(101)) / 100;
    knobs.click = QPointF(x, qreal(take(101)) / 100);
    const std::size_t room = input.size() + 1;
    knobs.cuts[0] = take(room);
    knobs.cuts[1] = take(room);
    if (knobs.cuts[0] > knobs.cuts[1])
        std::swap(knobs.cuts[0], knobs.cuts[1]);
    // Parts that end anywhere in a file, down to every byte.
    knobs.part = 1 + take(512);
    return knobs;
}

// The input as a file, since Open reads a file by its name: a file in
// memory, named through the process's own descriptors.
class InputFile {
public:
    InputFile() : fd_(memfd_create("editor-fuzzer-input", MFD_CLOEXEC))
    {
        if (fd_ < 0)
            failErrno("memfd_create");
        name_ = QStringLiteral("/proc/self/fd/%1").arg(fd_);
    }

    // Makes `bytes` the file's content; returns the file's name.
    const QString &hold(std::string_view bytes)
    {
        if (::ftruncate(fd_, 0) != 0)
            failErrno("ftruncate");
        for (std::size_t done = 0; done < bytes.size();) {
            const ssize_t written = ::pwrite(fd_, bytes.data() + done, bytes.size() - done, off_t(done));
            if (written < 0 && errno != EINTR)
                failErrno("pwrite");
            done += written > 0 ? std::size_t(written) : 0;
        }
        return name_;
    }

private:
    int fd_;
    QString name_;
};

// A file read as Open reads it, in the editor's font, with its first part
// in and the rest to come.
std::unique_ptr<QTextDocument> openDocument(const QString &file_name, std::size_t part = kLoadPartBytes)
{
    std::unique_ptr<QTextDocument> document = openDocumentFile(file_name, part);
    setDefaultCharFormat(*document, QFont(), QColor(), kEasternEuropeCharset);
    return document;
}

// All of a file read as Open reads it.
std::unique_ptr<QTextDocument> readDocument(const QString &file_name)
{
    std::unique_ptr<QTextDocument> document = openDocument(file_name);
    DocumentLoader::finish(*document);
    return document;
}

rtf::Document contentOf(const QTextDocument &document)
{
    rtf::Document content;
    exportDocument(document, content);
    return content;
}

// Plain text fed to the reader in three parts must read as the whole did.
void checkPlainTextInParts(std::string_view input, const Knobs &knobs, const QString &whole)
{
    QTextDocument document;
    document.setUndoRedoEnabled(false);
    PlainTextReader reader(document, plainTextEncodingOf(input));
    reader.feed(input.substr(0, knobs.cuts[0]));
    reader.feed(input.substr(knobs.cuts[0], knobs.cuts[1] - knobs.cuts[0]));
    reader.feed(input.substr(knobs.cuts[1]));
    reader.finish();
    if (document.toRawText() != whole)
        failDiffering("plain text read in parts differs from the same text read at once", whole, document.toRawText());
}

// RTF appended to the editor's document in parts must end as one whole
// read of it builds.
void checkRtfInParts(std::string_view input, const rtf::Document &opened)
{
    QTextDocument document;
    document.setUndoRedoEnabled(false);
    setDefaultCharFormat(document, QFont(), QColor(), kEasternEuropeCharset);
    {
        DocumentBuilder builder(document);
        rtf::read(input, builder);
    }
    const rtf::Document whole = contentOf(document);
    if (!(opened == whole))
        failDiffering("RTF opened in parts differs from the same RTF read at once", whole, opened);
}

// An editor window with an opened file, driven as the user drives it.
class Session {
public:
    Session(const QString &file_name, const Knobs &knobs) : knobs_(knobs)
    {
        editor_.resize(knobs.size);
        editor_.setLineWrapMode(knobs.wrap_first ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
        std::unique_ptr<QTextDocument> document = openDocument(file_name, knobs.part);
        document->setParent(&editor_);
        editor_.showDocument(document.release());
        editor_.show();
        editor_.activateWindow();
        editor_.setFocus();
        // A slice or more comes from the event loop; the rest, as before a
        // key that edits.
        QCoreApplication::processEvents();
        DocumentLoader::finish(*editor_.document());
    }

    QTextDocument &document() { return *editor_.document(); }
    RichEditWidget &editor() { return editor_; }

    // Lets the layout's background pass run for a few steps, then paints.
    void layOutInBackground()
    {
        const auto *layout = qobject_cast<EditorLayout *>(document().documentLayout());
        if (!layout)
            fail("the editor does not show its document through its own layout");
        for (int step = 0; step < kBackgroundSteps && layout->hasBackgroundWork(); ++step)
            QCoreApplication::processEvents();
        paint();
    }

    // What the user sees once the event loop has had its turn.
    void paint()
    {
        QCoreApplication::processEvents();
        QImage image(editor_.size(), QImage::Format_RGB32);
        editor_.render(&image);
    }

    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = {})
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QCoreApplication::sendEvent(&editor_, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QCoreApplication::sendEvent(&editor_, &release);
    }

    void type(QStringView text)
    {
        for (const QChar c : text)
            key(Qt::Key_unknown, Qt::NoModifier, QString(c));
    }

    // A click, or with `twice` a double click, at the knobs' point.
    void click(bool twice)
    {
        QWidget &viewport = *editor_.viewport();
        const QPointF at(knobs_.click.x() * viewport.width(), knobs_.click.y() * viewport.height());
        const QPointF global = viewport.mapToGlobal(at);
        const auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
            QMouseEvent event(type, at, global, Qt::LeftButton, buttons, Qt::NoModifier);
            QCoreApplication::sendEvent(&viewport, &event);
        };
        send(QEvent::MouseButtonPress, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
        if (twice) {
            send(QEvent::MouseButtonDblClick, Qt::LeftButton);
            send(QEvent::MouseButtonRelease, Qt::NoButton);
        }
    }

    void switchWordWrap()
    {
        const bool wrapping = editor_.lineWrapMode() != QTextEdit::NoWrap;
        editor_.setLineWrapMode(wrapping ? QTextEdit::NoWrap : QTextEdit::WidgetWidth);
        editor_.ensureCursorVisible();
    }

private:
    RichEditWidget editor_;
    Knobs knobs_;
};

void edit(Session &session)
{
    session.key(Qt::Key_Home, Qt::ControlModifier);
    session.type(u"Zaż ");
    session.paint();
    session.click(false);
    session.type(u"ó");
    session.key(Qt::Key_Return);
    session.paint();
    session.click(true);
    session.type(u"w");
    session.paint();
    session.key(Qt::Key_End, Qt::ControlModifier);
    session.key(Qt::Key_Return);
    session.type(u"koniec");
    for (int i = 0; i < 8; ++i)
        session.key(Qt::Key_Backspace);
    session.paint();
}

void moveAround(Session &session)
{
    for (const int key : {Qt::Key_Up, Qt::Key_PageUp, Qt::Key_Down, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End,
                          Qt::Key_Left, Qt::Key_Right}) {
        session.key(key);
        session.paint();
    }
    // A selection, drawn with the keyboard focus in the editor and without.
    session.key(Qt::Key_Up, Qt::ShiftModifier);
    session.paint();
    session.editor().clearFocus();
    session.paint();
    session.editor().setFocus();
}

void copyAllAndPasteOverIt(Session &session)
{
    const QString text = session.document().toRawText();
    session.editor().selectAll();
    session.editor().copy();
    session.editor().paste();
    session.paint();
    if (session.document().toRawText() != text)
        failDiffering("the whole text copied and pasted over itself changed", text, session.document().toRawText());
}

// `document` as a save keeps it. Edits leave formats that no longer mean
// anything, which a save leaves out: a list label of a paragraph that lost
// one of the label's tabs is no label, and the Latin format kept beside a
// run's own (CharFormat::latin) is gone where typing put Latin text into
// the run, which then splits; so only the formats the text is shown in are
// compared.
rtf::Document asSaved(const rtf::Document &document)
{
    rtf::Document result;
    const std::vector<rtf::Paragraph> &paragraphs = document.paragraphs();
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        int tabs = 0;
        for (rtf::Run run : paragraphs[i].runs) {
            run.format.latin.reset();
            switch (run.kind) {
            case rtf::Run::Kind::Text: result.text(run.text, run.format); break;
            case rtf::Run::Kind::Tab:
                result.tab(run.format);
                ++tabs;
                break;
            case rtf::Run::Kind::LineBreak: result.lineBreak(run.format); break;
            }
        }
        rtf::ParaFormat format = paragraphs[i].format;
        if (format.list_label_tabs > tabs)
            format.list_label_tabs = 0;
        if (i + 1 < paragraphs.size())
            result.endParagraph(format);
        else
            result.endDocument(format);
    }
    return result;
}

// The document saved as RTF (as Save writes it, but into `file`) and
// opened again must be the same, text and formats.
void saveAndReopen(Session &session, InputFile &file)
{
    const rtf::Document saved = asSaved(contentOf(session.document()));
    rtf::Writer writer;
    exportDocument(session.document(), writer);
    const rtf::Document reopened = asSaved(contentOf(*readDocument(file.hold(writer.result()))));
    if (!(reopened == saved))
        failDiffering("the document saved and opened again differs", saved, reopened);
}

void undoAll(Session &session, const rtf::Document &opened)
{
    for (int step = 0; step < kMaxUndoSteps && session.document().isUndoAvailable(); ++step) {
        session.editor().undo();
        session.paint();
    }
    if (session.document().isUndoAvailable())
        fail("the edits left more undo steps than expected");
    const rtf::Document undone = contentOf(session.document());
    if (!(undone == opened))
        failDiffering("undoing every edit did not give back the document as it was opened", opened, undone);
}

// Warnings that Qt gives of itself, whatever its caller does: its font
// database tells of every font without OpenType tables for a script, and
// its text engine, which makes a superscript's or subscript's font two
// thirds of its size in whole points, of each below 1.5 points (the size
// stays). The editor never sets a QFont's size in whole points.
constexpr std::u16string_view kQtOwnWarnings[] = {u"OpenType support missing", u"QFont::setPointSize: Point size <= 0"};

// Qt's own categories (qt.*) tell of its workings; any other warning but
// those above is Qt saying that the editor called it wrongly (a position out
// of range, a size it cannot take), a finding.
void onQtMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const bool qt_own = (context.category && std::string_view(context.category).starts_with("qt."))
                        || std::any_of(std::begin(kQtOwnWarnings), std::end(kQtOwnWarnings),
                                       [&message](std::u16string_view known) { return message.contains(known); });
    if (type == QtDebugMsg || type == QtInfoMsg || (type == QtWarningMsg && qt_own))
        return;
    std::fprintf(stderr, "editor_fuzzer: Qt: %s\n", qPrintable(message));
    std::abort();
}

InputFile &inputFile()
{
    static InputFile file;
    return file;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Arguments of its own, since Qt takes out of them those it knows; they
    // live as long as the application, which lives as long as the process.
    static int argc = 1;
    static char name[] = "editor_fuzzer";
    static char *argv[] = {name, nullptr};
    new QApplication(argc, argv);
    qInstallMessageHandler(onQtMessage);
    ParagraphPieces::setPieceLength(kPieceLength);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), std::min(size, kMaxInput));
    const Knobs knobs = knobsOf(input);
    {
        InputFile &file = inputFile();
        Session session(file.hold(input), knobs);
        if (!rtf::looksLikeRtf(input))
            checkPlainTextInParts(input, knobs, session.document().toRawText());
        const rtf::Document opened = contentOf(session.document());
        if (rtf::looksLikeRtf(input))
            checkRtfInParts(input, opened);
        session.layOutInBackground();
        edit(session);
        moveAround(session);
        session.switchWordWrap();
        session.layOutInBackground();
        saveAndReopen(session, file);
        copyAllAndPasteOverIt(session);
        undoAll(session, opened);
    }
    // Objects that Qt deletes later go now, so that none outlives its input.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
