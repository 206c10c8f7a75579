// A file's bytes read once: every part arrives whole however the parts fall
// against the pages given back, and the memory of what was read goes back
// to the system on the way.
#include "editor/read_once_bytes.h"

#include <QTest>

#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// The byte at `index` of the test's bytes: never zero, which is what a page
// given back too early reads as.
char byteAt(std::size_t index) { return char(1 + index * 7 % 251); }

std::string pattern(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = byteAt(i);
    return bytes;
}

// The process's resident memory, in bytes.
std::size_t residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    std::size_t size = 0, resident = 0;
    statm >> size >> resident;
    return resident * std::size_t(::sysconf(_SC_PAGESIZE));
}

} // namespace

class TestReadOnceBytes : public QObject {
    Q_OBJECT
private slots:
    void everyPartWhole_data();
    void everyPartWhole();
    void readBytesGiveTheirMemoryBack();
};

void TestReadOnceBytes::everyPartWhole_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("part");

    QTest::newRow("parts of less than a page") << 5'000'000 << 4095;
    QTest::newRow("parts of a page") << 5'000'000 << 4096;
    QTest::newRow("parts as the loader takes them") << 5'000'000 << 65536;
    QTest::newRow("parts just over a release") << 5'000'000 << (1 << 20) + 1;
    QTest::newRow("one part of all") << 5'000'000 << 5'000'000;
    QTest::newRow("a few bytes") << 10 << 3;
}

void TestReadOnceBytes::everyPartWhole()
{
    QFETCH(int, size);
    QFETCH(int, part);
    ReadOnceBytes bytes(pattern(std::size_t(size)));
    std::size_t at = 0;
    while (!bytes.atEnd()) {
        const std::string_view taken = bytes.take(std::size_t(part));
        QCOMPARE(taken.size(), std::min(std::size_t(part), std::size_t(size) - at));
        for (std::size_t i = 0; i < taken.size(); ++i)
            if (taken[i] != byteAt(at + i))
                QFAIL(qPrintable(QStringLiteral("byte %1 is wrong").arg(at + i)));
        at += taken.size();
    }
    QCOMPARE(at, std::size_t(size));
    QVERIFY(bytes.take(std::size_t(part)).empty());
}

void TestReadOnceBytes::readBytesGiveTheirMemoryBack()
{
    constexpr std::size_t kSize = 64 << 20;
    ReadOnceBytes bytes(pattern(kSize));
    const std::size_t before = residentBytes();
    while (!bytes.atEnd())
        bytes.take(1 << 16);
    QVERIFY2(residentBytes() + kSize / 2 < before, "the bytes read still take their memory");
}

QTEST_MAIN(TestReadOnceBytes)
#include "test_read_once_bytes.moc"
