// Forms built from layout data: what a valid layout makes, and the clear
// error (line, component, class, setting) that each kind of broken layout
// gives instead of a silent skip.
#include "tests/support/test_application.h"

#include "vcl/form.h"
#include "vcl/layout_loader.h"
#include "vcl/layout_reader.h"
#include "vcl/main_menu.h"
#include "vcl/menu_item.h"
#include "vcl/rich_edit.h"
#include "vcl/status_bar.h"

// The Q_PROPERTY entries and the slots make the two fields and two handlers reachable by name
// through Qt's meta-object. A layout component whose name matches a field ends up in that field,
// and a handler is bound by its slot's name.
class TLayoutForm : public TForm {
    Q_OBJECT
    Q_PROPERTY(TRichEdit *RichEdit1 MEMBER RichEdit1)
    Q_PROPERTY(TMenuItem *Item1 MEMBER Item1)
public:
    using TForm::TForm;
    // Starts as null, so a non-null value after loading shows that the load filled the field.
    TRichEdit *RichEdit1 = nullptr;
    TMenuItem *Item1 = nullptr;
    // Counts handler calls, which lets a test tell a handler that was bound from one that was also
    // raised.
    int clicks = 0;
    int creates = 0;
public slots:
    void Item1Click(TObject *) { ++clicks; }
    void FormCreate(TObject *) { ++creates; }
};

namespace {

// Built from plain literals: moc does not read raw strings.
const char *const kValidLayout = "# a comment\n"
                                 "Form1: TLayoutForm {\n"
                                 "    Caption = \"Zażółć \\\"gęślą\\\" jaźń\"\n"
                                 "    ClientWidth = 300\n"
                                 "    ClientHeight = 200\n"
                                 "    Menu = MainMenu1\n"
                                 "    OnCreate = FormCreate\n"
                                 "    RichEdit1: TRichEdit {\n"
                                 "        Width = 185\n"
                                 "        Height = 89\n"
                                 "        ScrollBars = ssVertical\n"
                                 "    }\n"
                                 "    StatusBar1: TStatusBar {\n"
                                 "        Height = 19\n"
                                 "        Panels = []\n"
                                 "    }\n"
                                 "    MainMenu1: TMainMenu {\n"
                                 "        Title1: TMenuItem {\n"
                                 "            Caption = \"Plik\"\n"
                                 "            Item1: TMenuItem {\n"
                                 "                Caption = \"Nowy\"\n"
                                 "                OnClick = Item1Click\n"
                                 "            }\n"
                                 "        }\n"
                                 "    }\n"
                                 "}\n";

} // namespace

class TestLayout : public QObject {
    Q_OBJECT
private slots:
    void validLayoutBuildsTheForm();
    void brokenLayoutIsAClearError_data();
    void brokenLayoutIsAClearError();
};

void TestLayout::validLayoutBuildsTheForm()
{
    TLayoutForm form(nullptr);
    // The form already exists and the layout is applied to it. The last argument is the source
    // name that error messages begin with.
    loadLayout(form, kValidLayout, "valid.layout");
    QCOMPARE(QString::fromStdU16String(form.Name()), QStringLiteral("Form1"));
    // The escaped quotes in the layout come out as plain quotes, and the Polish letters survive
    // the way from UTF-8 to the UTF-16 caption.
    QCOMPARE(QString::fromStdU16String(form.Caption()), QString::fromUtf8("Zażółć \"gęślą\" jaźń"));
    QVERIFY(form.RichEdit1);
    QCOMPARE(QString::fromStdU16String(form.RichEdit1->Name()), QStringLiteral("RichEdit1"));
    QCOMPARE(form.RichEdit1->Owner(), &form);
    QCOMPARE(form.RichEdit1->Width(), 185);
    QCOMPARE(form.RichEdit1->ScrollBars(), TScrollStyle::ssVertical);
    // TLayoutForm has no field named MainMenu1, so the menu is looked up by object name. The
    // direct-children option also checks that the menu hangs on the form itself.
    auto *menu = form.findChild<TMainMenu *>(QStringLiteral("MainMenu1"), Qt::FindDirectChildrenOnly);
    QVERIFY(menu);
    // The layout names MainMenu1 in the Menu setting before the menu's own block appears, so a
    // reference to a later component has to resolve.
    QCOMPARE(form.Menu(), menu);
    QCOMPARE(menu->Items().size(), size_t(1));
    QCOMPARE(menu->Items()[0]->Items().size(), size_t(1));
    // Item1 sits two levels down, inside Title1, yet it fills the form's field and is owned by the
    // form, not by the menu or its parent item.
    QCOMPARE(menu->Items()[0]->Items()[0], form.Item1);
    QCOMPARE(form.Item1->Owner(), &form);
    QVERIFY(form.findChild<TStatusBar *>(QStringLiteral("StatusBar1"), Qt::FindDirectChildrenOnly));

    // Clicking goes through the bound OnClick, so the count proves that the name Item1Click was
    // tied to this form instance.
    form.Item1->Click();
    QCOMPARE(form.clicks, 1);
    // Loading binds OnCreate; only Construct raises it.
    QCOMPARE(form.creates, 0);
    // Raises the event by hand: the count going from 0 to 1 shows that FormCreate was bound
    // although loading did not call it.
    form.OnCreate(&form);
    QCOMPARE(form.creates, 1);
}

void TestLayout::brokenLayoutIsAClearError_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QStringList>("message_parts");
    const QString head = QStringLiteral("Form1: TLayoutForm {\n");
    QTest::newRow("unknown class") << head + "    Foo1: TFoo {\n    }\n}\n"
                                   << QStringList{"line 2", "Foo1 (TFoo)", "unknown class"};
    QTest::newRow("unknown setting") << head + "    RichEdit1: TRichEdit {\n        Colour = 5\n    }\n}\n"
                                     << QStringList{"line 3", "RichEdit1 (TRichEdit)", "no setting \"Colour\""};
    QTest::newRow("unknown setting of the form")
        << head + "    Colour = 5\n}\n"
        << QStringList{"line 2", "Form1 (TLayoutForm)", "no setting \"Colour\""};
    QTest::newRow("unknown event") << head + "    RichEdit1: TRichEdit {\n        OnClick = Item1Click\n    }\n}\n"
                                   << QStringList{"line 3", "RichEdit1 (TRichEdit)", "no event \"OnClick\""};
    // The form has Item1Click but no Item2Click. The lines are the form 1, MainMenu1 2, Item1 3
    // and OnClick 4. The message also names the form's class, as that is where the handler is
    // looked for.
    QTest::newRow("unknown handler")
        << head
               + "    MainMenu1: TMainMenu {\n        Item1: TMenuItem {\n            OnClick = Item2Click\n"
                 "        }\n    }\n}\n"
        << QStringList{"line 4", "Item1 (TMenuItem)", "no handler \"Item2Click\"", "TLayoutForm"};
    // The quoted text is the name of a real handler, so this fails because of the kind of value
    // and not because of the name.
    QTest::newRow("handler given as a string")
        << head
               + "    MainMenu1: TMainMenu {\n        Item1: TMenuItem {\n            OnClick = \"Item1Click\"\n"
                 "        }\n    }\n}\n"
        << QStringList{"line 4", "Item1 (TMenuItem)", "name of a handler"};
    QTest::newRow("string for a number") << head + "    RichEdit1: TRichEdit {\n        Width = \"wide\"\n    }\n}\n"
                                         << QStringList{"line 3", "RichEdit1 (TRichEdit), Width", "expected a number"};
    QTest::newRow("unknown enum value")
        << head + "    RichEdit1: TRichEdit {\n        ScrollBars = ssDiagonal\n    }\n}\n"
        << QStringList{"line 3", "RichEdit1 (TRichEdit), ScrollBars", "unknown value \"ssDiagonal\""};
    QTest::newRow("bad number") << head + "    ClientWidth = 12x\n}\n" << QStringList{"line 2", "bad number \"12x\""};
    // 99999999999 is well formed but exceeds 2147483647, the largest 32-bit int, so it needs a
    // different error from the malformed 12x above.
    QTest::newRow("number out of range") << head + "    ClientWidth = 99999999999\n}\n"
                                         << QStringList{"line 2", "Form1 (TLayoutForm), ClientWidth", "out of range"};
    // The error points at the line of the reference. It can't be decided while that line is being
    // read, since the valid layout also uses a menu before declaring it.
    QTest::newRow("unknown component") << head + "    Menu = MainMenu9\n}\n"
                                       << QStringList{"line 2", "Menu", "no such component \"MainMenu9\""};
    // The one "}" closes the editor, so the form is the object left open.
    QTest::newRow("unclosed object") << head + "    RichEdit1: TRichEdit {\n        Width = 5\n}\n"
                                     << QStringList{"line 4", "Form1 (TLayoutForm) opened on line 1 is not closed"};
    QTest::newRow("unclosed string") << head + "    Caption = \"x\n}\n" << QStringList{"line 2", "string"};
    QTest::newRow("setting without value") << head + "    Caption\n}\n" << QStringList{"line 2", "Setting = value"};
    QTest::newRow("text after the form") << head + "}\nForm2: TLayoutForm {\n}\n"
                                         << QStringList{"line 3", "after the end"};
    QTest::newRow("menu item outside a menu") << head + "    Item1: TMenuItem {\n    }\n}\n"
                                              << QStringList{"line 2", "Item1 (TMenuItem)", "inside a menu"};
    QTest::newRow("component inside a control")
        << head + "    RichEdit1: TRichEdit {\n        StatusBar1: TStatusBar {\n        }\n    }\n}\n"
        << QStringList{"line 3", "RichEdit1 (TRichEdit)", "cannot hold"};
    QTest::newRow("two components of one name")
        << head + "    RichEdit1: TRichEdit {\n    }\n    RichEdit1: TRichEdit {\n    }\n}\n"
        << QStringList{"line 4", "RichEdit1 (TRichEdit)", "second component"};
    // TLayoutForm declares RichEdit1 as a TRichEdit pointer, so a status bar of that name can't be
    // stored in the field.
    QTest::newRow("field of another class") << head + "    RichEdit1: TStatusBar {\n    }\n}\n"
                                            << QStringList{"line 2", "RichEdit1 (TStatusBar)", "not a TStatusBar"};
    QTest::newRow("layout of another form")
        << QStringLiteral("Form1: TForm2 {\n}\n") << QStringList{"line 1", "Form1 (TForm2)", "TLayoutForm"};
}

void TestLayout::brokenLayoutIsAClearError()
{
    QFETCH(QString, layout);
    QFETCH(QStringList, message_parts);
    // Each row gets a new form, so what a failed load leaves behind can't affect the next row.
    TLayoutForm form(nullptr);
    try {
        loadLayout(form, layout.toStdString(), "broken.layout");
    } catch (const ELayoutError &error) {
        const QString message = QString::fromStdU16String(error.Message());
        // The message must open with the source name passed to loadLayout, followed by a comma.
        QVERIFY2(message.startsWith(QStringLiteral("broken.layout, ")), qPrintable(message));
        for (const QString &part : message_parts)
            QVERIFY2(message.contains(part), qPrintable(message + " lacks: " + part));
        // Needed on the passing path: without it control would fall through to the failure below.
        return;
    }
    // Reached when loadLayout returns normally, which is the silent skip these rows guard against.
    QFAIL("the broken layout was accepted");
}

WERTYK_TEST_MAIN(TestLayout)
#include "test_layout.moc"
