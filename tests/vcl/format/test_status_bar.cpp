// "Pasek stanu": each click reverses the one before, any number of times;
// the editor gives the bar its strip while the bar shows and takes it back
// while it is hidden, so it never lies under the bar, and its text stays.
#include "tests/support/main_form.h"
#include "tests/support/test_application.h"
#include "tests/support/typing.h"

#include <QStatusBar>

#include <memory>

class TestStatusBar : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void eachClickReversesTheOneBefore_data();
    void eachClickReversesTheOneBefore();

private:
    std::unique_ptr<MainForm> main_;
};

void TestStatusBar::init() { main_ = std::make_unique<MainForm>(); }

void TestStatusBar::cleanup() { main_.reset(); }

void TestStatusBar::eachClickReversesTheOneBefore_data()
{
    QTest::addColumn<bool>("maximized");
    QTest::newRow("normal window") << false;
    QTest::newRow("maximised window") << true;
}

void TestStatusBar::eachClickReversesTheOneBefore()
{
    QFETCH(bool, maximized);
    TForm1 &form = main_->form();
    if (maximized) {
        form.SetWindowState(TWindowState::wsMaximized);
        QTRY_COMPARE(form.WindowState(), TWindowState::wsMaximized);
    }
    typeText(&main_->editor(), u"text that stays"_qs);
    QWidget &bar = *main_->window().findChild<QStatusBar *>();
    const QWidget &client = *bar.parentWidget();
    QVERIFY(form.StatusBar1->Visible());

    for (int click = 1; click <= 9; ++click) {
        const bool shown_before = form.StatusBar1->Visible();
        form.Pasekstanu1->Click();
        QCoreApplication::processEvents();
        QCOMPARE(form.StatusBar1->Visible(), !shown_before);
        QCOMPARE(bar.isVisible(), !shown_before);
        const QRect editor(form.RichEdit1->Left(), form.RichEdit1->Top(), form.RichEdit1->Width(),
                           form.RichEdit1->Height());
        const int bar_height = shown_before ? 0 : TStatusBar::kDefaultHeight;
        QCOMPARE(editor, QRect(0, 0, client.width(), client.height() - bar_height));
        if (bar.isVisible()) {
            QCOMPARE(bar.geometry(), QRect(0, client.height() - bar_height, client.width(), bar_height));
            QVERIFY(!editor.intersects(bar.geometry()));
        }
        QCOMPARE(form.RichEdit1->Text(), u"text that stays");
    }
}

WERTYK_TEST_MAIN(TestStatusBar)
#include "test_status_bar.moc"
