// Files that our writer writes, opened by LibreOffice: converted headless to
// HTML in one run, they must show our text and, where we set them, bold,
// italic, underline, strikeout, font size, colour and font.
#include "char_formats.h"

#include "rtf/document.h"
#include "rtf/utf.h"
#include "rtf/writer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

// Builds three small documents in memory, writes them as RTF, lets one LibreOffice process turn
// them all into HTML, and looks for the same words and formats in the pages. The slow conversion
// happens once, in the set-up; the tests only read its results from the temporary directory, so
// they depend on it and not on each other. One name ties the steps together: it is the document's
// key in the hash, the stem of its .rtf and .html files and its row in the text test. Without
// soffice the set-up skips the whole run.
class TestLibreOffice : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void text_data();
    void text();
    void formats_data();
    void formats();

private:
    QString html(const QString &name) const;

    QTemporaryDir dir_;
    QHash<QString, rtf::Document> documents_;
};

namespace {

void add(rtf::Document &document, const char *utf8, const rtf::CharFormat &format)
{
    document.text(rtf::utf8ToUtf16(utf8), format);
}

QHash<QString, rtf::Document> makeDocuments()
{
    QHash<QString, rtf::Document> documents;
    rtf::CharFormat arial = font("Arial", rtf::kDefaultCharset);

    // Inserting a key may move the hash's values, so each of these references is used only until
    // the next document is added.
    rtf::Document &polish = documents["polish"];
    for (const char *line : {"Zażółć gęślą jaźń", "ZAŻÓŁĆ GĘŚLĄ JAŹŃ", "€ „cudzysłów” – myślnik — koniec",
                             "Кириллица 中文 😀 ﬁ", "\\ { } ; ? ' \""}) {
        add(polish, line, arial);
        polish.endParagraph(rtf::ParaFormat{});
    }
    polish.endDocument(rtf::ParaFormat{});

    rtf::Document &formats = documents["formats"];
    // Changes a copy, so each word differs from plain Arial only in what its lambda sets.
    auto with = [&](auto change) {
        rtf::CharFormat f = arial;
        change(f);
        return f;
    };
    add(formats, "Zwykły ", arial);
    add(formats, "Pogrubiony", with([](rtf::CharFormat &f) { f.bold = true; }));
    // Plain spaces between the words keep each format in a run of its own, so that formats() can
    // tell one word's markup from the next.
    add(formats, " ", arial);
    add(formats, "Kursywa", with([](rtf::CharFormat &f) { f.italic = true; }));
    add(formats, " ", arial);
    add(formats, "Podkreślony", with([](rtf::CharFormat &f) { f.underline = true; }));
    add(formats, " ", arial);
    add(formats, "Skreślony", with([](rtf::CharFormat &f) { f.strikeout = true; }));
    add(formats, " ", arial);
    // Sizes are in half points: 36 must show as 18pt, and the 20 further down as 10pt.
    add(formats, "Duży", with([](rtf::CharFormat &f) { f.size_half_points = 36; }));
    add(formats, " ", arial);
    add(formats, "Czerwony", with([](rtf::CharFormat &f) { f.color = rtf::Color::rgb(255, 0, 0); }));
    add(formats, " ", arial);
    add(formats, "Wszystko", with([](rtf::CharFormat &f) {
            f.bold = f.italic = f.underline = true;
            f.size_half_points = 20;
            f.color = rtf::Color::rgb(0, 0, 255);
        }));
    rtf::ParaFormat centred;
    centred.alignment = rtf::Alignment::Center;
    // The alignment belongs to the paragraph being ended, so it is given after the paragraph's
    // runs.
    formats.endParagraph(centred);
    add(formats, "Times ", font("Times New Roman", 238));
    add(formats, "Courier", font("Courier New", 0));
    formats.endDocument(rtf::ParaFormat{});

    rtf::Document &layout = documents["layout"];
    add(layout, "przed", arial);
    layout.tab(arial);
    add(layout, "po", arial);
    layout.lineBreak(arial);
    add(layout, "druga linia", arial);
    layout.endParagraph(rtf::ParaFormat{});
    // A second end straight after the first makes an empty paragraph, which must add no word to
    // the page.
    layout.endParagraph(rtf::ParaFormat{});
    add(layout, "po pustym akapicie", arial);
    layout.endDocument(rtf::ParaFormat{});
    return documents;
}

QString decodeEntities(QString text)
{
    // The optional "x" picks the base: &#380; and &#x17C; both give "ż".
    static const QRegularExpression numeric("&#(x?)([0-9a-fA-F]+);");
    QString out;
    qsizetype last = 0;
    for (auto it = numeric.globalMatch(text); it.hasNext();) {
        QRegularExpressionMatch m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        // Goes through UCS-4 because a number beyond U+FFFF takes two units of a QString:
        // &#128512; gives "😀".
        out += QString::fromUcs4(
            std::u32string(1, char32_t(m.captured(2).toUInt(nullptr, m.captured(1).isEmpty() ? 10 : 16))).data(), 1);
        last = m.capturedEnd();
    }
    out += text.mid(last);
    // The ampersand comes last: "&amp;lt;" must end as "&lt;", but decoded first it would go on to
    // become "<".
    return out.replace("&lt;", "<")
        .replace("&gt;", ">")
        .replace("&quot;", "\"")
        .replace("&nbsp;", " ")
        .replace("&amp;", "&");
}

// The words of an HTML page's body, tags dropped.
QStringList htmlWords(const QString &html)
{
    // Leaves out the head, whose title and styles are no text of the document.
    QString body = html.mid(html.indexOf("<body"));
    // Tags go without leaving a space, so a word with markup inside it stays whole and only white
    // space in the page parts words. Entities are decoded afterwards; done first, a "<" of the
    // text could pass for the start of a tag.
    body.remove(QRegularExpression("<[^>]*>"));
    return decodeEntities(body).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
}

QStringList documentWords(const rtf::Document &document)
{
    return QString::fromStdString(document.plainTextLines()).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
}

} // namespace

void TestLibreOffice::initTestCase()
{
    QString soffice = QStandardPaths::findExecutable("soffice");
    if (soffice.isEmpty())
        QSKIP("LibreOffice (soffice) is not installed");
    QVERIFY(dir_.isValid());
    documents_ = makeDocuments();
    // A profile of its own keeps the run apart from the user's settings and from a LibreOffice
    // that is already open. The option takes a URL, not a path.
    QStringList arguments{
        "--headless",   "-env:UserInstallation=" + QUrl::fromLocalFile(dir_.filePath("profile")).toString(),
        "--convert-to", "html",
        "--outdir",     dir_.filePath("html")};
    for (auto it = documents_.cbegin(); it != documents_.cend(); ++it) {
        // Goes out of scope at the end of each turn, which closes and flushes the file before
        // LibreOffice starts.
        QFile file(dir_.filePath(it.key() + ".rtf"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        std::string rtf = rtf::write(it.value());
        QCOMPARE(file.write(rtf.data(), qint64(rtf.size())), qint64(rtf.size()));
        arguments << file.fileName();
    }
    QProcess process;
    // Error output joins the normal output, so the message for a failed run shows both.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(soffice, arguments);
    QVERIFY2(process.waitForFinished(240000), "LibreOffice did not finish within four minutes");
    QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0, process.readAll().constData());
}

// Gives an empty string when the page cannot be opened: text() reports that itself, and formats()
// then fails to find its word.
QString TestLibreOffice::html(const QString &name) const
{
    QFile file(dir_.filePath("html/" + name + ".html"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void TestLibreOffice::text_data()
{
    QTest::addColumn<QString>("name");
    // Each name must be a key in makeDocuments(), or there is neither a page nor a document to
    // compare.
    for (const char *name : {"polish", "formats", "layout"})
        QTest::newRow(name) << QString(name);
}

void TestLibreOffice::text()
{
    QFETCH(QString, name);
    QString page = html(name);
    QVERIFY2(!page.isEmpty(), "LibreOffice wrote no HTML");
    // Only the words and their order count, so a tab, a line break or a paragraph's end need only
    // keep its neighbours apart.
    QCOMPARE(htmlWords(page), documentWords(documents_.value(name)));
}

void TestLibreOffice::formats_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    // The markup of the words with a single format. Such a row demands its own entry and forbids
    // the others, so a format that leaks into the next word shows.
    const QStringList anyFormat{"<b>", "<i>", "<u>", "<strike>", "font-size: 18pt", "#ff0000"};
    auto all_but = [&](const QString &kept) {
        QStringList others = anyFormat;
        others.removeAll(kept);
        return others;
    };
    QTest::newRow("plain") << u"Zwykły"_qs << QStringList() << anyFormat;
    QTest::newRow("bold") << "Pogrubiony" << QStringList{"<b>"} << all_but("<b>");
    QTest::newRow("italic") << "Kursywa" << QStringList{"<i>"} << all_but("<i>");
    QTest::newRow("underline") << u"Podkreślony"_qs << QStringList{"<u>"} << all_but("<u>");
    QTest::newRow("strikeout") << u"Skreślony"_qs << QStringList{"<strike>"} << all_but("<strike>");
    QTest::newRow("size") << u"Duży"_qs << QStringList{"font-size: 18pt"} << all_but("font-size: 18pt");
    QTest::newRow("colour") << "Czerwony" << QStringList{"#ff0000"} << all_but("#ff0000");
    // Size and colour have values of their own here, so of the shared list only strikeout is left
    // to rule out.
    QTest::newRow("all at once") << "Wszystko" << QStringList{"<b>", "<i>", "<u>", "font-size: 10pt", "#0000ff"}
                                 << QStringList{"<strike>"};
    QTest::newRow("font") << "Times" << QStringList{"Times New Roman"} << QStringList{"Arial"};
    QTest::newRow("another font") << "Courier" << QStringList{"Courier New"} << QStringList{"Times New Roman"};
}

// The markup that opens a word's run: from the end of the run before it
// (LibreOffice closes each run's tags) to the word.
void TestLibreOffice::formats()
{
    QFETCH(QString, word);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    QString page = html("formats");
    qsizetype at = page.indexOf('>' + word); // as text, not inside a tag
    QVERIFY2(at >= 0, qPrintable(word + " is not in LibreOffice's HTML"));
    // Steps past the '>', so that the slice below ends with the whole of the last tag before the
    // word.
    ++at;
    // Takes the nearer of the two: the paragraph's start for its first word, the end of an earlier
    // run for the others. Starting further back would take in other words' markup, and "Kursywa"
    // would seem bold. A search that finds nothing gives -1 and loses to the other.
    qsizetype run_start = std::max(page.lastIndexOf("</font>", at), page.lastIndexOf("<p", at));
    QString opening = page.mid(run_start, at - run_start);
    for (const QString &markup : present)
        QVERIFY2(opening.contains(markup, Qt::CaseInsensitive), qPrintable(word + " lacks " + markup + ": " + opening));
    for (const QString &markup : absent)
        QVERIFY2(!opening.contains(markup, Qt::CaseInsensitive), qPrintable(word + " has " + markup + ": " + opening));
}

QTEST_GUILESS_MAIN(TestLibreOffice)
#include "test_libreoffice.moc"
