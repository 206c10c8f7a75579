// The shared holder of a format's rarer parts (a run's Latin format, a
// paragraph's list): copies share one value, which goes with the last of
// them, and holders compare by what they hold.
#include "rtf/shared_value.h"

#include <QTest>

#include <string>
#include <utility>
#include <vector>

namespace {

// A value that counts how many of it are alive.
struct Counted {
    static inline int alive = 0;
    std::string text;

    explicit Counted(std::string t) : text(std::move(t)) { ++alive; }
    Counted(const Counted &other) : text(other.text) { ++alive; }
    Counted(Counted &&other) noexcept : text(std::move(other.text)) { ++alive; }
    ~Counted() { --alive; }
    friend bool operator==(const Counted &a, const Counted &b) { return a.text == b.text; }
};

using Holder = rtf::SharedValue<Counted>;

} // namespace

class TestSharedValue : public QObject {
    Q_OBJECT

private slots:
    void init() { Counted::alive = 0; }
    void copiesShareOneValue();
    void lastHolderDestroysIt();
    void comparesByContent_data();
    void comparesByContent();
};

void TestSharedValue::copiesShareOneValue()
{
    const Holder first(Counted("a"));
    const Holder copy = first;
    Holder assigned;
    assigned = copy;
    QCOMPARE(first.get(), copy.get());
    QCOMPARE(first.get(), assigned.get());
    QCOMPARE(first->text, std::string("a"));
    QCOMPARE(Counted::alive, 1);
}

// Copies, moves, assignments (onto itself too), swaps and resets in any
// order: the value lives while a holder has it, and is destroyed once.
void TestSharedValue::lastHolderDestroysIt()
{
    {
        Holder a(Counted("a"));
        Holder b(Counted("b"));
        std::vector<Holder> copies(5, a);
        Holder moved = std::move(copies[0]);
        QVERIFY(!copies[0]);
        QVERIFY(moved);
        Holder &same = a;
        a = same;
        a = std::move(same);
        QCOMPARE(a->text, std::string("a"));
        b.swap(moved);
        QCOMPARE(b->text, std::string("a"));
        QCOMPARE(moved->text, std::string("b"));
        copies.clear();
        a.reset();
        QCOMPARE(Counted::alive, 2);
        b = moved; // the last holder of "a" lets go
        QCOMPARE(Counted::alive, 1);
        QCOMPARE(b.get(), moved.get());
    }
    QCOMPARE(Counted::alive, 0);
}

void TestSharedValue::comparesByContent_data()
{
    QTest::addColumn<QString>("first");  // empty for no value
    QTest::addColumn<QString>("second"); // as first; "same" for a copy of it
    QTest::addColumn<bool>("equal");
    QTest::newRow("a copy") << "x"
                            << "same" << true;
    QTest::newRow("another holder of an equal value") << "x"
                                                      << "x" << true;
    QTest::newRow("different values") << "x"
                                      << "y" << false;
    QTest::newRow("no value and a value") << ""
                                          << "x" << false;
    QTest::newRow("neither holds one") << ""
                                       << "" << true;
}

void TestSharedValue::comparesByContent()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, equal);
    auto holding = [](const QString &text) { return text.isEmpty() ? Holder() : Holder(Counted(text.toStdString())); };
    const Holder a = holding(first);
    const Holder b = second == u"same" ? a : holding(second);
    QCOMPARE(a == b, equal);
    QCOMPARE(b == a, equal);
}

QTEST_GUILESS_MAIN(TestSharedValue)
#include "test_shared_value.moc"
