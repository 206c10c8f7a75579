// Page Up and Page Down, which the editor makes itself in every paragraph:
// the caret goes about a page, the view as far as the caret, so that the
// caret keeps its place in the window; Shift extends the selection; the
// document's ends stop the move. Qt's own editor moves the same distance.
#include "editor/editor_layout.h"
#include "editor/paragraph_pieces.h"
#include "editor/rich_edit_widget.h"

#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace {

constexpr int kPiece = 64;

QString lines(int count, int length)
{
    QString text;
    for (int i = 0; i < count; ++i) {
        QString line = u"linia %1 "_qs.arg(i);
        while (line.size() < length)
            line += u"słowo "_qs;
        text += line.left(length) + u'\n';
    }
    text.chop(1);
    return text;
}

struct Shape {
    QString text;
    bool wrap;
};

// The caret's top in the document and in the window, in pixels.
struct CaretPlace {
    qreal document;
    qreal window;
};

CaretPlace caretPlace(const QTextEdit &editor, const QRectF &in_document)
{
    return {in_document.top(), in_document.top() - editor.verticalScrollBar()->value()};
}

CaretPlace caretPlace(const RichEditWidget &editor)
{
    const auto &layout = *qobject_cast<EditorLayout *>(editor.document()->documentLayout());
    return caretPlace(editor, layout.caretRect(editor.textCursor().position()));
}

void showText(QTextEdit &editor, const Shape &shape)
{
    editor.resize(360, 240);
    editor.setLineWrapMode(shape.wrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    editor.show();
    editor.setPlainText(shape.text);
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
}

} // namespace

class TestPageKeys : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ParagraphPieces::setPieceLength(kPiece); }

    void pageKeepsTheCaretInPlace_data();
    void pageKeepsTheCaretInPlace();
    void shiftPageSelects();
    void endsStopThePage();
    void movesAsFarAsQtsEditor();
};

void TestPageKeys::pageKeepsTheCaretInPlace_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("wrap");
    QTest::newRow("short lines") << lines(300, 30) << true;
    QTest::newRow("long lines, wrapped") << lines(80, 400) << true;
    QTest::newRow("long lines, not wrapped") << lines(300, 400) << false;
    QTest::newRow("one paragraph in pieces") << lines(1, 20 * kPiece * 40) << true;
}

void TestPageKeys::pageKeepsTheCaretInPlace()
{
    QFETCH(QString, text);
    QFETCH(bool, wrap);
    RichEditWidget editor;
    showText(editor, {text, wrap});
    if (QTest::currentTestFailed())
        return;
    const qreal page = editor.viewport()->height();
    const qreal line = QFontMetricsF(editor.font()).height();
    const CaretPlace start = caretPlace(editor);
    CaretPlace before = start;
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(&editor, Qt::Key_PageDown);
        const CaretPlace after = caretPlace(editor);
        const qreal moved = after.document - before.document;
        QVERIFY2(moved > page - 2 * line && moved <= page + 1, qPrintable(u"down %1: %2"_qs.arg(i).arg(moved)));
        QCOMPARE(after.window, before.window);
        QVERIFY(!editor.textCursor().hasSelection());
        before = after;
    }
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(&editor, Qt::Key_PageUp);
    QVERIFY2(qAbs(caretPlace(editor).document - start.document) < line,
             qPrintable(QString::number(caretPlace(editor).document)));
    QCOMPARE(editor.verticalScrollBar()->value(), 0);
}

void TestPageKeys::shiftPageSelects()
{
    RichEditWidget editor;
    showText(editor, {lines(300, 30), true});
    QTest::keyClick(&editor, Qt::Key_PageDown);
    const int anchor = editor.textCursor().position();
    QTest::keyClick(&editor, Qt::Key_PageDown, Qt::ShiftModifier);
    QTest::keyClick(&editor, Qt::Key_PageDown, Qt::ShiftModifier);
    const QTextCursor selected = editor.textCursor();
    QCOMPARE(selected.anchor(), anchor);
    QVERIFY(selected.position() > anchor);
    QTest::keyClick(&editor, Qt::Key_PageUp, Qt::ShiftModifier);
    QCOMPARE(editor.textCursor().anchor(), anchor);
    QVERIFY(editor.textCursor().position() < selected.position());
}

// Page Down on the last page goes to the last line and no further, which
// stays in view; Page Up on the first goes to the first line.
void TestPageKeys::endsStopThePage()
{
    RichEditWidget editor;
    showText(editor, {lines(300, 30), true});
    QTextCursor cursor(editor.document());
    cursor.movePosition(QTextCursor::End);
    cursor.movePosition(QTextCursor::Up);
    cursor.movePosition(QTextCursor::Up);
    editor.setTextCursor(cursor);
    QScrollBar &bar = *editor.verticalScrollBar();
    for (int i = 0; i < 2; ++i) {
        QTest::keyClick(&editor, Qt::Key_PageDown);
        QCOMPARE(editor.textCursor().block(), editor.document()->lastBlock());
        const CaretPlace place = caretPlace(editor);
        QVERIFY2(place.window >= 0 && place.window < editor.viewport()->height(),
                 qPrintable(QString::number(place.window)));
    }
    cursor.setPosition(editor.document()->findBlockByNumber(2).position() + 5);
    editor.setTextCursor(cursor);
    bar.setValue(0);
    QTest::keyClick(&editor, Qt::Key_PageUp);
    QCOMPARE(editor.textCursor().blockNumber(), 0);
    QCOMPARE(bar.value(), 0);
}

// A press in Qt's editor on the same text lands on the same line, give or
// take one (Qt's goes to the first line at least a page away, this editor to
// the last less than a page away, so that the view can follow the caret).
void TestPageKeys::movesAsFarAsQtsEditor()
{
    const Shape shape{lines(300, 30), true};
    RichEditWidget editor;
    showText(editor, shape);
    QTextEdit qt;
    showText(qt, shape);
    for (const int line : {0, 40, 150, 290}) {
        const auto place = [line](auto &each) {
            each.setTextCursor(QTextCursor(each.document()->findBlockByNumber(line)));
        };
        place(editor);
        place(qt);
        for (const Qt::Key key : {Qt::Key_PageDown, Qt::Key_PageUp}) {
            const int ours = editor.textCursor().blockNumber();
            const int qts = qt.textCursor().blockNumber();
            QTest::keyClick(&editor, key);
            QTest::keyClick(&qt, key);
            const int moved = editor.textCursor().blockNumber() - ours;
            const int qt_moved = qt.textCursor().blockNumber() - qts;
            QVERIFY2(qAbs(moved - qt_moved) <= 1,
                     qPrintable(u"from line %1: %2 against %3"_qs.arg(line).arg(moved).arg(qt_moved)));
        }
    }
}

QTEST_MAIN(TestPageKeys)
#include "test_page_keys.moc"
