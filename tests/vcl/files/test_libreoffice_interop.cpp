// Documents between the editor and LibreOffice, both ways, through its
// headless conversion with a profile of the test's own.
#include "file_test_support.h"
#include "vcl/internal/rich_edit_document.h"
#include "vcl/rich_edit.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// One conversion may start LibreOffice's profile from nothing.
constexpr int kConversionTimeoutMs = 180000;

// The char format at the first letter of `word` in the editor's document.
QTextCharFormat formatOf(TRichEdit &edit, const QString &word)
{
    // In the plain text a paragraph break is one '\n', so an index in it is also a cursor
    // position.
    const QString plain = RichEditDocument::of(edit).toPlainText();
    const qsizetype at = plain.indexOf(word);
    if (at < 0)
        return {};
    QTextCursor cursor(&RichEditDocument::of(edit));
    // A cursor's charFormat() is that of the character before it, hence the + 1. In "Zwykły gruby"
    // the word "gruby" starts at 7; position 8 reads its "g", while 7 would read the space.
    cursor.setPosition(int(at) + 1);
    return cursor.charFormat();
}

// Builds the whole format afresh on each call, so the style of one word cannot run on into the
// next. A null `style` leaves only the family and the size of 12 points.
void insert(QTextCursor &cursor, const QString &text, const QString &family, void (*style)(QTextCharFormat &))
{
    QTextCharFormat format;
    format.setFontFamilies({family});
    format.setFontPointSize(12);
    if (style)
        style(format);
    cursor.insertText(text, format);
}

} // namespace

// The two tests cross the same set of formats in opposite directions: one saves from the editor
// and examines LibreOffice's HTML, the other has LibreOffice write RTF and examines the loaded
// document. Both go through convert() and share dir_, so the second conversion finds the profile
// the first one made.
class TestLibreOfficeInterop : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void savedDocumentOpensInLibreOffice();
    void libreOfficeRtfOpensInTheEditor();

private:
    // Runs a headless conversion of `input` to `format` into the out folder;
    // gives the converted file's path.
    QString convert(const QString &input, const QString &format, const QStringList &extra = {});

    QString soffice_;
    QTemporaryDir dir_;
};

void TestLibreOfficeInterop::initTestCase()
{
    soffice_ = QStandardPaths::findExecutable(u"soffice"_qs);
    // A skip in initTestCase() skips all the test functions, so convert() can count on soffice_
    // being set.
    if (soffice_.isEmpty())
        QSKIP("LibreOffice (soffice) is not installed");
    QVERIFY(dir_.isValid());
}

// Gives an empty path when the process times out or does not start. When it ends without an output
// file, the expected path still comes back, after a warning; the callers notice by the content
// they read from it.
QString TestLibreOfficeInterop::convert(const QString &input, const QString &format, const QStringList &extra)
{
    QProcess process;
    // A separate profile keeps the user's settings out of the result and keeps a LibreOffice
    // already running from taking over the request.
    QStringList arguments{u"-env:UserInstallation=file://"_qs + dir_.filePath(u"profile"_qs), u"--headless"_qs,
                          u"--norestore"_qs};
    arguments << extra << u"--convert-to"_qs << format << u"--outdir"_qs << dir_.filePath(u"out"_qs) << input;
    process.start(soffice_, arguments);
    if (!process.waitForFinished(kConversionTimeoutMs)) {
        process.kill();
        // Waits for the killed process to end, so that the QProcess is not destroyed while it
        // still runs.
        process.waitForFinished();
        return {};
    }
    // `format` doubles as the file's extension, so it must be a bare one: "ours.rtf" converted to
    // "html" is looked for at out/ours.html.
    const QString output = dir_.filePath(u"out/"_qs + QFileInfo(input).completeBaseName() + u'.' + format);
    if (!QFile::exists(output))
        qWarning() << "conversion failed:" << process.readAllStandardError() << process.readAllStandardOutput();
    return output;
}

void TestLibreOfficeInterop::savedDocumentOpensInLibreOffice()
{
    TRichEdit edit(nullptr);
    QTextCursor cursor(&RichEditDocument::of(edit));
    // Each styled word differs from the plain text in one property, and the spaces between are
    // plain, so each check below concerns one format alone.
    insert(cursor, u"Zwykły "_qs, u"Arial"_qs, nullptr);
    insert(cursor, u"gruby"_qs, u"Arial"_qs, [](QTextCharFormat &f) { f.setFontWeight(QFont::Bold); });
    insert(cursor, u" "_qs, u"Arial"_qs, nullptr);
    insert(cursor, u"pochyły"_qs, u"Arial"_qs, [](QTextCharFormat &f) { f.setFontItalic(true); });
    insert(cursor, u" "_qs, u"Arial"_qs, nullptr);
    insert(cursor, u"podkreślony"_qs, u"Arial"_qs, [](QTextCharFormat &f) { f.setFontUnderline(true); });
    insert(cursor, u" "_qs, u"Arial"_qs, nullptr);
    insert(cursor, u"czerwony"_qs, u"Arial"_qs, [](QTextCharFormat &f) { f.setForeground(QColor(255, 0, 0)); });
    insert(cursor, u" "_qs, u"Arial"_qs, nullptr);
    insert(cursor, u"stały"_qs, u"Courier New"_qs, nullptr);
    const QString saved = dir_.filePath(u"ours.rtf"_qs);
    edit.Lines()->SaveToFile(str(saved));

    const QString html_path = convert(saved, u"html"_qs);
    const QString html = QString::fromUtf8(fileBytes(html_path));
    QVERIFY2(html.contains(u"Zwykły"_qs), qPrintable(html.mid(html.indexOf(u"<body"_qs))));
    // Each word right inside the markup of its format, other tags between.
    const auto marked = [&html](const QString &opening, const QString &word) {
        // `opening` is a pattern, and only tags and white space may stand between it and the word.
        // "<b><span>gruby" matches for "gruby", but "<b>gruby</b> pochyły" does not for "pochyły",
        // as the letters of "gruby" come between.
        return QRegularExpression(opening + u"(?:<[^>]*>|\\s)*"_qs + word).match(html).hasMatch();
    };
    QVERIFY2(marked(u"<b>"_qs, u"gruby"_qs), qPrintable(html.mid(html.indexOf(u"<body"_qs))));
    QVERIFY2(marked(u"<i>"_qs, u"pochyły"_qs), qPrintable(html.mid(html.indexOf(u"<body"_qs))));
    QVERIFY2(marked(u"<u>"_qs, u"podkreślony"_qs), qPrintable(html.mid(html.indexOf(u"<body"_qs))));
    QVERIFY2(marked(u"<font[^>]*color=\"#ff0000\"[^>]*>"_qs, u"czerwony"_qs),
             qPrintable(html.mid(html.indexOf(u"<body"_qs))));
    // The pattern lets more follow the family's name, such as fallback fonts in face="Courier New,
    // monospace".
    QVERIFY2(marked(u"<font[^>]*face=\"Courier New[^\"]*\"[^>]*>"_qs, u"stały"_qs),
             qPrintable(html.mid(html.indexOf(u"<body"_qs))));
    QVERIFY2(marked(u"<font[^>]*face=\"Arial[^\"]*\"[^>]*>"_qs, u"Zwykły"_qs),
             qPrintable(html.mid(html.indexOf(u"<body"_qs))));
    // The counterpart of the bold check: it would fail if the whole line had come out bold.
    QVERIFY2(!marked(u"<b>"_qs, u"Zwykły"_qs), qPrintable(html.mid(html.indexOf(u"<body"_qs))));
}

void TestLibreOfficeInterop::libreOfficeRtfOpensInTheEditor()
{
    const QString html = dir_.filePath(u"theirs.html"_qs);
    QVERIFY(writeBytes(html,
                       "<html><head><meta charset=\"utf-8\"></head><body>"
                       "<p><font face=\"Arial\">Zwykły <b>gruby</b> <i>pochyły</i> <u>podkreślony</u> "
                       "<font color=\"#ff0000\">czerwony</font></font> <font face=\"Courier New\">stały</font></p>"
                       "<p>drugi akapit</p></body></html>"));
    // Names the import filter instead of leaving LibreOffice to choose one for HTML.
    const QString rtf = convert(html, u"rtf"_qs, {u"--infilter=HTML (StarWriter)"_qs});
    // Also catches a failed conversion, for which fileBytes() gives its "<cannot read" text.
    QVERIFY2(fileBytes(rtf).startsWith("{\\rtf1"), qPrintable(rtf));

    TRichEdit edit(nullptr);
    edit.Lines()->LoadFromFile(str(rtf));
    const QString text = RichEditDocument::of(edit).toPlainText();
    // Comes before the format checks because formatOf() gives a default format for a word it
    // cannot find, and that would pass as "not bold".
    QVERIFY2(text.contains(u"Zwykły gruby pochyły podkreślony czerwony stały\ndrugi akapit"_qs), qPrintable(text));
    QVERIFY(formatOf(edit, u"gruby"_qs).fontWeight() >= QFont::Bold);
    QVERIFY(formatOf(edit, u"Zwykły"_qs).fontWeight() < QFont::Bold);
    QVERIFY(formatOf(edit, u"pochyły"_qs).fontItalic());
    QVERIFY(formatOf(edit, u"podkreślony"_qs).fontUnderline());
    QCOMPARE(formatOf(edit, u"czerwony"_qs).foreground().color(), QColor(255, 0, 0));
    // value(0) gives an empty string when no family is set, so the comparison fails instead of
    // reading past the end of the list.
    QCOMPARE(formatOf(edit, u"Zwykły"_qs).fontFamilies().toStringList().value(0), u"Arial"_qs);
    QCOMPARE(formatOf(edit, u"stały"_qs).fontFamilies().toStringList().value(0), u"Courier New"_qs);
}

QTEST_MAIN(TestLibreOfficeInterop)
#include "test_libreoffice_interop.moc"
