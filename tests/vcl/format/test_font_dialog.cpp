// "Czcionka" as a user meets it: the Font dialog opens on its own font
// ("MS Sans Serif", 8 points the first time, then the font last accepted),
// OK hands the choice to the editor, Cancel changes nothing; the character
// set and the colour are taken only as the dialog's rules say.
#include "dialog_user.h"
#include "tests/support/main_form.h"
#include "tests/support/test_application.h"
#include "vcl/internal/qt_font.h"
#include "vcl/internal/rich_edit_document.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QRegularExpression>

#include <memory>

namespace {

// What the dialog shows in its fields.
struct Shown {
    // Holds the texts as displayed, not the values behind them, so a test can compare what the
    // user sees in one step.
    QString face, size, style, color, script;
    bool underline = false, strikeout = false;
    bool operator==(const Shown &) const = default;
};

// The initialisers follow the field order of Shown. Five of them are strings, so swapping two
// would still compile and only mix up the comparison. A widget that is not found by its name ends
// the program through qFatal.
Shown shownIn(QDialog &dialog)
{
    return {DialogUser::box(dialog, "face").currentText(),     DialogUser::box(dialog, "size").currentText(),
            DialogUser::box(dialog, "style").currentText(),    DialogUser::box(dialog, "color").currentText(),
            DialogUser::box(dialog, "script").currentText(),   DialogUser::check(dialog, "underline").isChecked(),
            DialogUser::check(dialog, "strikeout").isChecked()};
}

// The result is allocated by QTest::toString and freed by QCOMPARE when it reports a failure. An
// unticked box leaves its place in the list empty.
char *describe(const Shown &shown)
{
    return QTest::toString(QStringList{shown.face, shown.size, shown.style, shown.color, shown.script,
                                       shown.underline ? u"underline"_qs : u""_qs,
                                       shown.strikeout ? u"strikeout"_qs : u""_qs}
                               .join(u", "));
}

} // namespace

namespace QTest {
// These specialisations make a failed QCOMPARE print both values. They must stand before the first
// comparison of their type, or the general template would already be in use.
template <>
char *toString(const Shown &shown)
{
    return describe(shown);
}
// Styles are run together as letters, so bold and underline print as "BU"; the colour is printed
// in hexadecimal.
template <>
char *toString(const TFont &font)
{
    const TFontStyles style = font.Style();
    return QTest::toString(
        u"%1, height %2, style %3%4%5%6, colour %7, charset %8"_qs.arg(QString::fromStdU16String(font.Name()))
            .arg(font.Height())
            .arg(style.Contains(TFontStyle::fsBold) ? "B" : "")
            .arg(style.Contains(TFontStyle::fsItalic) ? "I" : "")
            .arg(style.Contains(TFontStyle::fsUnderline) ? "U" : "")
            .arg(style.Contains(TFontStyle::fsStrikeOut) ? "S" : "")
            .arg(font.Color(), 0, 16)
            .arg(font.Charset()));
}
} // namespace QTest

class TestFontDialog : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void chooseThenCancelOnTheNextOpenings();
    void colourStaysAutomaticUntilPicked();
    void charsetAndColourRules_data();
    void charsetAndColourRules();
    void cancelOrCloseChangesNothing_data();
    void cancelOrCloseChangesNothing();
    void anUninstalledFaceShowsASubstituteUnderItsName();
    void familyWithoutFoundry_data();
    void familyWithoutFoundry();
    void listsEachFamilyOnceByItsOwnName();

private:
    // Each test, and each data row, gets a form of its own, because the dialog remembers the last
    // accepted font and would carry it into the next one.
    std::unique_ptr<MainForm> main_;
};

void TestFontDialog::init() { main_ = std::make_unique<MainForm>(); }

// Runs after a failed check too. Without it, init() would build the new form while the old one
// still exists, since the assignment destroys the old one last.
void TestFontDialog::cleanup() { main_.reset(); }

// Accepts a full set of choices on the first opening, then cancels two more openings, each of
// which must start from the accepted font.
void TestFontDialog::chooseThenCancelOnTheNextOpenings()
{
    TForm1 &form = main_->form();
    // An installed family is preferred; the made-up name serves only where the font database is
    // empty.
    const QString face = QFontDatabase::families().value(0, u"Some Face"_qs);
    Shown first;
    // Must exist before Click(), which does not return until the dialog closes: the timer fires
    // inside the dialog's own event loop.
    DialogUser choose([&](QDialog &dialog) {
        // Only recorded here and compared after Click(). A failing QCOMPARE would return from this
        // lambda alone and leave the dialog open, with the test stuck in it.
        first = shownIn(dialog);
        DialogUser::type(DialogUser::box(dialog, "face"), face);
        DialogUser::pick(DialogUser::box(dialog, "style"), u"Bold"_qs);
        DialogUser::type(DialogUser::box(dialog, "size"), u"14"_qs);
        DialogUser::pick(DialogUser::box(dialog, "color"), u"Red"_qs);
        DialogUser::toggle(DialogUser::check(dialog, "underline"));
        DialogUser::press(dialog, QDialogButtonBox::Ok);
    });
    form.Czcionka1->Click();
    // Tells a dialog that never showed from one that showed wrong values.
    QVERIFY(choose.answered());
    QCOMPARE(first, (Shown{u"MS Sans Serif"_qs, u"8"_qs, u"Regular"_qs, u"Automatic"_qs, u"Western"_qs}));

    TFont expected;
    expected.SetName(face.toStdU16String());
    // 14 points at 96 dots per inch are 14 * 96 / 72 = 18.67 pixels, rounded to 19; the minus sign
    // marks a character height. Going back, 19 * 72 / 96 = 14.25 is read as size 14.
    expected.SetHeight(-19);
    expected.SetStyle({TFontStyle::fsBold, TFontStyle::fsUnderline});
    expected.SetColor(clRed);
    // The face has changed, so the character set comes from the script shown, Western.
    expected.SetCharset(ANSI_CHARSET);
    QCOMPARE(form.FontDialog1->Font(), expected);
    QCOMPARE(form.RichEdit1->Font(), expected);
    QCOMPARE(form.RichEdit1->Font().Size(), 14);
    // The Font property alone could hold the choice without using it, so the document's default
    // font and the palette are checked as well.
    const QFont editor_font = RichEditDocument::of(*form.RichEdit1).defaultFont();
    QCOMPARE(editor_font.family(), face);
    QCOMPARE(editor_font.pointSize(), 14);
    QVERIFY(editor_font.bold() && editor_font.underline());
    QCOMPARE(main_->editor().palette().color(QPalette::Text), QColor(Qt::red));

    const Shown accepted{face, u"14"_qs, u"Bold"_qs, u"Red"_qs, u"Western"_qs, true, false};
    // The second cancelled opening shows whether the first left anything behind: the size 30 typed
    // in opening 2 must not appear in opening 3.
    for (int opening = 2; opening <= 3; ++opening) {
        Shown later;
        // A DialogUser answers one dialog and then stops its timer, so each opening needs a new
        // one.
        DialogUser cancel([&](QDialog &dialog) {
            later = shownIn(dialog);
            DialogUser::type(DialogUser::box(dialog, "size"), u"30"_qs);
            DialogUser::pick(DialogUser::box(dialog, "style"), u"Italic"_qs);
            DialogUser::pick(DialogUser::box(dialog, "color"), u"Blue"_qs);
            DialogUser::press(dialog, QDialogButtonBox::Cancel);
        });
        form.Czcionka1->Click();
        QVERIFY(cancel.answered());
        QCOMPARE(later, accepted);
        QCOMPARE(form.FontDialog1->Font(), expected);
        QCOMPARE(form.RichEdit1->Font(), expected);
    }
}

// Accepting the dialog after changing only the style must not turn the automatic colour into a
// fixed one.
void TestFontDialog::colourStaysAutomaticUntilPicked()
{
    TForm1 &form = main_->form();
    // Read from the running editor, because the automatic colour depends on the palette in use.
    const QColor automatic = main_->editor().palette().color(QPalette::Text);
    DialogUser bold([](QDialog &dialog) {
        DialogUser::pick(DialogUser::box(dialog, "style"), u"Bold"_qs);
        DialogUser::press(dialog, QDialogButtonBox::Ok);
    });
    form.Czcionka1->Click();
    QVERIFY(bold.answered());
    QVERIFY(form.RichEdit1->Font().Style().Contains(TFontStyle::fsBold));
    QCOMPARE(form.RichEdit1->Font().Color(), clWindowText);
    QCOMPARE(main_->editor().palette().color(QPalette::Text), automatic);
}

// The character set changes only when a script is picked or the face becomes another one; the
// colour changes only when one is picked. Each row opens with navy, so an untouched colour is
// expected back as navy.
void TestFontDialog::charsetAndColourRules_data()
{
    QTest::addColumn<TFontCharset>("opened_charset");
    QTest::addColumn<QString>("face");   // typed; empty: left alone
    QTest::addColumn<QString>("script"); // picked; empty: left alone
    QTest::addColumn<QString>("color");  // picked; empty: left alone
    QTest::addColumn<TFontCharset>("charset");
    QTest::addColumn<TColor>("expected_color");
    QTest::newRow("nothing picked") << DEFAULT_CHARSET << ""
                                    << ""
                                    << "" << DEFAULT_CHARSET << clNavy;
    // Letter case does not make another face, so the character set stays, yet the name is taken
    // over exactly as typed.
    QTest::newRow("same face in other case") << DEFAULT_CHARSET << "ms SANS serif"
                                             << ""
                                             << "" << DEFAULT_CHARSET << clNavy;
    // Nothing is picked in the script list, but a new face makes the script on display count: the
    // default set becomes ANSI.
    QTest::newRow("other face: the script shown") << DEFAULT_CHARSET << "Wertyk Test Face"
                                                  << ""
                                                  << "" << ANSI_CHARSET << clNavy;
    // A picked script wins over both the set the dialog opened with and the change of face.
    QTest::newRow("other face, script picked") << EASTEUROPE_CHARSET << "Wertyk Test Face"
                                               << "Cyrillic"
                                               << "" << TFontCharset(204) << clNavy;
    QTest::newRow("same face, script picked") << DEFAULT_CHARSET << ""
                                              << "Greek"
                                              << "" << TFontCharset(161) << clNavy;
    // The opened set differs from Western here, so a dialog that fell back to Western on OK would
    // fail.
    QTest::newRow("Central European kept") << EASTEUROPE_CHARSET << ""
                                           << ""
                                           << "" << EASTEUROPE_CHARSET << clNavy;
    // Automatic is an entry like the others and must replace navy with the window text colour.
    QTest::newRow("Automatic picked") << DEFAULT_CHARSET << ""
                                      << ""
                                      << "Automatic" << DEFAULT_CHARSET << clWindowText;
    QTest::newRow("Lime picked") << DEFAULT_CHARSET << ""
                                 << ""
                                 << "Lime" << DEFAULT_CHARSET << clLime;
}

void TestFontDialog::charsetAndColourRules()
{
    QFETCH(TFontCharset, opened_charset);
    QFETCH(QString, face);
    QFETCH(QString, script);
    QFETCH(QString, color);
    QFETCH(TFontCharset, charset);
    QFETCH(TColor, expected_color);
    TFontDialog &font_dialog = *main_->form().FontDialog1;
    TFont opened = font_dialog.Font();
    opened.SetCharset(opened_charset);
    opened.SetColor(clNavy);
    font_dialog.SetFont(opened);

    DialogUser user([&](QDialog &dialog) {
        if (!face.isEmpty())
            DialogUser::type(DialogUser::box(dialog, "face"), face);
        if (!script.isEmpty())
            DialogUser::pick(DialogUser::box(dialog, "script"), script);
        if (!color.isEmpty())
            DialogUser::pick(DialogUser::box(dialog, "color"), color);
        DialogUser::press(dialog, QDialogButtonBox::Ok);
    });
    // Runs the dialog directly, without the menu item. True means it was accepted, so answered()
    // needs no check of its own.
    QVERIFY(font_dialog.Execute());
    QCOMPARE(font_dialog.Font().Name(), face.isEmpty() ? opened.Name() : face.toStdU16String());
    QCOMPARE(font_dialog.Font().Charset(), charset);
    QCOMPARE(font_dialog.Font().Color(), expected_color);
    // No row touches the size, so it stays at 8 points: 8 * 96 / 72 = 10.67, rounded to 11.
    QCOMPARE(font_dialog.Font().Height(), -11);
}

void TestFontDialog::cancelOrCloseChangesNothing_data()
{
    QTest::addColumn<bool>("by_escape");
    QTest::newRow("Cancel") << false;
    QTest::newRow("Escape") << true;
}

// Changes three fields before leaving, so there is something to discard. Both ways out have to
// leave the dialog's font and the editor's font equal to the copies taken beforehand.
void TestFontDialog::cancelOrCloseChangesNothing()
{
    QFETCH(bool, by_escape);
    TForm1 &form = main_->form();
    const TFont dialog_font = form.FontDialog1->Font();
    const TFont editor_font = form.RichEdit1->Font();
    DialogUser user([&](QDialog &dialog) {
        DialogUser::type(DialogUser::box(dialog, "face"), u"Other"_qs);
        DialogUser::pick(DialogUser::box(dialog, "script"), u"Greek"_qs);
        DialogUser::pick(DialogUser::box(dialog, "color"), u"Red"_qs);
        // QDialog itself turns Escape into a rejection, so the key goes to the dialog and not to
        // the field last used.
        if (by_escape)
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            DialogUser::press(dialog, QDialogButtonBox::Cancel);
    });
    form.Czcionka1->Click();
    QVERIFY(user.answered());
    QCOMPARE(form.FontDialog1->Font(), dialog_font);
    QCOMPARE(form.RichEdit1->Font(), editor_font);
    // Would also catch a choice that reached the document while the Font property still reports
    // the old one.
    QCOMPARE(RichEditDocument::of(*form.RichEdit1).defaultFont().family(), u"MS Sans Serif"_qs);
}

void TestFontDialog::anUninstalledFaceShowsASubstituteUnderItsName()
{
    // Compared without regard to case, as an installed face under another spelling would be used
    // and leave no substitute to observe.
    if (QFontDatabase::families().contains(u"MS Sans Serif"_qs, Qt::CaseInsensitive))
        QSKIP("\"MS Sans Serif\" is installed here, so no substitute shows");
    QString face_field;
    QString drawn_in;
    DialogUser user([&](QDialog &dialog) {
        face_field = DialogUser::box(dialog, "face").currentText();
        // QFontInfo names the font actually matched for drawing, while the family of the QFont
        // would just repeat the requested name.
        drawn_in = QFontInfo(dialog.findChild<QLabel *>(u"sample"_qs)->font()).family();
        DialogUser::press(dialog, QDialogButtonBox::Ok);
    });
    QVERIFY(main_->form().FontDialog1->Execute());
    QCOMPARE(face_field, u"MS Sans Serif"_qs);
    QVERIFY(!drawn_in.isEmpty());
    QVERIFY(drawn_in != u"MS Sans Serif"_qs);
    // Accepting must keep the requested name and not store the substitute's.
    QCOMPARE(main_->form().FontDialog1->Font().Name(), u"MS Sans Serif");
}

// Only a bracketed part at the very end, with a name before it, is dropped. "Odd [1] Face" has
// text after its brackets, and "[x]" would have nothing left, so both stay whole.
void TestFontDialog::familyWithoutFoundry_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("shown");
    QTest::newRow("no foundry") << u"DejaVu Sans"_qs << u"DejaVu Sans"_qs;
    QTest::newRow("unknown foundry") << u"Nimbus Sans [UKWN]"_qs << u"Nimbus Sans"_qs;
    QTest::newRow("foundry with a blank") << u"Nimbus Sans [URW ]"_qs << u"Nimbus Sans"_qs;
    QTest::newRow("brackets inside the name") << u"Odd [1] Face"_qs << u"Odd [1] Face"_qs;
    QTest::newRow("nothing but brackets") << u"[x]"_qs << u"[x]"_qs;
}

void TestFontDialog::familyWithoutFoundry()
{
    QFETCH(QString, family);
    QFETCH(QString, shown);
    // The leading :: is needed: inside this class the plain name means the test method itself.
    QCOMPARE(::familyWithoutFoundry(family), shown);
}

// Qt names a family made by several foundries once per foundry, with the
// foundry in brackets; the dialog lists each family once, as the user knows
// it. (The URW fonts that the printing packages bring come so.)
void TestFontDialog::listsEachFamilyOnceByItsOwnName()
{
    QStringList listed;
    DialogUser user([&](QDialog &dialog) {
        // The entries are copied out while the dialog is still open, so nothing refers to its
        // widgets afterwards.
        const QComboBox &faces = DialogUser::box(dialog, "face");
        for (int i = 0; i < faces.count(); ++i)
            listed << faces.itemText(i);
        DialogUser::press(dialog, QDialogButtonBox::Cancel);
    });
    // Cancel makes Execute() return false. A dialog that never opened could do so too, which is
    // why the list must also not be empty.
    QVERIFY(!main_->form().FontDialog1->Execute());
    QVERIFY(!listed.isEmpty());
    QStringList expected;
    // Keeps the first occurrence of each shortened name, so "Nimbus Sans [UKWN]" and "Nimbus Sans
    // [URW ]" would give one "Nimbus Sans". The comparison below covers the order as well.
    for (const QString &family : QFontDatabase::families())
        if (const QString name = ::familyWithoutFoundry(family); !expected.contains(name))
            expected << name;
    QCOMPARE(listed, expected);
    // The expected list itself relies on familyWithoutFoundry(), so this pattern checks the result
    // independently: it finds a blank and a bracketed part at the end of a name, such as " [URW
    // ]".
    const QRegularExpression foundry(uR"( \[[^\]]*\]$)"_qs);
    for (const QString &family : listed)
        QVERIFY2(!foundry.match(family).hasMatch(), qPrintable(family));
}

WERTYK_TEST_MAIN(TestFontDialog)
#include "test_font_dialog.moc"
