// The main window's menu as the user sees and drives it: the tree with its
// captions and access keys, the keyboard, items that are never changed, and
// the edit commands of "Edycja".
#include "tests/support/main_form.h"
#include "tests/support/test_application.h"
#include "tests/support/typing.h"

#include <QClipboard>
#include <QMenu>
#include <QMenuBar>

#include <memory>

namespace {

// A title's shown caption and the shown captions of its commands, with the
// '&' that marks each access key.
struct MenuOfTitle {
    QString title;
    // In menu order, since the lists are compared element by element.
    QStringList commands;
};

// Captions are compared exactly, including the space that ends "&Otwórz... ". Within a menu no two
// commands share an access key: "Z&akończ" uses A because "&Zapisz" has Z. The titles differ among
// themselves likewise, so "P&omoc" uses O beside "&Plik".
const QList<MenuOfTitle> kExpectedMenus = {
    {"&Plik", {"&Nowy", QString::fromUtf8("&Otwórz... "), "&Zapisz", "&Drukuj", QString::fromUtf8("Z&akończ")}},
    {"&Edycja",
     {"&Cofnij", "&Wytnij", "&Kopiuj", "Wk&lej", QString::fromUtf8("&Usuń"), QString::fromUtf8("&Znajdź"),
      "Z&aznacz wszystko"}},
    {"&Format", {"&Zawijanie wierszy", "&Czcionka"}},
    {"&Widok", {"&Pasek stanu"}},
    {"P&omoc", {"&Wyswietl pomoc"}},
};

} // namespace

class TestMainMenu : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init() and cleanup() around each test function and each data row, so every
    // case starts with a new window, an empty editor and no leftover selection.
    void init() { main_ = std::make_unique<MainForm>(); }
    void cleanup()
    {
        // A case may end with its menu still open, as altKeyOpensEachTitle does. The popup is
        // closed before the window that owns it is destroyed.
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        main_.reset();
    }

    void treeCaptionsAndAccessKeys();
    void everyCommandIsBoundButUsunAndNoTitleIs();
    void noShortcutNoCheckMarkNothingDisabled();
    void altKeyOpensEachTitle_data();
    void altKeyOpensEachTitle();
    void accessKeyChoosesTheCommandInTheOpenMenu();
    void openingATitleRunsNoHandler();
    void usunDoesNothingWithTextSelected();
    void selectAllThenCutEmptiesTheEditor();
    void undoAndSelectAllInAnEmptyEditorRaiseNothing();
    void togglingCommandsShowNoCheckMark();

private:
    QMenuBar &bar() const { return *main_->window().findChild<QMenuBar *>(); }
    // Paragraph breaks come back as CR LF here, whatever was typed or pasted.
    QString text() const { return QString::fromStdU16String(main_->form().RichEdit1->Text()); }
    // Opens the title with Alt and its key, then presses `key` in its menu.
    void choose(Qt::Key title, Qt::Key command);

    std::unique_ptr<MainForm> main_;
};

void TestMainMenu::choose(Qt::Key title, Qt::Key command)
{
    QTest::keyClick(&main_->window(), title, Qt::AltModifier);
    // The popup may need turns of the event loop to appear. If it never does, the macro returns
    // from here, so the key below is not sent to a null widget.
    QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
    QTest::keyClick(QApplication::activePopupWidget(), command);
    // Waits for the menu to close, so that the next choose() cannot take this popup for its own.
    QTRY_VERIFY(!QApplication::activePopupWidget());
}

void TestMainMenu::treeCaptionsAndAccessKeys()
{
    const QList<QAction *> titles = bar().actions();
    // Checked before the loop, which uses the same index for both lists.
    QCOMPARE(titles.size(), kExpectedMenus.size());
    for (int i = 0; i < titles.size(); ++i) {
        QCOMPARE(titles[i]->text(), kExpectedMenus[i].title);
        QMenu *menu = titles[i]->menu();
        QVERIFY(menu);
        QStringList commands;
        for (QAction *action : menu->actions()) {
            QVERIFY2(!action->menu(), "menus have no submenus");
            QVERIFY2(!action->isSeparator(), "menus have no separators");
            commands.append(action->text());
        }
        QCOMPARE(commands, kExpectedMenus[i].commands);
    }
}

// Reads the form's own menu items instead of the QActions built for the screen, as only they tell
// whether a handler is bound.
void TestMainMenu::everyCommandIsBoundButUsunAndNoTitleIs()
{
    const TForm1 &form = main_->form();
    int commands = 0;
    for (const TMenuItem *title : form.MainMenu1->Items()) {
        QVERIFY(!title->OnClick.IsBound());
        for (const TMenuItem *item : title->Items()) {
            ++commands;
            // Checks both directions at once: Usu1 must have no handler, and every other command
            // must have one.
            QCOMPARE(item->OnClick.IsBound(), item != form.Usu1);
        }
    }
    // 5 + 7 + 2 + 1 + 1 commands. Without the count, an empty menu tree would pass the loops
    // above.
    QCOMPARE(commands, 16);
}

void TestMainMenu::noShortcutNoCheckMarkNothingDisabled()
{
    for (QAction *title : bar().actions()) {
        QVERIFY(title->isEnabled());
        for (QAction *action : title->menu()->actions()) {
            QVERIFY2(action->shortcut().isEmpty(), qPrintable(action->text()));
            QVERIFY2(!action->isCheckable(), qPrintable(action->text()));
            QVERIFY2(action->isEnabled(), qPrintable(action->text()));
            QVERIFY2(action->isVisible(), qPrintable(action->text()));
        }
    }
    // The name of "Otwórz... " speaks of Ctrl+O, which opens nothing.
    QTest::keyClick(&main_->window(), Qt::Key_O, Qt::ControlModifier);
    QVERIFY(!QApplication::activeModalWidget());
}

void TestMainMenu::altKeyOpensEachTitle_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("menu");
    // The second column is the popup's object name, which tells the menus apart without relying on
    // their captions.
    QTest::newRow("Alt+P") << int(Qt::Key_P) << "Plik1";
    QTest::newRow("Alt+E") << int(Qt::Key_E) << "Edycja1";
    QTest::newRow("Alt+F") << int(Qt::Key_F) << "Format1";
    QTest::newRow("Alt+W") << int(Qt::Key_W) << "Widok1";
    QTest::newRow("Alt+O") << int(Qt::Key_O) << "Pomoc1";
}

void TestMainMenu::altKeyOpensEachTitle()
{
    QFETCH(int, key);
    QFETCH(QString, menu);
    QTest::keyClick(&main_->window(), Qt::Key(key), Qt::AltModifier);
    QTRY_VERIFY(QApplication::activePopupWidget());
    QCOMPARE(QApplication::activePopupWidget()->objectName(), menu);
}

// The same letter means different things at the two levels: W with Alt opens "Widok", but in the
// open "Edycja" menu it chooses "Wytnij".
void TestMainMenu::accessKeyChoosesTheCommandInTheOpenMenu()
{
    QGuiApplication::clipboard()->setText(QString::fromUtf8("wklejony tekst ż"));
    choose(Qt::Key_E, Qt::Key_L);
    QCOMPARE(text(), QString::fromUtf8("wklejony tekst ż"));
    choose(Qt::Key_E, Qt::Key_A);
    // The text is a single paragraph, so the selection must be as long as the whole text.
    QCOMPARE(main_->form().RichEdit1->SelLength(), int(text().size()));
    choose(Qt::Key_E, Qt::Key_W);
    QCOMPARE(text(), QString());
    // Undo takes back only the cut. The paste before it stays, so the pasted text is there again.
    choose(Qt::Key_E, Qt::Key_C);
    QCOMPARE(text(), QString::fromUtf8("wklejony tekst ż"));
}

void TestMainMenu::openingATitleRunsNoHandler()
{
    typeText(&main_->editor(), QStringLiteral("abc"));
    // Selects just the "b", so that a cut, a paste, a select-all or an undo run by mistake would
    // change the text or the selection compared below.
    main_->form().RichEdit1->SetSelStart(1);
    main_->form().RichEdit1->SetSelLength(1);
    for (QAction *title : bar().actions()) {
        title->menu()->popup(QPoint(0, 0));
        QTRY_COMPARE(QApplication::activePopupWidget(), title->menu());
        title->menu()->close();
    }
    QCOMPARE(text(), QStringLiteral("abc"));
    QCOMPARE(main_->form().RichEdit1->SelStart(), 1);
    QCOMPARE(main_->form().RichEdit1->SelLength(), 1);
    QVERIFY(!QApplication::activeModalWidget());
    // Still visible, so opening "Widok" has not run the command that toggles the status bar.
    QVERIFY(main_->form().StatusBar1->Visible());
}

void TestMainMenu::usunDoesNothingWithTextSelected()
{
    typeText(&main_->editor(), QStringLiteral("one two"));
    // Selects "two", units 4 to 6. The command has something it could delete, and yet both text
    // and selection must stay.
    main_->form().RichEdit1->SetSelStart(4);
    main_->form().RichEdit1->SetSelLength(3);
    choose(Qt::Key_E, Qt::Key_U);
    QCOMPARE(text(), QStringLiteral("one two"));
    QCOMPARE(main_->form().RichEdit1->SelStart(), 4);
    QCOMPARE(main_->form().RichEdit1->SelLength(), 3);
}

void TestMainMenu::selectAllThenCutEmptiesTheEditor()
{
    typeText(&main_->editor(), QString::fromUtf8("Zażółć\ngęślą jaźń"));
    choose(Qt::Key_E, Qt::Key_A);
    choose(Qt::Key_E, Qt::Key_W);
    QCOMPARE(text(), QString());
    // The clipboard's plain text has '\n' for the break, while the editor's text has CR LF for the
    // same break.
    QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromUtf8("Zażółć\ngęślą jaźń"));
    choose(Qt::Key_E, Qt::Key_L);
    // After the first paste the caret stands behind the pasted text, so the second copy follows
    // with no break between "jaźń" and "Zażółć".
    choose(Qt::Key_E, Qt::Key_L);
    QCOMPARE(text(), QString::fromUtf8("Zażółć\r\ngęślą jaźńZażółć\r\ngęślą jaźń"));
}

void TestMainMenu::undoAndSelectAllInAnEmptyEditorRaiseNothing()
{
    TForm1 &form = main_->form();
    // Click() goes straight to the item's handler with no menu open. An exception raised there
    // would show as a modal error box, which is checked for at the end.
    form.Cofnij1->Click();
    form.Znajdnastpny1->Click();
    form.Wytnij1->Click();
    form.Kopiuj1->Click();
    QCOMPARE(text(), QString());
    QVERIFY(!QApplication::activeModalWidget());
}

void TestMainMenu::togglingCommandsShowNoCheckMark()
{
    // An odd number of clicks leaves both settings opposite to where they began, so a check mark
    // that followed either of them would differ from its first state.
    for (int i = 0; i < 3; ++i) {
        main_->form().Zawijaniewierszy1->Click();
        main_->form().Pasekstanu1->Click();
    }
    for (QAction *title : bar().actions())
        for (QAction *action : title->menu()->actions())
            QVERIFY(!action->isChecked());
}

WERTYK_TEST_MAIN(TestMainMenu)
#include "test_main_menu.moc"
