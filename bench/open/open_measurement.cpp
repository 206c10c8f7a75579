/*
 * Loads a file into a live editor widget, waits for the first paint, types a key, saves, and
 * carries the timings from a child process back to its parent. The child side runs these steps in
 * order on one editor and prints a single "figures" line. The parent side starts the program with
 * --measure, waits for it to end and reads that line by position, so both must keep the same order
 * and number of words.
 */
#include "open_measurement.h"

#include "vcl/internal/rich_edit_document.h"
#include "vcl/rich_edit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QTextDocument>
#include <QTextEdit>

#include <cstdio>

namespace {

// Notes the first paint of a widget.
class PaintWatcher : public QObject {
public:
    bool painted = false;

protected:
    // Passing the event to the base class, which returns false, lets the watched widget still do
    // its painting.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

long peakKib()
{
    QFile status(u"/proc/self/status"_qs);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // A line such as "VmHWM:   2048 kB" loses its first 6 characters and is trimmed to "2048 kB",
    // whose first word gives 2048.
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

void typeKey(QWidget *widget)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, u"x"_qs);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, u"x"_qs);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}

} // namespace

int measureOpenAndSave(const QString &file, const QString &save_to)
{
    TRichEdit edit(nullptr);
    QElapsedTimer clock;
    clock.start();
    edit.Lines()->LoadFromFile(file.toStdU16String());
    const double loaded = clock.nsecsElapsed() / 1e9;

    // The editor's view owns the document it shows.
    auto *view = qobject_cast<QTextEdit *>(RichEditDocument::of(edit).parent());
    if (!view) {
        std::fprintf(stderr, "the editor's view cannot be found\n");
        return 1;
    }
    // The filter sits on the viewport because a QTextEdit draws its text there.
    PaintWatcher watcher;
    view->viewport()->installEventFilter(&watcher);
    view->resize(854, 582);
    view->show();
    view->setFocus();
    while (!watcher.painted)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    // sendEvent delivers before it returns; processEvents then handles what the key press left
    // queued.
    typeKey(view);
    QApplication::processEvents();
    if (RichEditDocument::of(edit).characterAt(0) != u'x') {
        std::fprintf(stderr, "the typed key did not reach the document\n");
        return 1;
    }
    // The clock has run since before the load, so this figure includes the load time.
    const double shown = clock.nsecsElapsed() / 1e9;
    const long open_peak = peakKib();
    // Undone before the clock restarts, so neither timing includes it.
    edit.Undo();

    clock.restart();
    edit.Lines()->SaveToFile(save_to.toStdU16String());
    const double saved = clock.nsecsElapsed() / 1e9;
    std::printf("figures %.6f %.6f %.6f %ld %ld %ld\n", loaded, shown, saved, open_peak, peakKib(),
                long(RichEditDocument::of(edit).characterCount()));
    return 0;
}

bool measureInChild(const QString &program, const QString &file, const QString &save_to, OpenFigures &figures)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(program, {u"--measure"_qs, file, save_to});
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        return false;
    for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        // The marker and six figures make seven words; other output is passed over, and `figures`
        // stays untouched when no line fits.
        if (words.size() == 7 && words[0] == "figures") {
            figures = {words[1].toDouble(), words[2].toDouble(), words[3].toDouble(),
                       words[4].toLong(),   words[5].toLong(),   words[6].toLong()};
            return true;
        }
    }
    return false;
}
