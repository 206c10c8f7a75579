// The automatic access keys of a menu group: the whole menu of the program
// and captions that test the rule's corners.
#include "vcl/access_keys.h"

#include <QTest>

using Captions = QStringList;

namespace {

std::vector<String> toStrings(const QStringList &list)
{
    std::vector<String> result;
    for (const QString &s : list)
        result.push_back(s.toStdU16String());
    return result;
}

} // namespace

class TestAccessKeys : public QObject {
    Q_OBJECT
private slots:
    void keys_data();
    void keys();
};

// Each row is one whole group, because keys are given out in caption order and a key taken by an
// earlier caption is refused to the later ones. A caption's first free letter A-Z or digit gets
// the & in front of it.
void TestAccessKeys::keys_data()
{
    QTest::addColumn<Captions>("captions");
    QTest::addColumn<Captions>("shown");
    // Plik has taken P, so Pomoc moves on to its o.
    QTest::newRow("menu bar") << Captions{"Plik", "Edycja", "Format", "Widok", "Pomoc"}
                              << Captions{"&Plik", "&Edycja", "&Format", "&Widok", "P&omoc"};
    QTest::newRow("Plik") << Captions{"Nowy", QString::fromUtf8("Otwórz... "), "Zapisz", "Drukuj",
                                      QString::fromUtf8("Zakończ")}
                          << Captions{"&Nowy", QString::fromUtf8("&Otwórz... "), "&Zapisz", "&Drukuj",
                                      QString::fromUtf8("Z&akończ")};
    // Wklej finds W taken by Wytnij and k by Kopiuj, and so gets l; Zaznacz wszystko loses Z to
    // Znajdź and gets a.
    QTest::newRow("Edycja") << Captions{
        "Cofnij",          "Wytnij", "Kopiuj", "Wklej", QString::fromUtf8("Usuń"), QString::fromUtf8("Znajdź"),
        "Zaznacz wszystko"} << Captions{"&Cofnij",
                                        "&Wytnij",
                                        "&Kopiuj",
                                        "Wk&lej",
                                        QString::fromUtf8("&Usuń"),
                                        QString::fromUtf8("&Znajdź"),
                                        "Z&aznacz wszystko"};
    QTest::newRow("Format") << Captions{"Zawijanie wierszy", "Czcionka"} << Captions{"&Zawijanie wierszy", "&Czcionka"};
    QTest::newRow("Widok") << Captions{"Pasek stanu"} << Captions{"&Pasek stanu"};
    QTest::newRow("Pomoc") << Captions{"Wyswietl pomoc"} << Captions{"&Wyswietl pomoc"};
    QTest::newRow("blanks are skipped") << Captions{" a", "a  b"} << Captions{" &a", "a  &b"};
    QTest::newRow("digits are keys") << Captions{"1st", "1 2", "x"} << Captions{"&1st", "1 &2", "&x"};
    QTest::newRow("letters outside A-Z are not keys")
        << Captions{QString::fromUtf8("óśźż"), QString::fromUtf8("Ąb"), QString::fromUtf8("äß")}
        << Captions{QString::fromUtf8("óśźż"), QString::fromUtf8("Ą&b"), QString::fromUtf8("äß")};
    // The first caption takes a and the second b, which leaves nothing for the last two: they stay
    // in the list without a key.
    QTest::newRow("repeated letters") << Captions{"aaa", "aab", "bab", "ab"} << Captions{"&aaa", "aa&b", "bab", "ab"};
    // A key counts as taken in either case: after "a", the caption "A" has none left and "Ab" gets
    // b.
    QTest::newRow("case does not matter") << Captions{"a", "A", "Ab"} << Captions{"&a", "A", "A&b"};
    QTest::newRow("punctuation is skipped") << Captions{"...a", "-b"} << Captions{"...&a", "-&b"};
    // An ampersand of the caption itself is doubled to be shown literally; in "&&&a" the first two
    // are that character and the third marks the key.
    QTest::newRow("ampersand is shown as it is") << Captions{"&a", "b&"} << Captions{"&&&a", "&b&&"};
    QTest::newRow("empty caption") << Captions{"", "a"} << Captions{"", "&a"};
    QTest::newRow("empty group") << Captions{} << Captions{};
}

// The group goes through withAccessKeys in one call, and the whole list is compared, so the order
// and number of captions count too.
void TestAccessKeys::keys()
{
    QFETCH(Captions, captions);
    QFETCH(Captions, shown);
    QStringList result;
    for (const String &s : withAccessKeys(toStrings(captions)))
        result.append(QString::fromStdU16String(s));
    QCOMPARE(result, shown);
}

QTEST_APPLESS_MAIN(TestAccessKeys)
#include "test_access_keys.moc"
