/*
 * Times a desktop editor opening a file, on an X server started for that one measurement.
 * DesktopPeer::open() starts the server, points the editor at it through DISPLAY, and polls with
 * xdotool until a window title holds the file's name. Time and peak memory are taken at the first
 * match, and the editor is then killed. Figures without seconds mean that the server or editor did
 * not start, or that the editor ended or ran out of time first; timed_out marks the last case.
 */
#include "desktop_peers.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

namespace {

// A private X server for the duration of one measurement.
class PrivateXServer {
public:
    PrivateXServer()
    {
        // -displayfd 1: the server picks a free display and writes its number.
        server_.start(u"Xvfb"_qs, {u"-displayfd"_qs, u"1"_qs, u"-screen"_qs, u"0"_qs, u"1280x1024x24"_qs,
                                   u"-nolisten"_qs, u"tcp"_qs});
        // The server writes the number when it is ready for clients, so waiting for output also
        // waits out its start-up.
        if (server_.waitForStarted(5000) && server_.waitForReadyRead(10000))
            display_ = u':' + QString::fromLatin1(server_.readLine().trimmed());
    }
    ~PrivateXServer()
    {
        server_.terminate();
        server_.waitForFinished(5000);
    }
    // ":N", empty when the server did not start.
    const QString &display() const { return display_; }

private:
    QProcess server_;
    QString display_;
};

long peakKibOf(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // "VmHWM:    5120 kB" loses its first six characters and the blanks around it, and the
        // part before the next space gives 5120.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

bool windowTitled(const QString &display, const QString &name)
{
    QProcess search;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DISPLAY"_qs, display);
    search.setProcessEnvironment(environment);
    // xdotool takes a regular expression: unescaped, "a.txt" would also match a title with
    // "abtxt".
    search.start(u"xdotool"_qs, {u"search"_qs, u"--name"_qs, QRegularExpression::escape(name)});
    return search.waitForFinished(5000) && search.exitCode() == 0 && !search.readAllStandardOutput().isEmpty();
}

} // namespace

bool DesktopPeer::installed() const
{
    return !QStandardPaths::findExecutable(QString::fromLatin1(executable)).isEmpty()
           && !QStandardPaths::findExecutable(u"Xvfb"_qs).isEmpty()
           && !QStandardPaths::findExecutable(u"xdotool"_qs).isEmpty();
}

PeerFigures DesktopPeer::open(const QString &file, int timeout_seconds) const
{
    PeerFigures figures;
    // Declared before the editor, so it is destroyed after it and the editor does not lose its
    // display early.
    PrivateXServer x;
    if (x.display().isEmpty())
        return figures;
    QProcess editor;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DISPLAY"_qs, x.display());
    // An inherited value such as "offscreen" would keep a Qt editor from showing a window on this
    // server.
    environment.remove(u"QT_QPA_PLATFORM"_qs);
    editor.setProcessEnvironment(environment);
    editor.setStandardOutputFile(QProcess::nullDevice());
    editor.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    // Runs from before the launch, so the figure includes starting the process, and also the
    // search that finds the window.
    clock.start();
    editor.start(QString::fromLatin1(executable), {file});
    if (!editor.waitForStarted(10000))
        return figures;
    const QString name = QFileInfo(file).fileName();
    while (clock.elapsed() < qint64(timeout_seconds) * 1000 && editor.state() == QProcess::Running) {
        if (windowTitled(x.display(), name)) {
            figures.seconds = clock.nsecsElapsed() / 1e9;
            // Has to be read while the editor lives, as its /proc entry goes with it.
            figures.peak_kib = peakKibOf(editor.processId());
            break;
        }
        QThread::msleep(20);
    }
    // Must be worked out before the kill below, which ends the Running state. An editor that quit
    // by itself does not count as timed out.
    figures.timed_out = !figures.seconds && editor.state() == QProcess::Running;
    editor.kill();
    editor.waitForFinished(10000);
    return figures;
}

const std::vector<DesktopPeer> &desktopPeers()
{
    static const std::vector<DesktopPeer> kPeers{{"FeatherPad", "featherpad"}, {"Mousepad", "mousepad"}};
    return kPeers;
}
