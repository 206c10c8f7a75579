// The language of the dialogs under the system locale this test is started
// with: the environment variable EXPECTED_LANGUAGE says which one ("pl" or
// "en") the Find dialog and Qt's own dialogs must then speak.
#include "search_fixture.h"
#include "vcl/internal/translations.h"

#include <QGroupBox>
#include <QLabel>

// Checks one language per run: the expected one is read from the environment, while the dialogs
// follow the locale the process started with, so the two have to agree. The translations are
// installed once, before the first test builds a dialog. Each label row then opens the Find dialog
// afresh and looks for one text among those its widgets show; the last test asks Qt's translators
// directly and builds no dialog.
class TestTranslations : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { installTranslations(*QCoreApplication::instance()); }
    void findDialogLabels_data();
    void findDialogLabels();
    void qtDialogsFollow();

private:
    // Any value other than pl, an unset variable included, makes the run expect English.
    static bool polish() { return qEnvironmentVariable("EXPECTED_LANGUAGE") == u"pl"; }
};

// The access key marks belong to the expected texts, so a translation with a missing or moved &
// fails its row.
void TestTranslations::findDialogLabels_data()
{
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("polish");
    QTest::newRow("title") << "Find"
                           << "Znajdź";
    QTest::newRow("field") << "Fi&nd what:"
                           << "Z&najdź:";
    QTest::newRow("find button") << "&Find Next"
                                 << "&Znajdź następny";
    QTest::newRow("close button") << "Cancel"
                                  << "Anuluj";
    QTest::newRow("match case") << "Match &case"
                                << "Uwzględniaj &wielkość liter";
    QTest::newRow("whole word") << "Match &whole word only"
                                << "Tylko &całe wyrazy";
    QTest::newRow("direction") << "Direction"
                               << "Kierunek";
    QTest::newRow("up") << "&Up"
                        << "W &górę";
    QTest::newRow("down") << "&Down"
                          << "W &dół";
}

void TestTranslations::findDialogLabels()
{
    QFETCH(QString, english);
    QFETCH(QString, polish);
    SearchFixture fixture;
    fixture.form().FindDialog1->Execute();
    const QDialog &dialog = *fixture.dialog();

    // Texts are compared as whole strings, so the title "Find" is not satisfied by the button's
    // "&Find Next".
    QStringList shown{dialog.windowTitle()};
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        shown << label->text();
    for (const QAbstractButton *button : dialog.findChildren<QAbstractButton *>())
        shown << button->text();
    for (const QGroupBox *box : dialog.findChildren<QGroupBox *>())
        shown << box->title();
    // The fetched variable polish hides the member function of that name, hence the this->.
    const QString expected = this->polish() ? polish : english;
    QVERIFY2(shown.contains(expected), qPrintable(expected + " not among " + shown.join(" | ")));
}

// Qt's own dialogs (Open, Save, Font, Print) take their texts from Qt's
// translation.
void TestTranslations::qtDialogsFollow()
{
    // translate() hands back the source text when no translation is found, so under Polish any
    // other text proves that Qt's own translation is loaded.
    const QString open = QCoreApplication::translate("QFileDialog", "Look in:");
    const QString font = QCoreApplication::translate("QFontDialog", "Select Font");
    if (polish()) {
        QCOMPARE_NE(open, "Look in:");
        QCOMPARE_NE(font, "Select Font");
    } else {
        QCOMPARE(open, "Look in:");
        QCOMPARE(font, "Select Font");
    }
}

QTEST_MAIN(TestTranslations)
#include "test_translations.moc"
