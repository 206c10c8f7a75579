// The editor component's settings as a user meets them (wrapping, scroll
// bars, hidden selection, Tab and Enter), its text limit on typing and
// pasting, RTF and plain text on the clipboard, and what pastes and drops
// take from other programs.
#include "tests/support/test_application.h"
#include "tests/support/typing.h"

#include "vcl/form.h"
#include "vcl/internal/form_window.h"
#include "vcl/rich_edit.h"

#include <QClipboard>
#include <QDropEvent>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextList>

#include <memory>

namespace {

// A shown form holding one editor that has the keyboard focus.
struct EditorOnForm {
    // The order matters: the editor is placed before the form is shown, and focus is asked for
    // once the window is active, since a widget in an inactive window doesn't get keyboard focus.
    // Focus may arrive later through the event loop, hence the retrying check.
    EditorOnForm()
    {
        form.SetClientWidth(400);
        form.SetClientHeight(300);
        edit = new TRichEdit(&form);
        edit->SetBounds(0, 0, 400, 300);
        edit->SetScrollBars(TScrollStyle::ssVertical);
        form.Show();
        QVERIFY(QTest::qWaitForWindowActive(&FormWindow::of(form)));
        edit->SetFocus();
        QTRY_VERIFY(edit->Focused());
    }
    // Finds the Qt widget behind the component by type, which is unambiguous because the form
    // holds a single editor.
    QTextEdit &widget() const { return *FormWindow::of(form).findChild<QTextEdit *>(); }
    QString text() const { return QString::fromStdU16String(edit->Text()); }
    void type(const QString &keys) const { typeText(&widget(), keys); }

    // Owns the editor created in the constructor, so nothing here deletes it.
    TForm form{nullptr};
    TRichEdit *edit = nullptr;
};

// Puts plain text, and RTF if given, on the clipboard. A null array means that no RTF format is
// offered at all, which differs from offering one with unusable content.
void setClipboard(const QString &plain, const QByteArray &rtf = {})
{
    auto *data = new QMimeData;
    data->setText(plain);
    if (!rtf.isNull())
        data->setData(QStringLiteral("text/rtf"), rtf);
    // The clipboard takes ownership of the data object, so it must not be deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
}

// Whether any pixel of the editor's text area has the colour of a focused
// selection.
bool showsSelection(QTextEdit &widget)
{
    // The Active colour group is asked for by name, so the colour searched for stays the same
    // after the window loses focus.
    const QColor highlight = widget.palette().color(QPalette::Active, QPalette::Highlight);
    const QImage image = widget.viewport()->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == highlight)
                return true;
    return false;
}

// Whether `document` holds anything the editor's layout does not lay out:
// a frame (tables are frames), a list or an image.
bool holdsMoreThanParagraphs(const QTextDocument &document)
{
    // The root frame itself always exists, so only frames below it count.
    if (!document.rootFrame()->childFrames().isEmpty())
        return true;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.textList())
            return true;
        // An image is stored in the text as a character with an image format, so finding one means
        // looking at each fragment of the paragraph.
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                return true;
    }
    return false;
}

} // namespace

class TestRichEdit : public QObject {
    Q_OBJECT
private slots:
    void defaults();
    void linesWrapAndOnlyAVerticalBarShowsWhileNeeded();
    void selectionHiddenWhileUnfocused();
    void tabTypesNothingAndKeepsTheFocus_data();
    void tabTypesNothingAndKeepsTheFocus();
    void enterStartsALine();
    void typingStopsAtTheLimit();
    void pasteIsCutShortAtTheLimit_data();
    void pasteIsCutShortAtTheLimit();
    void rtfPasteIsCutShortAtTheLimitWithItsFormats();
    void copyOffersRtfAndPlainText();
    void pastePrefersRtf();
    void copyAndPasteKeepFormatsAndAddNoParagraph();
    void copyKeepsTheRangeAsItWas_data();
    void copyKeepsTheRangeAsItWas();
    void pasteAndDropTakeOnlyRtfOrPlainText_data();
    void pasteAndDropTakeOnlyRtfOrPlainText();
    void editCommandsInAnyState();
};

void TestRichEdit::defaults()
{
    EditorOnForm f;
    QCOMPARE(f.edit->MaxLength(), 0);
    // A MaxLength of 0 goes together with this large TextLimit, so zero doesn't mean an editor
    // that takes no text.
    QCOMPARE(f.edit->TextLimit(), 2147483632);
    QCOMPARE(QString::fromStdU16String(f.edit->Font().Name()), QStringLiteral("MS Sans Serif"));
    // A negative height gives the character height in pixels. At 96 dots per inch, 11 * 72 / 96 =
    // 8.25, which agrees with the 8 points checked below.
    QCOMPARE(f.edit->Font().Height(), -11);
    QCOMPARE(f.widget().document()->defaultFont().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(f.widget().document()->defaultFont().pointSize(), 8);
    QVERIFY(!f.widget().isReadOnly());
    QVERIFY(f.text().isEmpty());
}

void TestRichEdit::linesWrapAndOnlyAVerticalBarShowsWhileNeeded()
{
    EditorOnForm f;
    QScrollBar *vertical = f.widget().verticalScrollBar();
    QScrollBar *horizontal = f.widget().horizontalScrollBar();
    // The 300 letters hold no space, so they can fit the 400-pixel width only if the line breaks
    // inside the word.
    f.type(QString(300, u'x'));
    QTRY_VERIFY(f.widget().document()->firstBlock().layout()->lineCount() > 1);
    // The wrapped lines still fit the height, so the bar stays away although ssVertical is set:
    // the setting allows a bar and doesn't force one.
    QVERIFY(!vertical->isVisible());
    QVERIFY(!horizontal->isVisible());
    // Forty more paragraphs overflow the 300-pixel height, which is what brings the vertical bar
    // out.
    for (int i = 0; i < 40; ++i)
        QTest::keyClick(&f.widget(), Qt::Key_Return);
    QTRY_VERIFY(vertical->isVisible());
    QVERIFY(!horizontal->isVisible());
    f.edit->Lines()->Clear();
    QTRY_VERIFY(!vertical->isVisible());
}

// Hidden means drawn exactly as if nothing were selected: text in colours
// of its own keeps them.
void TestRichEdit::selectionHiddenWhileUnfocused()
{
    EditorOnForm f;
    // Writes through a cursor on the document, because typed keys couldn't give the three runs
    // different formats.
    QTextCursor cursor(f.widget().document());
    QTextCharFormat blue;
    blue.setForeground(Qt::blue);
    QTextCharFormat red_bold;
    red_bold.setForeground(Qt::red);
    red_bold.setFontWeight(QFont::Bold);
    cursor.insertText(QStringLiteral("blue text "), blue);
    cursor.insertText(QStringLiteral("red bold"), red_bold);
    cursor.insertText(QStringLiteral(" plain"), QTextCharFormat());
    f.edit->SelectAll();
    // Shows first that a focused selection can be detected, so that the later comparison isn't
    // passed by an editor that never draws one.
    QTRY_VERIFY(showsSelection(f.widget()));
    // A second top-level window takes the focus away, so the editor loses both focus and window
    // activation.
    QLineEdit other;
    other.show();
    other.activateWindow();
    other.setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QTRY_VERIFY(!f.edit->Focused());
    // Taken while the selection still exists, to be compared with a picture taken after it is
    // removed.
    const QImage hidden = f.widget().viewport()->grab().toImage();
    // The selection is hidden, not dropped: 10 characters of blue text, 8 of red bold and 6 of
    // plain make 24.
    QCOMPARE(f.edit->SelLength(), 24);
    f.edit->SetSelLength(0);
    // Comparing whole pictures also catches changed text colours, which a search for the highlight
    // colour would miss.
    QCOMPARE(hidden, f.widget().viewport()->grab().toImage());
}

void TestRichEdit::tabTypesNothingAndKeepsTheFocus_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Tab") << Qt::KeyboardModifiers(Qt::NoModifier);
    QTest::newRow("Shift+Tab") << Qt::KeyboardModifiers(Qt::ShiftModifier);
}

void TestRichEdit::tabTypesNothingAndKeepsTheFocus()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);
    EditorOnForm f;
    f.type(QStringLiteral("ab"));
    // Qt reports Shift+Tab as a key of its own, Key_Backtab. The key goes to the widget that has
    // the focus, as a real key press would.
    QTest::keyClick(QApplication::focusWidget(), modifiers & Qt::ShiftModifier ? Qt::Key_Backtab : Qt::Key_Tab,
                    modifiers);
    QVERIFY(f.edit->Focused());
    f.type(QStringLiteral("c"));
    // The result "abc" shows that no tab character came between the letters. The focus needs its
    // own check above, since type() sends keys to the editor whether or not it is focused.
    QCOMPARE(f.text(), QStringLiteral("abc"));
}

void TestRichEdit::enterStartsALine()
{
    EditorOnForm f;
    f.type(QStringLiteral("a"));
    QTest::keyClick(&f.widget(), Qt::Key_Return);
    f.type(QStringLiteral("b"));
    // The component reports a paragraph break as CR LF, while the Qt document holds it as a single
    // character.
    QCOMPARE(f.text(), QStringLiteral("a\r\nb"));
}

void TestRichEdit::typingStopsAtTheLimit()
{
    EditorOnForm f;
    f.edit->SetTextLimit(5);
    f.type(QStringLiteral("abcdefg"));
    // The first five letters fit and the remaining two are dropped, leaving the accepted text
    // untouched.
    QCOMPARE(f.text(), QStringLiteral("abcde"));
    // A paragraph break is two characters: it does not fit in one.
    f.edit->SetTextLimit(6);
    QTest::keyClick(&f.widget(), Qt::Key_Return);
    QCOMPARE(f.text(), QStringLiteral("abcde"));
    // Typing over a selection frees what the selection held.
    f.edit->SetSelStart(1);
    // Selects "bc" of "abcde". Replacing it leaves 3 characters under a limit of 6, so X, Y and Z
    // fit and W is refused.
    f.edit->SetSelLength(2);
    f.type(QStringLiteral("XYZW"));
    QCOMPARE(f.text(), QStringLiteral("aXYZde"));
}

// The limit counts UTF-16 units in the form Text() returns, where a break is CR LF. Each row gives
// the text before, whether it is selected, the limit, the clipboard and the text expected
// afterwards.
void TestRichEdit::pasteIsCutShortAtTheLimit_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("select_all");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("after");
    QTest::newRow("fits") << "ab" << false << 10 << "cd"
                          << "abcd";
    QTest::newRow("cut short") << "ab" << false << 5 << "12345678"
                               << "ab123";
    QTest::newRow("CR LF is two") << "" << false << 4 << "a\r\nb"
                                  << "a\r\nb";
    // The LF counts as two: 1 for "a", 2 for the break and 1 for "b" reach the limit of 4, so "c"
    // is lost.
    QTest::newRow("LF is two") << "" << false << 4 << "a\nbc"
                               << "a\r\nb";
    // "a" and the break use up all 3, so the text ends in a break with nothing after it.
    QTest::newRow("lone CR is two") << "" << false << 3 << "a\rb"
                                    << "a\r\n";
    // After "a" one unit is left, and half a break must not be inserted, so the paste ends one
    // short of the limit.
    QTest::newRow("break not split") << "" << false << 2 << "a\r\nb"
                                     << "a";
    // The emoji takes two UTF-16 units and just one is free. Keeping half of it would leave an
    // invalid lone surrogate.
    QTest::newRow("surrogate pair not split") << "" << false << 2 << QString::fromUtf8("a😀") << "a";
    QTest::newRow("full editor") << "abc" << false << 3 << "x"
                                 << "abc";
    // The selected text is about to go, so the room is the whole limit of 3 and not zero.
    QTest::newRow("selection replaced") << "abc" << true << 3 << "wxyz"
                                        << "wxy";
}

void TestRichEdit::pasteIsCutShortAtTheLimit()
{
    QFETCH(QString, before);
    QFETCH(bool, select_all);
    QFETCH(int, limit);
    QFETCH(QString, clipboard);
    QFETCH(QString, after);
    EditorOnForm f;
    f.type(before);
    if (select_all)
        f.edit->SelectAll();
    // Set after the starting text is typed, so the limit acts on the paste alone.
    f.edit->SetTextLimit(limit);
    setClipboard(clipboard);
    f.edit->PasteFromClipboard();
    QCOMPARE(f.text(), after);
}

void TestRichEdit::rtfPasteIsCutShortAtTheLimitWithItsFormats()
{
    EditorOnForm f;
    f.edit->SetTextLimit(8);
    setClipboard(QStringLiteral("Hello world"), "{\\rtf1\\ansi {\\b Hello}\\par world}");
    f.edit->PasteFromClipboard();
    // "Hello" takes 5, the paragraph break 2 and "w" 1, which makes 8. The RTF is cut by its
    // visible text, not by the length of its markup.
    QCOMPARE(f.text(), QStringLiteral("Hello\r\nw"));
    QTextCursor cursor(f.widget().document());
    // A cursor's charFormat describes the character before it, so position 1 reads the format of
    // the first letter.
    cursor.setPosition(1);
    QCOMPARE(cursor.charFormat().fontWeight(), int(QFont::Bold));
    // A second paste into the full editor must change nothing.
    f.edit->PasteFromClipboard();
    QCOMPARE(f.text(), QStringLiteral("Hello\r\nw"));
}

void TestRichEdit::copyOffersRtfAndPlainText()
{
    EditorOnForm f;
    f.type(QString::fromUtf8("Zażółć\nx"));
    f.edit->SelectAll();
    f.edit->CopyToClipboard();
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    // The clipboard's plain text has a lone LF for the break, unlike Text(), which gives CR LF.
    QCOMPARE(data->text(), QString::fromUtf8("Zażółć\nx"));
    const QByteArray rtf = data->data(QStringLiteral("text/rtf"));
    QVERIFY2(rtf.startsWith("{\\rtf1"), rtf.constData());
    QVERIFY2(rtf.contains("MS Sans Serif"), rtf.constData());
}

void TestRichEdit::pastePrefersRtf()
{
    EditorOnForm f;
    setClipboard(QStringLiteral("plain"), "{\\rtf1\\ansi rich}");
    f.edit->PasteFromClipboard();
    QCOMPARE(f.text(), QStringLiteral("rich"));
    // Data under the RTF name that is not RTF leaves the plain text.
    setClipboard(QStringLiteral("plain"), "not rtf");
    f.edit->PasteFromClipboard();
    // The second paste lands after the first, so "plain" is appended to "rich".
    QCOMPARE(f.text(), QStringLiteral("richplain"));
}

void TestRichEdit::copyAndPasteKeepFormatsAndAddNoParagraph()
{
    EditorOnForm f;
    f.type(QStringLiteral("ab"));
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    f.edit->SelectAll();
    f.widget().mergeCurrentCharFormat(bold);
    f.edit->CopyToClipboard();
    // Moves the caret to the end and drops the selection, so the paste adds to the text instead of
    // replacing it.
    f.edit->SetSelStart(2);
    f.edit->PasteFromClipboard();
    // "abab" on one line: a copied fragment must not bring a paragraph break with it.
    QCOMPARE(f.text(), QStringLiteral("abab"));
    QTextCursor cursor(f.widget().document());
    // Position 4 reads the last pasted letter, so bold has survived the round trip through the
    // clipboard.
    cursor.setPosition(4);
    QCOMPARE(cursor.charFormat().fontWeight(), int(QFont::Bold));
}

void TestRichEdit::copyKeepsTheRangeAsItWas_data()
{
    // Over "one TWO\r\nthree\r\nfour" with TWO in bold; start and length
    // in TRichEdit's units, a paragraph break being two.
    QTest::addColumn<int>("start");
    // In these units "one TWO" is 0 to 6, the first break 7 and 8, "three" 9 to 13, the second
    // break 14 and 15, and "four" 16 to 19. Start 5 with length 13 thus ends after "fo".
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("plain");
    QTest::newRow("inside a paragraph") << 4 << 3 << "TWO";
    QTest::newRow("starts and ends inside paragraphs") << 5 << 13 << "WO\nthree\nfo";
    // Units 9 to 15 end with the whole second break, so the copy has a trailing line end and
    // nothing of "four".
    QTest::newRow("ends at the start of a paragraph") << 9 << 7 << "three\n";
    QTest::newRow("everything") << 0 << 20 << "one TWO\nthree\nfour";
}

// What a copy puts on the clipboard stays as it was copied while the editor
// changes, and pastes back with its paragraphs and formats.
void TestRichEdit::copyKeepsTheRangeAsItWas()
{
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, plain);
    EditorOnForm f;
    f.type(QStringLiteral("one TWO\nthree\nfour"));
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    f.edit->SetSelStart(4);
    f.edit->SetSelLength(3);
    f.widget().mergeCurrentCharFormat(bold);
    f.edit->SetSelStart(start);
    f.edit->SetSelLength(length);
    f.edit->CopyToClipboard();
    // Everything until the paste changes the source: it turns all of it bold, clears it, types
    // other text and clears again. A clipboard still tied to the live document would show these
    // changes.
    f.edit->SelectAll();
    f.widget().mergeCurrentCharFormat(bold);
    f.edit->Lines()->Clear();
    f.type(QStringLiteral("changed"));
    f.edit->Lines()->Clear();

    QCOMPARE(QGuiApplication::clipboard()->text(), plain);
    f.edit->PasteFromClipboard();
    // The expected text is given with LF, as on the clipboard, and is converted to the CR LF that
    // Text() returns.
    QCOMPARE(f.text(), QString(plain).replace(u'\n', QStringLiteral("\r\n")));
    // Each letter pasted is bold exactly when it is one of TWO's.
    QTextDocument &document = *f.widget().document();
    QTextCursor cursor(&document);
    // characterCount includes the document's closing paragraph separator, which isn't text, hence
    // the minus one.
    for (int position = 0; position < document.characterCount() - 1; ++position) {
        const QChar c = document.characterAt(position);
        if (!c.isLetter())
            continue;
        // One past the letter, because the cursor reports the format of the character before it.
        cursor.setPosition(position + 1);
        // T, W and O are the only capitals in the text, so upper case marks exactly the letters
        // that should be bold.
        QVERIFY2((cursor.charFormat().fontWeight() == QFont::Bold) == c.isUpper(),
                 qPrintable(QStringLiteral("at %1").arg(position)));
    }
}

void TestRichEdit::pasteAndDropTakeOnlyRtfOrPlainText_data()
{
    QTest::addColumn<bool>("drop");
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("after");
    // Holds a table, a list and an image, the three things holdsMoreThanParagraphs looks for, so
    // HTML getting in by either route would show up.
    const QString rich = QStringLiteral("<table><tr><td>cell</td></tr></table><ul><li>item</li></ul>"
                                        "<img src=\"data:image/png;base64,\">");
    for (const bool drop : {false, true}) {
        const char *how = drop ? "drop" : "paste";
        QTest::addRow("%s: HTML beside plain text", how)
            << drop << rich << "cell\nitem" << QByteArray() << "cell\r\nitem";
        QTest::addRow("%s: HTML beside RTF", how) << drop << rich << "" << QByteArray("{\\rtf1\\ansi rich}") << "rich";
        // With neither RTF nor plain text on offer, nothing may be inserted, and the drop variant
        // must refuse the drag.
        QTest::addRow("%s: HTML alone", how) << drop << rich << "" << QByteArray() << "";
    }
}

// Whatever else other programs offer, the editor takes RTF, or else plain
// text, and so never holds what it cannot lay out or save.
void TestRichEdit::pasteAndDropTakeOnlyRtfOrPlainText()
{
    QFETCH(bool, drop);
    QFETCH(QString, html);
    QFETCH(QString, plain);
    QFETCH(QByteArray, rtf);
    QFETCH(QString, after);
    EditorOnForm f;
    // Ownership depends on the route: the drop events just borrow the data, so it stays here,
    // while the clipboard takes it over through release().
    auto data = std::make_unique<QMimeData>();
    data->setHtml(html);
    // An empty string means that the format is left out altogether, so the editor sees HTML alone
    // and not an empty plain text.
    if (!plain.isEmpty())
        data->setText(plain);
    if (!rtf.isEmpty())
        data->setData(QStringLiteral("text/rtf"), rtf);
    if (drop) {
        // A drop goes to the widget that accepted the drag's entry.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.widget().viewport(), &enter);
        // Rows that expect no text must have the drag refused, and the others must have it
        // accepted.
        QCOMPARE(enter.isAccepted(), !after.isEmpty());
        // Sent even if the drag was refused, so the drop itself must also insert nothing from
        // HTML.
        QDropEvent drop_event(QPointF(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.widget().viewport(), &drop_event);
    } else {
        QGuiApplication::clipboard()->setMimeData(data.release());
        f.edit->PasteFromClipboard();
    }
    QCOMPARE(f.text(), after);
    QVERIFY(!holdsMoreThanParagraphs(*f.widget().document()));
}

void TestRichEdit::editCommandsInAnyState()
{
    EditorOnForm f;
    // On a new, empty editor these commands have nothing to undo, select, cut or copy, and must
    // leave it empty.
    f.edit->Undo();
    f.edit->SelectAll();
    f.edit->CutToClipboard();
    f.edit->CopyToClipboard();
    QCOMPARE(f.text(), QString());
    f.type(QStringLiteral("one two"));
    f.edit->SelectAll();
    f.edit->CutToClipboard();
    QCOMPARE(f.text(), QString());
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("one two"));
    // One undo brings back the whole cut text.
    f.edit->Undo();
    QCOMPARE(f.text(), QStringLiteral("one two"));
    f.edit->SelectAll();
    // The clipboard still holds the cut text, so pasting over the full selection gives the same
    // text once, not twice.
    f.edit->PasteFromClipboard();
    QCOMPARE(f.text(), QStringLiteral("one two"));
}

WERTYK_TEST_MAIN(TestRichEdit)
#include "test_rich_edit.moc"
