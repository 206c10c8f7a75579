// `cmake --install` of the build this test belongs to, into a temporary
// prefix: the program, its desktop entry, its icon in every size desktops
// ask for and its AppStream metadata land where a desktop's menu and
// software centre find them, and the desktop entry says what the menu needs.

#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kProgram = QStringLiteral("bin/wertyk");
const QString kDesktopEntry = QStringLiteral("share/applications/wertyk.desktop");
const QString kIcon = QStringLiteral("share/icons/hicolor/32x32/apps/wertyk.png");
const QString kMetainfo = QStringLiteral("share/metainfo/pl.wertyk.Wertyk.metainfo.xml");

// Runs a program to its end; returns its exit code, or -1 when it did not
// start or crashed, with what it printed in `output`.
int runProgram(const QString &program, const QStringList &arguments, QString *output)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    const bool finished = process.waitForFinished(120'000);
    *output = QString::fromUtf8(process.readAll());
    if (!finished || process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

// The keys of the "[Desktop Entry]" group, with their values as written.
QMap<QString, QString> readDesktopEntry(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QMap<QString, QString> keys;
    bool inEntryGroup = false;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (line.startsWith(u'['))
            inEntryGroup = line == QLatin1String("[Desktop Entry]");
        const qsizetype equals = line.indexOf(u'=');
        if (inEntryGroup && equals > 0 && !line.startsWith(u'#'))
            keys.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return keys;
}

} // namespace

class TestInstall : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void installsProgramEntryAndIcon();
    void iconIs32By32In16Colours();
    void iconInEverySize_data();
    void iconInEverySize();
    void metainfoValidates();
    void desktopEntryKey_data();
    void desktopEntryKey();
    void desktopEntryHasCommentsInBothLanguages();
    void desktopEntryHasNoFileArgument();
    void desktopEntryValidates();

private:
    QTemporaryDir prefix_;
    QString installed(const QString &relative) const { return prefix_.filePath(relative); }
};

void TestInstall::initTestCase()
{
    QVERIFY(prefix_.isValid());
    QString output;
    const int status = runProgram(
        QStringLiteral(WERTYK_CMAKE_COMMAND),
        {QStringLiteral("--install"), QStringLiteral(WERTYK_BUILD_DIR), QStringLiteral("--prefix"), prefix_.path()},
        &output);
    QVERIFY2(status == 0, qPrintable(QStringLiteral("cmake --install failed:\n") + output));
}

void TestInstall::installsProgramEntryAndIcon()
{
    const QFileInfo program(installed(kProgram));
    QVERIFY2(program.isFile() && program.isExecutable(), qPrintable(program.filePath()));
    QVERIFY2(QFileInfo(installed(kDesktopEntry)).isFile(), qPrintable(kDesktopEntry));
    QVERIFY2(QFileInfo(installed(kIcon)).isFile(), qPrintable(kIcon));
}

void TestInstall::iconIs32By32In16Colours()
{
    const QImage icon(installed(kIcon));
    QVERIFY2(!icon.isNull(), "the installed icon is not a readable PNG");
    QCOMPARE(icon.size(), QSize(32, 32));
    QVERIFY2(icon.colorCount() > 0 && icon.colorCount() <= 16,
             qPrintable(QStringLiteral("%1 palette entries").arg(icon.colorCount())));
}

void TestInstall::iconInEverySize_data()
{
    QTest::addColumn<int>("size");
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        QTest::addRow("%d", size) << size;
}

void TestInstall::iconInEverySize()
{
    QFETCH(int, size);
    const QImage icon(installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/wertyk.png").arg(size)));
    QVERIFY2(!icon.isNull(), "no readable icon of that size");
    QCOMPARE(icon.size(), QSize(size, size));
}

void TestInstall::metainfoValidates()
{
    QVERIFY2(QFileInfo(installed(kMetainfo)).isFile(), qPrintable(kMetainfo));
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("appstreamcli"));
    if (validator.isEmpty())
        QSKIP("appstreamcli is not installed (package appstream)");
    QString output;
    const int status =
        runProgram(validator, {QStringLiteral("validate-tree"), QStringLiteral("--no-net"), prefix_.path()}, &output);
    QVERIFY2(status == 0, qPrintable(output));
}

void TestInstall::desktopEntryKey_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("type") << "Type"
                          << "Application";
    QTest::newRow("name") << "Name"
                          << "Wertyk";
    QTest::newRow("Polish name") << "Name[pl]"
                                 << "Wertyk";
    QTest::newRow("icon") << "Icon"
                          << "wertyk";
    QTest::newRow("no terminal") << "Terminal"
                                 << "false";
    QTest::newRow("categories") << "Categories"
                                << "Utility;TextEditor;";
    // The class of the program's windows, by which task bars find the entry.
    QTest::newRow("window class") << "StartupWMClass"
                                  << "Wertyk";
}

void TestInstall::desktopEntryKey()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    const auto keys = readDesktopEntry(installed(kDesktopEntry));
    QVERIFY2(keys.contains(key), qPrintable(key + QStringLiteral(" is missing")));
    QCOMPARE(keys.value(key), value);
}

void TestInstall::desktopEntryHasCommentsInBothLanguages()
{
    const auto keys = readDesktopEntry(installed(kDesktopEntry));
    QVERIFY2(!keys.value(QStringLiteral("Comment")).isEmpty(), "no English comment");
    QVERIFY2(!keys.value(QStringLiteral("Comment[pl]")).isEmpty(), "no Polish comment");
    QVERIFY(keys.value(QStringLiteral("Comment")) != keys.value(QStringLiteral("Comment[pl]")));
}

// The program reads no command line, so the menu must not offer to open files
// with it: no field code (%f, %U, ...) and nothing but the program's name.
void TestInstall::desktopEntryHasNoFileArgument()
{
    const auto keys = readDesktopEntry(installed(kDesktopEntry));
    QCOMPARE(keys.value(QStringLiteral("Exec")), QStringLiteral("wertyk"));
    QVERIFY(!keys.contains(QStringLiteral("MimeType")));
}

void TestInstall::desktopEntryValidates()
{
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validator.isEmpty())
        QSKIP("desktop-file-validate is not installed (package desktop-file-utils)");
    QString output;
    const int status = runProgram(validator, {installed(kDesktopEntry)}, &output);
    QVERIFY2(status == 0 && output.trimmed().isEmpty(), qPrintable(output));
}

QTEST_GUILESS_MAIN(TestInstall)
#include "test_install.moc"
