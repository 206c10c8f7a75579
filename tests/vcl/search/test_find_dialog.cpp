// The Find dialog as the main window's "Znajdź" opens it: one modeless
// window that keeps its text and its place, reports each press once with
// the user's choices, and goes with the main window.
#include "search_fixture.h"

#include <QScreen>
#include <QTimer>

namespace {

// Counts the OnFind notifications it is bound to and keeps what the dialog
// held at each.
class FindCounter : public QObject {
    Q_OBJECT
public:
    explicit FindCounter(TFindDialog &dialog) : dialog_(dialog)
    {
        dialog.OnFind.Bind(this, metaObject()->indexOfSlot("found(TObject*)"));
    }
    int count = 0;
    QString text;
    TFindOptions options = 0;

public slots:
    void found(TObject *sender)
    {
        QCOMPARE(sender, &dialog_);
        ++count;
        text = QString::fromStdU16String(dialog_.FindText());
        options = dialog_.Options();
    }

private:
    TFindDialog &dialog_;
};

} // namespace

class TestFindDialog : public QObject {
    Q_OBJECT
private slots:
    void opensOnceAndKeepsItsText();
    void remembersTextAndPlaceBetweenOpenings();
    void firstOpensCentredAThirdDown();
    void reportsEachPressOnceWithTheUsersChoices();
    void takesAtMost255Characters();
    void closesWithTheMainWindow();
    void letsTheUserGoOnTypingInTheEditor();
    void takesNoInputWhileTheErrorBoxIsShown();
};

void TestFindDialog::opensOnceAndKeepsItsText()
{
    SearchFixture fixture;
    TFindDialog &find = *fixture.form().FindDialog1;
    QVERIFY(fixture.dialog() == nullptr);
    QCOMPARE(find.Options(), TFindOptions(frDown));

    QVERIFY(find.Execute());
    QDialog *first = fixture.dialog();
    QVERIFY(first && first->isVisible() && !first->isModal());
    QCOMPARE(first->parentWidget(), &FormWindow::of(fixture.form()));
    fixture.field().setText("typed, not yet searched");

    QVERIFY(find.Execute());
    QCOMPARE(FormWindow::of(fixture.form()).findChildren<QDialog *>().size(), 1);
    QCOMPARE(fixture.dialog(), first);
    QCOMPARE(fixture.field().text(), "typed, not yet searched");
}

void TestFindDialog::remembersTextAndPlaceBetweenOpenings()
{
    SearchFixture fixture;
    TFindDialog &find = *fixture.form().FindDialog1;
    find.Execute();
    fixture.field().setText("kot");
    fixture.control<QCheckBox>("Match case").setChecked(true);
    fixture.pressFindNext();
    fixture.dialog()->move(123, 234);
    fixture.control<QPushButton>("Cancel").click();
    QVERIFY(!fixture.dialog()->isVisible());
    QCOMPARE(QString::fromStdU16String(find.FindText()), "kot");

    find.Execute();
    QVERIFY(fixture.dialog()->isVisible());
    QCOMPARE(fixture.field().text(), "kot");
    QVERIFY(fixture.control<QCheckBox>("Match case").isChecked());
    QCOMPARE(fixture.dialog()->pos(), QPoint(123, 234));

    // Escape closes it too; the place it had then and the text typed since
    // the last press are the ones kept.
    fixture.dialog()->move(50, 60);
    fixture.field().setText("pies");
    QTest::keyClick(&fixture.field(), Qt::Key_Escape);
    QVERIFY(!fixture.dialog()->isVisible());
    QCOMPARE(QString::fromStdU16String(find.FindText()), "pies");
    find.Execute();
    QCOMPARE(fixture.dialog()->pos(), QPoint(50, 60));
    QCOMPARE(fixture.field().text(), "pies");
}

void TestFindDialog::firstOpensCentredAThirdDown()
{
    SearchFixture fixture;
    fixture.form().FindDialog1->Execute();
    const QRect frame = fixture.dialog()->frameGeometry();
    const QRect area = FormWindow::of(fixture.form()).screen()->availableGeometry();
    QCOMPARE(frame.x(), area.x() + (area.width() - frame.width()) / 2);
    QCOMPARE(frame.y(), area.y() + (area.height() - frame.height()) / 3);
}

void TestFindDialog::reportsEachPressOnceWithTheUsersChoices()
{
    SearchFixture fixture;
    TFindDialog &find = *fixture.form().FindDialog1;
    FindCounter counter(find);
    find.Execute();

    QTest::keyClicks(&fixture.field(), "ma");
    QTest::keyClick(&fixture.field(), Qt::Key_Return);
    QCOMPARE(counter.count, 1);
    QCOMPARE(counter.text, "ma");
    QCOMPARE(counter.options, TFindOptions(frDown));

    fixture.control<QRadioButton>("Up").setChecked(true);
    fixture.control<QCheckBox>("Match whole word only").setChecked(true);
    fixture.control<QCheckBox>("Match case").setChecked(true);
    fixture.pressFindNext();
    QCOMPARE(counter.count, 2);
    QCOMPARE(counter.options, TFindOptions(frMatchCase | frWholeWord));
    QVERIFY(fixture.dialog()->isVisible());
}

void TestFindDialog::takesAtMost255Characters()
{
    SearchFixture fixture;
    TFindDialog &find = *fixture.form().FindDialog1;
    find.Execute();
    fixture.field().setText(QString(300, u'x'));
    fixture.pressFindNext();
    QCOMPARE(find.FindText(), String(255, u'x'));
}

void TestFindDialog::closesWithTheMainWindow()
{
    SearchFixture fixture;
    fixture.form().FindDialog1->Execute();
    QVERIFY(fixture.dialog()->isVisible());
    // Closing the main window ends the message loop, as in the program.
    QTimer::singleShot(0, [&] { fixture.form().Close(); });
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!fixture.dialog()->isVisible());
    QVERIFY(!fixture.form().Visible());
}

void TestFindDialog::letsTheUserGoOnTypingInTheEditor()
{
    SearchFixture fixture;
    fixture.form().Znajd1->Click();
    fixture.field().setText("b");
    fixture.type("ab");
    fixture.pressFindNext();
    QCOMPARE(fixture.form().RichEdit1->SelStart(), 1);
    // Typing replaces the selection; the next press searches the new text.
    fixture.type("bb");
    fixture.form().RichEdit1->SetSelStart(0);
    fixture.pressFindNext();
    QCOMPARE(fixture.form().RichEdit1->SelStart(), 1);
    QCOMPARE(fixture.editor().toPlainText(), "abb");
}

// The error box is application-modal: the Find dialog is disabled while it
// is up and takes input again once it is gone.
void TestFindDialog::takesNoInputWhileTheErrorBoxIsShown()
{
    SearchFixture fixture;
    fixture.form().FindDialog1->Execute();
    // Inert but drawn as it was: it stays enabled.
    bool dialog_enabled_under_box = false;
    QTimer::singleShot(0, [&] {
        dialog_enabled_under_box = fixture.dialog()->isEnabled();
        QTest::keyClick(fixture.dialog()->windowHandle(), Qt::Key_X);
        QApplication::activeModalWidget()->close();
    });
    Application->MessageBox(u"Cannot open file", u"Wertyk", MB_OK | MB_ICONERROR);
    QVERIFY(dialog_enabled_under_box);
    QVERIFY(fixture.field().text().isEmpty());
    QVERIFY(fixture.dialog()->isEnabled());
}

QTEST_MAIN(TestFindDialog)
#include "test_find_dialog.moc"
