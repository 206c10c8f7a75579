// The program's exit: code 0 when the main window closes, and the
// last-resort report with code 1 when the start-up fails before the loop.
#include <QProcess>
#include <QTest>

// Runs the child program once per test and judges it from outside, by its exit code and what it
// wrote to standard error. A process of its own is needed because the exit code of a whole program
// is what is tested.
class TestLastResort : public QObject {
    Q_OBJECT
private slots:
    void brokenLayoutIsReportedWithExitCode1();
    void closingTheMainWindowEndsWithExitCode0();

private:
    static QProcess *run(const QString &mode);
};

// The caller owns the returned process. The offscreen platform lets the child show windows without
// a display, and a child still running after 30 seconds only causes a warning here.
QProcess *TestLastResort::run(const QString &mode)
{
    auto *child = new QProcess;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child->setProcessEnvironment(environment);
    child->start(QStringLiteral(CHILD_PROGRAM), {mode});
    if (!child->waitForFinished(30000))
        qWarning("the child program did not end");
    return child;
}

void TestLastResort::brokenLayoutIsReportedWithExitCode1()
{
    std::unique_ptr<QProcess> child(run(QStringLiteral("broken")));
    // A crash would also give a nonzero code, so the normal exit is checked first.
    QCOMPARE(child->exitStatus(), QProcess::NormalExit);
    QCOMPARE(child->exitCode(), 1);
    const QString report = QString::fromLocal8Bit(child->readAllStandardError());
    QVERIFY2(report.contains(QStringLiteral("ELayoutError")), qPrintable(report));
    QVERIFY2(report.contains(QStringLiteral("line 4, Ruler1 (TRuler): unknown class")), qPrintable(report));
}

void TestLastResort::closingTheMainWindowEndsWithExitCode0()
{
    std::unique_ptr<QProcess> child(run(QStringLiteral("closing")));
    QCOMPARE(child->exitStatus(), QProcess::NormalExit);
    QCOMPARE(child->exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestLastResort)
#include "test_last_resort.moc"
