// RichEdit1->SetFont: the font becomes the editor's default character format
// at once. Text without formats of its own (typed, plain-text files) takes
// it; text read from RTF keeps its faces, sizes and styles. The selection,
// the caret, the modified flag and the undo history stay; a chosen colour
// shows on text without a colour of its own and is saved with it.
#include "format_fixtures.h"
#include "tests/support/main_form.h"
#include "tests/support/test_application.h"
#include "tests/support/typing.h"

#include "editor/document_file.h"
#include "vcl/internal/rich_edit_document.h"

#include <QTextBlock>
#include <QTextDocument>

#include <memory>

namespace {

enum class Content { Typed, PlainFile, RtfFile };

// The font a run is drawn in: its own properties over the document's default.
QFont shownFont(const QTextDocument &document, const QTextFragment &fragment)
{
    return fragment.charFormat().font().resolve(document.defaultFont());
}

QList<QTextFragment> fragments(const QTextDocument &document)
{
    QList<QTextFragment> result;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
            result.append(it.fragment());
    return result;
}

TFont chosenFont()
{
    TFont font;
    font.SetName(u"DejaVu Serif");
    font.SetSize(20);
    font.SetStyle({TFontStyle::fsBold, TFontStyle::fsItalic});
    return font;
}

} // namespace

Q_DECLARE_METATYPE(Content)

class TestEditorFont : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void whichTextTakesTheFont_data();
    void whichTextTakesTheFont();
    void selectionCaretModifiedAndUndoStay_data();
    void selectionCaretModifiedAndUndoStay();
    void colourShowsAndIsSaved_data();
    void colourShowsAndIsSaved();
    void anUninstalledFaceKeepsItsNameInSavedRtf();
    void theFontOutlivesAnOpen();

private:
    void fill(Content content);
    // Saves the editor's content and reads it back as a new document.
    std::unique_ptr<QTextDocument> saveAndReadBack();
    QByteArray saveBytes();

    std::unique_ptr<MainForm> main_;
    QTemporaryDir folder_;
};

void TestEditorFont::init() { main_ = std::make_unique<MainForm>(); }

void TestEditorFont::cleanup() { main_.reset(); }

void TestEditorFont::fill(Content content)
{
    TRichEdit &edit = *main_->form().RichEdit1;
    switch (content) {
    case Content::Typed: typeText(&main_->editor(), u"typed text\nsecond line"_qs); break;
    case Content::PlainFile:
        edit.Lines()->LoadFromFile(writeFixture(folder_, u"plain.txt"_qs, kPlainText).toStdU16String());
        break;
    case Content::RtfFile:
        edit.Lines()->LoadFromFile(writeFixture(folder_, u"formatted.rtf"_qs, kFormattedRtf).toStdU16String());
        break;
    }
}

QByteArray TestEditorFont::saveBytes()
{
    const QString path = folder_.filePath(u"saved.rtf"_qs);
    main_->form().RichEdit1->Lines()->SaveToFile(path.toStdU16String());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

std::unique_ptr<QTextDocument> TestEditorFont::saveAndReadBack()
{
    const QString path = folder_.filePath(u"saved.rtf"_qs);
    main_->form().RichEdit1->Lines()->SaveToFile(path.toStdU16String());
    return readDocumentFile(path);
}

void TestEditorFont::whichTextTakesTheFont_data()
{
    QTest::addColumn<Content>("content");
    QTest::newRow("typed text takes it") << Content::Typed;
    QTest::newRow("a plain-text file takes it") << Content::PlainFile;
    QTest::newRow("RTF text keeps its own") << Content::RtfFile;
}

void TestEditorFont::whichTextTakesTheFont()
{
    QFETCH(Content, content);
    TRichEdit &edit = *main_->form().RichEdit1;
    fill(content);
    QList<QFont> before;
    for (const QTextFragment &fragment : fragments(RichEditDocument::of(edit)))
        before.append(shownFont(RichEditDocument::of(edit), fragment));
    QVERIFY(!before.isEmpty());

    edit.SetFont(chosenFont());
    QCOMPARE(edit.Font(), chosenFont());
    const QList<QTextFragment> after = fragments(RichEditDocument::of(edit));
    QCOMPARE(after.size(), before.size());
    for (int i = 0; i < after.size(); ++i) {
        const QFont shown = shownFont(RichEditDocument::of(edit), after[i]);
        if (content == Content::RtfFile) {
            QCOMPARE(shown.families(), before[i].families());
            QCOMPARE(shown.pointSize(), before[i].pointSize());
            QCOMPARE(shown.bold(), before[i].bold());
            QCOMPARE(shown.italic(), before[i].italic());
        } else {
            QCOMPARE(shown.family(), u"DejaVu Serif"_qs);
            QCOMPARE(shown.pointSize(), 20);
            QVERIFY(shown.bold());
            QVERIFY(shown.italic());
        }
    }
}

void TestEditorFont::selectionCaretModifiedAndUndoStay_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("modified");
    QTest::newRow("caret inside, modified") << 3 << 0 << true;
    QTest::newRow("selection, unmodified") << 2 << 7 << false;
    QTest::newRow("caret at the end, unmodified") << 23 << 0 << false;
}

void TestEditorFont::selectionCaretModifiedAndUndoStay()
{
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(bool, modified);
    TRichEdit &edit = *main_->form().RichEdit1;
    fill(Content::Typed);
    QCOMPARE(int(edit.Text().size()), 23);
    edit.SetSelStart(start);
    edit.SetSelLength(length);
    edit.SetModified(modified);
    const String text = edit.Text();

    edit.SetFont(chosenFont());
    QCOMPARE(edit.SelStart(), start);
    QCOMPARE(edit.SelLength(), length);
    QCOMPARE(edit.Modified(), modified);
    QCOMPARE(edit.Text(), text);
    QVERIFY(RichEditDocument::of(edit).isUndoAvailable());
    edit.Undo();
    QVERIFY(edit.Text() != text);
}

void TestEditorFont::colourShowsAndIsSaved_data()
{
    QTest::addColumn<TColor>("color");
    QTest::addColumn<QColor>("shown");
    QTest::newRow("automatic") << clWindowText << QGuiApplication::palette().color(QPalette::Text);
    QTest::newRow("red") << clRed << QColor(255, 0, 0);
    QTest::newRow("navy") << clNavy << QColor(0, 0, 128);
}

// Text without a colour of its own shows in the editor's text colour; it is
// saved in the chosen colour, and with no colour at all while the colour is
// the automatic one. Text with its own colour keeps it.
void TestEditorFont::colourShowsAndIsSaved()
{
    QFETCH(TColor, color);
    QFETCH(QColor, shown);
    TRichEdit &edit = *main_->form().RichEdit1;
    fill(Content::RtfFile);
    TFont font = edit.Font();
    font.SetColor(color);
    edit.SetFont(font);
    QCOMPARE(main_->editor().palette().color(QPalette::Active, QPalette::Text), shown);
    QCOMPARE(main_->editor().palette().color(QPalette::Inactive, QPalette::Text), shown);

    const std::unique_ptr<QTextDocument> saved = saveAndReadBack();
    const QList<QTextFragment> runs = fragments(*saved);
    QCOMPARE(runs.size(), fragments(RichEditDocument::of(edit)).size());
    for (const QTextFragment &run : runs) {
        const QTextCharFormat format = run.charFormat();
        if (run.text() == u"red italic"_qs)
            QCOMPARE(format.foreground().color(), QColor(255, 0, 0));
        else if (color == clWindowText)
            QVERIFY2(!format.hasProperty(QTextFormat::ForegroundBrush), qPrintable(run.text()));
        else
            QCOMPARE(format.foreground().color(), shown);
    }
}

// The face is named as the font names it, whether or not it is installed;
// so is its character set (Greek: one the document's code page is not).
void TestEditorFont::anUninstalledFaceKeepsItsNameInSavedRtf()
{
    TRichEdit &edit = *main_->form().RichEdit1;
    TFont font = edit.Font();
    QCOMPARE(font.Name(), u"MS Sans Serif");
    font.SetCharset(161);
    edit.SetFont(font);
    fill(Content::Typed);
    QCOMPARE(RichEditDocument::of(edit).defaultFont().family(), u"MS Sans Serif"_qs);
    const QByteArray rtf = saveBytes();
    QVERIFY2(rtf.contains("\\fcharset161 MS Sans Serif;"), rtf.constData());
}

void TestEditorFont::theFontOutlivesAnOpen()
{
    TRichEdit &edit = *main_->form().RichEdit1;
    TFont font = chosenFont();
    font.SetColor(clRed);
    edit.SetFont(font);
    fill(Content::PlainFile);
    const QFont shown = shownFont(RichEditDocument::of(edit), fragments(RichEditDocument::of(edit)).front());
    QCOMPARE(shown.family(), u"DejaVu Serif"_qs);
    QCOMPARE(shown.pointSize(), 20);
    QCOMPARE(fragments(*saveAndReadBack()).front().charFormat().foreground().color(), QColor(255, 0, 0));
}

WERTYK_TEST_MAIN(TestEditorFont)
#include "test_editor_font.moc"
