// The editor's document layout places paragraphs and lines exactly where
// Qt's own layout places them, before and after edits and after paragraphs
// lost their lines and were laid out again, answers hit tests and caret
// rectangles as Qt's does, keeps a first line indented to the left inside
// the page, and in the editor widget keeps the caret and what is shown in
// place while paragraphs near the view are laid out in the background after
// a jump, and lays out the input method's text with its paragraph.
#include "editor/editor_layout.h"
#include "editor/rich_edit_widget.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <functional>
#include <memory>

namespace {

constexpr qreal kPageWidth = 300;

// One paragraph of `words` words, so that paragraphs wrap differently.
QString paragraph(int number, int words)
{
    QString text;
    for (int i = 0; i < words; ++i)
        text += u"słowo%1 "_qs.arg((number * 7 + i) % 13);
    return text;
}

QString plainParagraphs(int count)
{
    QStringList paragraphs;
    for (int i = 0; i < count; ++i)
        paragraphs << paragraph(i, i % 17);
    return paragraphs.join(u'\n');
}

// Alignment, indents, spaces before and after, a first-line indent, a
// larger font, an in-paragraph line break and empty paragraphs.
const char kFormattedHtml[] =
    "<p>Zwykły akapit, dość długi, aby zawinąć się co najmniej raz albo dwa razy w oknie.</p>"
    "<p align=center style='margin-top:12px'><b>Wyśrodkowany</b> i <i>kursywa</i></p>"
    "<p align=right style='margin-bottom:20px'>Do prawej</p>"
    "<p style='margin-left:40px; margin-right:30px; text-indent:20px'>Wcięty z lewej i z prawej, z wcięciem"
    " pierwszego wiersza, na tyle długi, że zawija się w wąskim oknie.</p>"
    "<p></p><p><span style='font-size:24pt'>Duże</span> litery<br>i nowy wiersz</p><p></p>"
    "<p align=justify>Wyjustowany akapit, który ma kilka wierszy, bo jest długi i zawija się wiele razy.</p>";

// A document of our layout and its copy under Qt's own layout, both at the
// page width and with the text options given.
struct Pair {
    std::unique_ptr<QTextDocument> ours;
    std::unique_ptr<QTextDocument> qt;

    explicit Pair(const std::function<void(QTextDocument &)> &fill, QTextOption::WrapMode wrap)
        : ours(std::make_unique<QTextDocument>()), qt(std::make_unique<QTextDocument>())
    {
        ours->setDocumentLayout(new EditorLayout(ours.get()));
        for (QTextDocument *document : {ours.get(), qt.get()}) {
            QTextOption option = document->defaultTextOption();
            option.setWrapMode(wrap);
            document->setDefaultTextOption(option);
            document->setPageSize(QSizeF(kPageWidth, -1));
            fill(*document);
        }
    }

    // Qt's layout of the same content as ours now has.
    void copyBack()
    {
        const QTextOption option = qt->defaultTextOption();
        qt.reset(ours->clone());
        qt->setDefaultTextOption(option);
        qt->setPageSize(QSizeF(kPageWidth, -1));
    }
};

bool near(qreal a, qreal b) { return qAbs(a - b) < 0.01; }

bool sameRect(const QRectF &a, const QRectF &b)
{
    return near(a.x(), b.x()) && near(a.y(), b.y()) && near(a.width(), b.width()) && near(a.height(), b.height());
}

// Every paragraph's rectangle and every line's place, and the document's
// size, are the same under both layouts.
void compareLayouts(QTextDocument &ours, QTextDocument &qt)
{
    QCOMPARE(ours.blockCount(), qt.blockCount());
    QTextBlock theirs = qt.begin();
    for (QTextBlock block = ours.begin(); block.isValid(); block = block.next(), theirs = theirs.next()) {
        const QRectF ours_rect = ours.documentLayout()->blockBoundingRect(block);
        const QRectF qt_rect = qt.documentLayout()->blockBoundingRect(theirs);
        if (!sameRect(ours_rect, qt_rect))
            QFAIL(qPrintable(u"paragraph %1: %2,%3 %4x%5 instead of %6,%7 %8x%9"_qs.arg(block.blockNumber())
                                 .arg(ours_rect.x())
                                 .arg(ours_rect.y())
                                 .arg(ours_rect.width())
                                 .arg(ours_rect.height())
                                 .arg(qt_rect.x())
                                 .arg(qt_rect.y())
                                 .arg(qt_rect.width())
                                 .arg(qt_rect.height())));
        QCOMPARE(block.layout()->lineCount(), theirs.layout()->lineCount());
        for (int i = 0; i < block.layout()->lineCount(); ++i)
            QVERIFY2(sameRect(block.layout()->lineAt(i).rect(), theirs.layout()->lineAt(i).rect()),
                     qPrintable(u"paragraph %1, line %2"_qs.arg(block.blockNumber()).arg(i)));
    }
    QVERIFY2(near(ours.size().height(), qt.size().height()),
             qPrintable(u"height %1 instead of %2"_qs.arg(ours.size().height()).arg(qt.size().height())));
}

// The caret's rectangle at `position` as Qt's own layout has it.
QRectF qtCaretRect(const QTextDocument &document, int position, int width)
{
    const QTextBlock block = document.findBlock(position);
    const QTextLayout &layout = *block.layout();
    const QPointF at = document.documentLayout()->blockBoundingRect(block).topLeft();
    const QTextLine line = layout.lineForTextPosition(position - block.position());
    return {at + QPointF(line.cursorToX(position - block.position()), line.y()), QSizeF(width, line.height())};
}

// Caret rectangles and hit tests at them in paragraphs `from` to `to` of
// `ours` are those of Qt's layout of `qt`.
void compareCarets(QTextDocument &ours, QTextDocument &qt, int from, int to)
{
    auto &layout = *qobject_cast<EditorLayout *>(ours.documentLayout());
    for (QTextBlock block = ours.findBlockByNumber(from); block.isValid() && block.blockNumber() <= to;
         block = block.next()) {
        for (int position = block.position(); position < block.position() + block.length(); position += 5) {
            const QRectF caret = layout.caretRect(position);
            if (!sameRect(caret, qtCaretRect(qt, position, layout.cursorWidth())))
                QFAIL(qPrintable(u"caret at %1"_qs.arg(position)));
            const QPointF middle = caret.center();
            const int hit = layout.hitTest(middle, Qt::FuzzyHit);
            if (hit != qt.documentLayout()->hitTest(middle, Qt::FuzzyHit))
                QFAIL(qPrintable(u"hit test at the caret of %1: %2"_qs.arg(position).arg(hit)));
        }
    }
}

// Whether anything is drawn in the rows from `top` to `bottom` of the
// editor, inside its frame, on its plain background.
bool drawnBetween(QWidget &editor, int top, int bottom)
{
    const QImage image = editor.grab().toImage();
    const QRgb background = image.pixel(image.width() / 2, image.height() - 3);
    for (int y = top; y < bottom; ++y)
        for (int x = 4; x < image.width() - 20; ++x)
            if (image.pixel(x, y) != background)
                return true;
    return false;
}

// A large plain document in a shown editor of 400 by 300 pixels.
struct ShownEditor {
    RichEditWidget editor;
    EditorLayout *layout = nullptr;

    explicit ShownEditor(int paragraphs)
    {
        editor.resize(400, 300);
        editor.show();
        if (!QTest::qWaitForWindowExposed(&editor))
            qFatal("the editor was not shown");
        editor.setPlainText(plainParagraphs(paragraphs));
        layout = qobject_cast<EditorLayout *>(editor.document()->documentLayout());
    }

    // The position of the text at `point` of the viewport.
    int at(QPoint point) const { return editor.cursorForPosition(point).position(); }
    bool shown(const QRect &rect) const { return editor.viewport()->rect().contains(rect.center()); }
};

void typeKey(QWidget *widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(widget, Qt::Key(key), modifiers);
}

} // namespace

class TestEditorLayout : public QObject {
    Q_OBJECT
private slots:
    void matchesQtLayout_data();
    void matchesQtLayout();
    void editsKeepPlacesExact();
    void hitTestsAnswerAsQtLayout();
    void farHitsLandAtTheLineEnds_data();
    void farHitsLandAtTheLineEnds();
    void droppedLinesComeBackTheSame();
    void firstLineIndentedLeftStaysInPage_data();
    void firstLineIndentedLeftStaysInPage();
    void caretStaysInViewAfterJumpToEnd();
    void viewStaysWhileNearParagraphsAreLaidOut();
    void inputMethodTextIsLaidOut();
};

void TestEditorLayout::matchesQtLayout_data()
{
    QTest::addColumn<bool>("html");
    QTest::addColumn<int>("wrap");
    const int word_wrap = QTextOption::WrapAtWordBoundaryOrAnywhere;
    QTest::newRow("plain, wrapping") << false << word_wrap;
    QTest::newRow("plain, no wrap") << false << int(QTextOption::NoWrap);
    QTest::newRow("formatted, wrapping") << true << word_wrap;
    QTest::newRow("formatted, no wrap") << true << int(QTextOption::NoWrap);
}

void TestEditorLayout::matchesQtLayout()
{
    QFETCH(bool, html);
    QFETCH(int, wrap);
    Pair pair(
        [html](QTextDocument &document) {
            if (html)
                document.setHtml(QString::fromUtf8(kFormattedHtml));
            else
                document.setPlainText(plainParagraphs(60));
        },
        QTextOption::WrapMode(wrap));
    compareLayouts(*pair.ours, *pair.qt);
}

// Typing, a new paragraph, a removed run of paragraphs, a large insertion
// (laid out later) and undoing each: every paragraph stays where Qt's
// layout of the same content puts it.
void TestEditorLayout::editsKeepPlacesExact()
{
    Pair pair([](QTextDocument &document) { document.setHtml(QString::fromUtf8(kFormattedHtml)); },
              QTextOption::WrapAtWordBoundaryOrAnywhere);
    QTextCursor cursor(pair.ours.get());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(u"\n"_qs + plainParagraphs(40));
    const std::vector<std::pair<const char *, std::function<void(QTextCursor &)>>> edits{
        {"a character at the top",
         [](QTextCursor &c) {
             c.setPosition(0);
             c.insertText(u"x"_qs);
         }},
        {"a word that rewraps",
         [](QTextCursor &c) {
             c.setPosition(30);
             c.insertText(u" wrapping words "_qs);
         }},
        {"a paragraph break",
         [](QTextCursor &c) {
             c.setPosition(50);
             c.insertBlock();
         }},
        {"paragraphs removed",
         [](QTextCursor &c) {
             c.setPosition(10);
             c.setPosition(200, QTextCursor::KeepAnchor);
             c.removeSelectedText();
         }},
        {"many paragraphs pasted",
         [](QTextCursor &c) {
             c.setPosition(5);
             c.insertText(plainParagraphs(150));
         }},
        {"a format over paragraphs",
         [](QTextCursor &c) {
             c.setPosition(100);
             c.setPosition(400, QTextCursor::KeepAnchor);
             QTextBlockFormat format;
             format.setLeftMargin(25);
             format.setBottomMargin(9);
             c.mergeBlockFormat(format);
         }},
        {"all undone",
         [](QTextCursor &c) {
             while (c.document()->isUndoAvailable())
                 c.document()->undo();
         }},
    };
    for (const auto &[what, edit] : edits) {
        edit(cursor);
        pair.copyBack();
        compareLayouts(*pair.ours, *pair.qt);
        if (QTest::currentTestFailed())
            QFAIL(what);
    }
}

void TestEditorLayout::hitTestsAnswerAsQtLayout()
{
    Pair pair([](QTextDocument &document) { document.setHtml(QString::fromUtf8(kFormattedHtml)); },
              QTextOption::WrapAtWordBoundaryOrAnywhere);
    const QSizeF size = pair.qt->size();
    for (qreal y = -10; y < size.height() + 20; y += 3) {
        for (qreal x = -10; x < size.width() + 20; x += 7) {
            const QPointF point(x, y);
            const int ours = pair.ours->documentLayout()->hitTest(point, Qt::FuzzyHit);
            const int qt = pair.qt->documentLayout()->hitTest(point, Qt::FuzzyHit);
            if (ours != qt)
                QFAIL(qPrintable(u"at %1,%2: %3 instead of %4"_qs.arg(x).arg(y).arg(ours).arg(qt)));
        }
    }
}

// A point far to the side of a line, beyond where Qt's fixed-point x
// overflows, hits the line's start or end, in a paragraph laid out whole and
// in one laid out in pieces.
void TestEditorLayout::farHitsLandAtTheLineEnds_data()
{
    QTest::addColumn<int>("length");
    QTest::newRow("whole paragraph") << 40;
    QTest::newRow("paragraph in pieces") << 20000;
}

void TestEditorLayout::farHitsLandAtTheLineEnds()
{
    QFETCH(int, length);
    QTextDocument document;
    auto *layout = new EditorLayout(&document);
    document.setDocumentLayout(layout);
    QTextOption option = document.defaultTextOption();
    option.setWrapMode(QTextOption::NoWrap);
    document.setDefaultTextOption(option);
    document.setPlainText(QString(length, u'x'));
    const qreal y = layout->caretRect(0).center().y();
    QCOMPARE(layout->hitTest(QPointF(1e9, y), Qt::FuzzyHit), length);
    QCOMPARE(layout->hitTest(QPointF(-1e9, y), Qt::FuzzyHit), 0);
}

// Right after a large text is set, Ctrl+End shows the caret at once; while
// the paragraphs above are laid out in the background and their heights
// change, the view moves with them and the caret stays in view.
void TestEditorLayout::caretStaysInViewAfterJumpToEnd()
{
    ShownEditor shown(20000);
    QSignalSpy shifted(shown.layout, &EditorLayout::shiftedAbove);
    typeKey(&shown.editor, Qt::Key_End, Qt::ControlModifier);
    QCoreApplication::processEvents();
    QVERIFY(shown.shown(shown.editor.cursorRect()));
    QTRY_VERIFY_WITH_TIMEOUT(!shown.layout->hasBackgroundWork(), 60000);
    QVERIFY(!shifted.isEmpty());
    QVERIFY(shown.shown(shown.editor.cursorRect()));
}

// Far more paragraphs than keep their lines, all laid out: the first ones
// lose their lines, and laid out again they are where they were, with the
// same carets and hit tests; so are they after an edit above them.
void TestEditorLayout::droppedLinesComeBackTheSame()
{
    Pair pair([](QTextDocument &document) { document.setPlainText(plainParagraphs(5000)); },
              QTextOption::WrapAtWordBoundaryOrAnywhere);
    compareLayouts(*pair.ours, *pair.qt);
    QCOMPARE(pair.ours->firstBlock().layout()->lineCount(), 0);
    compareCarets(*pair.ours, *pair.qt, 0, 40);
    compareLayouts(*pair.ours, *pair.qt);
    QTextCursor cursor(pair.ours.get());
    cursor.insertText(u"nowy akapit na samej górze\n"_qs);
    pair.copyBack();
    compareCarets(*pair.ours, *pair.qt, 2000, 2040);
    compareLayouts(*pair.ours, *pair.qt);
}

void TestEditorLayout::firstLineIndentedLeftStaysInPage_data()
{
    QTest::addColumn<qreal>("left");
    QTest::addColumn<qreal>("indent");
    QTest::addColumn<qreal>("first");
    QTest::addColumn<qreal>("others");
    QTest::newRow("heading, no left indent") << 0.0 << -30.0 << 0.0 << 0.0;
    QTest::newRow("reaching past the margin") << 10.0 << -30.0 << 0.0 << 10.0;
    QTest::newRow("hanging indent") << 40.0 << -40.0 << 0.0 << 40.0;
    QTest::newRow("hanging, less than the indent") << 40.0 << -15.0 << 25.0 << 40.0;
}

// A first-line indent to the left of the paragraph goes no further than
// the document margin: the first line starts there, the others at the left
// indent, and the caret and a click at the first character agree.
void TestEditorLayout::firstLineIndentedLeftStaysInPage()
{
    QFETCH(qreal, left);
    QFETCH(qreal, indent);
    QFETCH(qreal, first);
    QFETCH(qreal, others);
    QTextDocument document;
    auto *layout = new EditorLayout(&document);
    document.setDocumentLayout(layout);
    document.setPageSize(QSizeF(kPageWidth, -1));
    QTextCursor cursor(&document);
    QTextBlockFormat format;
    format.setLeftMargin(left);
    format.setTextIndent(indent);
    cursor.setBlockFormat(format);
    cursor.insertText(paragraph(1, 30));
    const QTextBlock block = document.firstBlock();
    layout->blockBoundingRect(block);
    const QTextLayout &lines = *block.layout();
    QVERIFY(lines.lineCount() > 2);
    const qreal margin = document.documentMargin();
    QVERIFY(near(lines.position().x(), margin));
    QVERIFY(near(lines.lineAt(0).x(), first));
    for (int i = 1; i < lines.lineCount(); ++i)
        QVERIFY(near(lines.lineAt(i).x(), others));
    QVERIFY(lines.lineAt(0).naturalTextWidth() <= kPageWidth - 2 * margin - first + 0.01);
    const QRectF caret = layout->caretRect(0);
    QVERIFY(near(caret.left(), margin + first));
    QCOMPARE(layout->hitTest(caret.center() + QPointF(1, 0), Qt::FuzzyHit), 0);
}

// A jump into the middle of a large document, by the scroll bar and by a
// selection made as Find makes it: the paragraphs above the view are laid
// out in the background and the view moves with them, so that what it shows
// stays in place (the first text shown is the same, the selection is still
// shown where it was). The scroll bar dragged to its bottom shows the
// document's last line, and stays there.
void TestEditorLayout::viewStaysWhileNearParagraphsAreLaidOut()
{
    ShownEditor shown(20000);
    QSignalSpy shifted(shown.layout, &EditorLayout::shiftedAbove);
    QScrollBar &bar = *shown.editor.verticalScrollBar();
    bar.setValue(bar.maximum() / 2);
    QCoreApplication::processEvents();
    const int top = shown.at(QPoint(5, 5));
    QTRY_VERIFY_WITH_TIMEOUT(!shown.layout->hasBackgroundWork(), 60000);
    QVERIFY(!shifted.isEmpty());
    QCOMPARE(shown.at(QPoint(5, 5)), top);
    const QTextDocument &document = *shown.editor.document();

    bar.setValue(bar.maximum());
    QCoreApplication::processEvents();
    QTRY_VERIFY_WITH_TIMEOUT(!shown.layout->hasBackgroundWork(), 60000);
    QCoreApplication::processEvents();
    QCOMPARE(bar.value(), bar.maximum());
    QTextCursor end(shown.editor.document());
    end.movePosition(QTextCursor::End);
    QVERIFY(shown.editor.viewport()->rect().contains(shown.editor.cursorRect(end)));

    QTextCursor found(shown.editor.document());
    found.setPosition(document.findBlockByNumber(15000).position() + 3);
    found.setPosition(found.position() + 6, QTextCursor::KeepAnchor);
    shown.editor.setTextCursor(found);
    QCoreApplication::processEvents();
    const QRect caret = shown.editor.cursorRect();
    QVERIFY(shown.shown(caret));
    QCOMPARE(shown.at(caret.center()), found.position());
    QTRY_VERIFY_WITH_TIMEOUT(!shown.layout->hasBackgroundWork(), 60000);
    QCOMPARE(shown.editor.cursorRect(), caret);
    QCOMPARE(shown.at(caret.center()), found.position());
}

// The input method's text, which Qt keeps in the caret paragraph's block
// layout, is laid out and drawn with the paragraph: a long one wraps, makes
// the paragraph taller and is drawn there, and once committed the paragraph has the
// committed text's height.
void TestEditorLayout::inputMethodTextIsLaidOut()
{
    ShownEditor shown(3);
    shown.editor.setFocus();
    shown.editor.moveCursor(QTextCursor::End);
    const auto height = [&] { return shown.layout->documentSize().height(); };
    const qreal before = height();
    QInputMethodEvent composing(paragraph(2, 40), {});
    QApplication::sendEvent(&shown.editor, &composing);
    QCoreApplication::processEvents();
    QVERIFY2(height() > before + 20, qPrintable(u"%1 after %2"_qs.arg(height()).arg(before)));
    QVERIFY(drawnBetween(shown.editor, int(before) + 2, int(height()) - 2));
    QInputMethodEvent committed;
    committed.setCommitString(u"ż"_qs);
    QApplication::sendEvent(&shown.editor, &committed);
    QCoreApplication::processEvents();
    QCOMPARE(height(), before);
    QVERIFY(shown.editor.toPlainText().endsWith(u"ż"_qs));
}

QTEST_MAIN(TestEditorLayout)
#include "test_editor_layout.moc"
