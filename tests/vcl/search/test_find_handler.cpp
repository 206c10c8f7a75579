// The find handler of the main window, driven as a user drives it: text
// typed into the editor, the Find dialog opened through its menu command,
// its boxes set, its find button pressed; the selection checked after each
// press in the positions the program reports (paragraph breaks as CR LF).
#include "search_fixture.h"

#include <QFile>
#include <QTemporaryDir>

struct Selection {
    int start;
    int length;
};
Q_DECLARE_METATYPE(QList<Selection>)

namespace {

bool operator==(const Selection &a, const Selection &b) { return a.start == b.start && a.length == b.length; }

char *toString(const Selection &s)
{
    return QTest::toString(QStringLiteral("%1..%2 (length %3)").arg(s.start).arg(s.start + s.length).arg(s.length));
}

} // namespace

class TestFindHandler : public QObject {
    Q_OBJECT
private slots:
    void selectsEachOccurrenceInTurn_data();
    void selectsEachOccurrenceInTurn();
    void movesTheFocusToTheEditorOnlyWhenFound();
    void countsPositionsInLoadedFiles_data();
    void countsPositionsInLoadedFiles();
    void findsInALargeDocument();
};

// Each row: the text typed, the selection made before the first press, the
// find text and the dialog's options, and the selection after each press.
void TestFindHandler::selectsEachOccurrenceInTurn_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("find");
    QTest::addColumn<unsigned>("options");
    QTest::addColumn<QList<Selection>>("after_each_press");
    using L = QList<Selection>;

    QTest::newRow("Ala ma kota: 2, 5, 10, then nothing")
        << "Ala ma kota" << 6 << 0 << "a" << unsigned(frDown) << L{{2, 1}, {5, 1}, {10, 1}, {10, 1}};
    QTest::newRow("a caret anywhere starts at the top")
        << "Ala ma kota" << 8 << 0 << "a" << unsigned(frDown) << L{{2, 1}, {5, 1}};
    QTest::newRow("Kot in kot Kot") << "kot Kot" << 0 << 0 << "Kot" << unsigned(frDown) << L{{4, 3}, {4, 3}};
    QTest::newRow("kot in kotek, whole word ticked")
        << "kotek" << 0 << 0 << "kot" << unsigned(frDown | frWholeWord) << L{{0, 3}, {0, 3}};
    QTest::newRow("up chosen, still forward") << "Ala ma kota" << 0 << 0 << "a" << 0u << L{{2, 1}, {5, 1}};
    QTest::newRow("match case clear, case still compared")
        << "Ala ma kota" << 0 << 0 << "A" << unsigned(frDown) << L{{0, 1}, {0, 1}};
    QTest::newRow("aa in aaaa") << "aaaa" << 0 << 0 << "aa" << unsigned(frDown) << L{{0, 2}, {2, 2}, {2, 2}};
    QTest::newRow("aa in aaa") << "aaa" << 0 << 0 << "aa" << unsigned(frDown) << L{{0, 2}, {0, 2}};
    QTest::newRow("occurrence at the very end") << "abc kot" << 0 << 0 << "kot" << unsigned(frDown) << L{{4, 3}};
    QTest::newRow("cd after a break") << "ab\ncd" << 0 << 0 << "cd" << unsigned(frDown) << L{{4, 2}, {4, 2}};
    QTest::newRow("across a break") << "ab\ncd" << 0 << 0 << "b\r\nc" << unsigned(frDown) << L{{1, 4}};
    QTest::newRow("selected only occurrence") << "ab kot cd" << 3 << 3 << "kot" << unsigned(frDown) << L{{3, 3}};
    QTest::newRow("empty editor") << "" << 0 << 0 << "a" << unsigned(frDown) << L{{0, 0}, {0, 0}};
    QTest::newRow("empty find text") << "abc" << 1 << 0 << "" << unsigned(frDown) << L{{1, 0}};
}

void TestFindHandler::selectsEachOccurrenceInTurn()
{
    QFETCH(QString, content);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, find);
    QFETCH(unsigned, options);
    QFETCH(QList<Selection>, after_each_press);

    SearchFixture fixture;
    TRichEdit &editor = *fixture.form().RichEdit1;
    fixture.type(content);
    editor.SetSelStart(start);
    editor.SetSelLength(length);

    fixture.form().Znajd1->Click();
    QVERIFY(fixture.dialog() && fixture.dialog()->isVisible());
    fixture.field().setText(find);
    fixture.control<QRadioButton>(options & frDown ? "Down" : "Up").setChecked(true);
    fixture.control<QCheckBox>("Match case").setChecked(options & frMatchCase);
    fixture.control<QCheckBox>("Match whole word only").setChecked(options & frWholeWord);

    for (int press = 0; press < after_each_press.size(); ++press) {
        fixture.pressFindNext();
        const Selection now{editor.SelStart(), editor.SelLength()};
        QVERIFY2(now == after_each_press[press],
                 qPrintable(QStringLiteral("press %1: %2").arg(press + 1).arg(toString(now))));
    }
    QVERIFY(fixture.dialog()->isVisible());
}

void TestFindHandler::movesTheFocusToTheEditorOnlyWhenFound()
{
    SearchFixture fixture;
    fixture.type("kot");
    fixture.form().Znajd1->Click();
    QTRY_COMPARE(QApplication::activeWindow(), fixture.dialog());
    fixture.field().setText("pies");
    fixture.pressFindNext();
    QTest::qWait(50);
    QVERIFY(!fixture.form().RichEdit1->Focused());
    QCOMPARE(QApplication::activeWindow(), fixture.dialog());

    fixture.field().setText("ot");
    fixture.pressFindNext();
    QTRY_COMPARE(QApplication::activeWindow(), &FormWindow::of(fixture.form()));
    QVERIFY(fixture.form().RichEdit1->Focused());
    QCOMPARE(fixture.editor().textCursor().selectedText(), "ot");
    QVERIFY(fixture.dialog()->isVisible());
}

// Files opened through Open: every kind of line break becomes a paragraph
// break of two positions; RTF's \line is a line break of one position and
// a character outside the BMP takes two.
void TestFindHandler::countsPositionsInLoadedFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("find");
    QTest::addColumn<int>("position");
    QTest::newRow("CR LF, CR and LF") << QByteArray("ab\r\ncd\rxy\nzz") << "zz" << 12;
    QTest::newRow("RTF paragraphs") << QByteArray("{\\rtf1 ab\\par cd\\par zz}") << "zz" << 8;
    QTest::newRow("RTF line break") << QByteArray("{\\rtf1 ab\\line zz}") << "zz" << 3;
    QTest::newRow("RTF non-BMP") << QByteArray("{\\rtf1\\uc1 \\u-10179?\\u-8704? zz}") << "zz" << 3;
}

void TestFindHandler::countsPositionsInLoadedFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, find);
    QFETCH(int, position);
    QTemporaryDir folder;
    QFile document(folder.filePath("document"));
    QVERIFY(document.open(QIODevice::WriteOnly) && document.write(file) == file.size());
    document.close();

    SearchFixture fixture;
    TRichEdit &editor = *fixture.form().RichEdit1;
    editor.Lines()->LoadFromFile(document.fileName().toStdU16String());
    fixture.form().Znajd1->Click();
    fixture.field().setText(find);
    fixture.pressFindNext();
    QCOMPARE(editor.SelStart(), position);
    QCOMPARE(editor.SelLength(), find.size());
    QCOMPARE(fixture.editor().textCursor().selectedText(), find);
    QCOMPARE(int(editor.Text().size()), position + find.size());
}

// A document loaded as a whole (not typed) keeps its positions: the match
// near the end of many paragraphs lands on the right characters.
void TestFindHandler::findsInALargeDocument()
{
    SearchFixture fixture;
    QString content;
    for (int line = 0; line < 20000; ++line)
        content += QStringLiteral("line %1\n").arg(line);
    content += "the end";
    fixture.editor().setPlainText(content);
    TRichEdit &editor = *fixture.form().RichEdit1;
    QCOMPARE(int(editor.Text().size()), content.size() + 20000);

    fixture.form().Znajd1->Click();
    fixture.field().setText("end");
    fixture.pressFindNext();
    QCOMPARE(editor.SelStart(), int(editor.Text().size()) - 3);
    QCOMPARE(editor.SelLength(), 3);
    QCOMPARE(fixture.editor().textCursor().selectedText(), "end");

    // A character typed at the top moves every position by one.
    editor.SetSelStart(0);
    fixture.type("x");
    editor.SetSelStart(0);
    fixture.pressFindNext();
    QCOMPARE(editor.SelStart(), int(editor.Text().size()) - 3);
    QCOMPARE(fixture.editor().textCursor().selectedText(), "end");
}

QTEST_MAIN(TestFindHandler)
#include "test_find_handler.moc"
