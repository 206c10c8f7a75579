// The reader on files that other programs wrote: the text of each must equal,
// word for word, the text that LibreOffice reads from it (kept beside the
// file as NAME.rtf.txt), and each must survive a write and a second read.
#include "checked_document.h"

#include "rtf/document.h"
#include "rtf/reader.h"
#include "rtf/writer.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QTest>

#include <string>

// Walks a folder of RTF files and gathers texts and round trips that differ by file name, so that
// one run can report many of them. The set-up fills the sorted list of names that both tests walk,
// and its skip, when the folder is absent, skips them as well. The text comparison reduces both
// sides to lists of words and holds the result against a table of accepted differences, which
// fails in both directions: on a new difference and on an entry that no longer differs. The round
// trip compares whole documents, not words, and needs no expected text.
class TestCorpus : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void textAsLibreOfficeReadsIt();
    void roundTrip();

private:
    QString corpus_;
    QStringList files_; // relative to corpus_, sorted
};

namespace {

// Files where our text differs from LibreOffice's, and why ours is right.
const QHash<QString, const char *> kKnownDifferences = {
    {"pandoc/table_nested_malformed_itap.rtf", "LibreOffice loses all text of a table whose nesting level jumps"},
    {"pandoc/table_simple.rtf", "LibreOffice drops the cells that no \\cellx defines"},
    {"tika/testRTFTableCellSeparation2.rtf", "LibreOffice runs the words of adjacent cells together"},
    {"rtfparserkit/testJapaneseUtf8Encoding.rtf",
     "LibreOffice ignores the font's \\cpg65001 and shows UTF-8 bytes as windows-1252"},
    {"rtf-parser-rs/RTF-test.rtf", "LibreOffice does not take a line break between '{' and \\rtf1 as RTF"},
    {"derived/bom_utf8_prefix.rtf", "LibreOffice does not skip a UTF-8 byte-order mark before RTF"},
    {"derived/synthetic_not_rtf_html.rtf",
     "LibreOffice reads the file as HTML; the editor shows what is not RTF as plain text"},
    {"derived/synthetic_uc_skip_edge_cases.rtf",
     "LibreOffice takes a group after \\uN as its fallback and does not count control words in it"},
    {"tika/testRTFInvalidUnicode.rtf",
     "LibreOffice shows an unpaired surrogate as '?' and swallows the space after it"},
    {"rtfpipe/Test01.rtf", "LibreOffice shows both the ANSI and the Unicode copy of \\upr"},
    {"rtfpipe/fields_simple_format_switch.rtf",
     "LibreOffice recomputes fields (file name, comments) instead of showing their results"},
    {"rtfpipe/formfields.rtf", "LibreOffice shows form fields as controls, without their result text"},
    {"rtfpipe/toc.rtf", "LibreOffice rebuilds the table of contents instead of showing the file's"},
    {"striprtf-r/special-chars.rtf", "LibreOffice renumbers lists and drops the labels the file gives in \\listtext"},
    {"striprtf-py/issue_63.rtf", "LibreOffice renumbers lists and drops the labels the file gives in \\listtext"},
    {"pandoc/list_legacy.rtf", "LibreOffice drops the \\pntext numbers written in a Symbol font"},
    {"rtfpipe/outline_list.rtf", "LibreOffice renumbers lists; the file's \\listtext says otherwise"},
    {"rtfpipe/complex_list_diff_styles.rtf", "LibreOffice renumbers lists; the file's \\listtext says otherwise"},
    {"pandoc/list_multiparagraph.rtf",
     "the file's \\tab is the fallback of \\u8226 and is skipped, as RTF says; LibreOffice rebuilds the label"},
    {"rtfpipe/footnotes.rtf", "footnote marks in roman and custom formats; ours are numbered 1, 2, 3"},
    {"abiword-testsuite/guadec-4.rtf", "endnote marks numbered apart from footnote marks; ours share one count"},
    {"rtfpipe/Issue46.rtf", "LibreOffice computes a SYMBOL field whose result the file leaves empty"},
    {"abiword-testsuite/RTF-Spec-1.5.rtf", "LibreOffice shows the fallback text of \\upr groups and recomputes fields"},
};

// Every unit must be in the set: "--" counts as a bullet, "-5" does not. An empty word gives true,
// so callers test for that first.
bool isBulletOnly(const QString &word)
{
    // Ordinary characters that pass for bullets stand here too, so a lone "o" or "*" goes from
    // both sides alike. The units from U+F000 up are private-use places where the bullets of
    // symbol fonts land.
    static const QString kBullets = QString::fromUtf8("•·◦▪▫■□●○◆◇►▸‣⁃–-*o§") + QChar(0xF0B7) + QChar(0xF0A7)
                                    + QChar(0xF0D8) + QChar(0xF0FC) + QChar(0xF076);
    for (QChar c : word)
        if (!kBullets.contains(c))
            return false;
    return true;
}

// White space as Python's str.split() sees it, which the expected texts follow.
bool isWordBreak(QChar c) { return c.isSpace() || (c.unicode() >= 0x1C && c.unicode() <= 0x1F); }

// The comparison rule of the corpus: words at white space, NFC, no-break
// spaces as spaces, words made only of bullets dropped.
QStringList words(const QByteArray &utf8)
{
    QString text = QString::fromUtf8(utf8);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Composed and decomposed spellings must compare equal: "z" with U+0307 becomes the single
    // unit U+017C.
    text = text.normalized(QString::NormalizationForm_C);
    QStringList out;
    QString word;
    for (QChar c : std::as_const(text)) {
        if (isWordBreak(c)) {
            if (!word.isEmpty() && !isBulletOnly(word))
                out << word;
            word.clear();
        } else {
            word += c;
        }
    }
    // The last word may have no white space after it to close it in the loop.
    if (!word.isEmpty() && !isBulletOnly(word))
        out << word;
    return out;
}

// Gives an empty array both for an empty file and for one that cannot be opened; callers cannot
// tell the two apart.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

void TestCorpus::initTestCase()
{
    QString shared = qEnvironmentVariable("WERTYK_SHARED_DIR");
    corpus_ = shared + "/rtf-corpus";
    // An unset variable leaves the path "/rtf-corpus", which could exist at the root, so the
    // variable is tested as well as the folder.
    if (shared.isEmpty() || !QFile::exists(corpus_))
        QSKIP("the RTF corpus (WERTYK_SHARED_DIR/rtf-corpus) is not on this machine");
    QDirIterator it(corpus_, {"*.rtf"}, QDir::Files, QDirIterator::Subdirectories);
    // Relative names are the keys of kKnownDifferences, so an entry matches wherever the corpus
    // lies.
    while (it.hasNext())
        files_ << QDir(corpus_).relativeFilePath(it.next());
    // The iterator promises no order; sorting keeps the lists in failure messages the same from
    // run to run.
    files_.sort();
    // A folder without RTF files fails here, rather than letting both tests pass over nothing.
    QVERIFY(!files_.isEmpty());
}

void TestCorpus::textAsLibreOfficeReadsIt()
{
    int compared = 0, identical = 0;
    QStringList differing, stale;
    for (const QString &name : std::as_const(files_)) {
        std::string data = readAll(corpus_ + '/' + name).toStdString();
        CheckedDocument sink;
        QByteArray ours;
        // A file that the reader refuses is still compared: its raw bytes, which words() takes as
        // UTF-8, stand for our text.
        if (rtf::read(data, sink) == rtf::ReadStatus::NotRtf) {
            ours = QByteArray::fromStdString(data); // shown as plain text
        } else {
            // Unlike a difference in text, a broken contract ends the test at once, and the files
            // after it are not read.
            QVERIFY2(sink.contractProblem().empty(),
                     qPrintable(name + ": " + QString::fromStdString(sink.contractProblem())));
            ours = QByteArray::fromStdString(sink.document.plainTextLines());
        }
        QString expected_path = corpus_ + '/' + name + ".txt";
        if (!QFile::exists(expected_path))
            continue; // damaged beyond LibreOffice: a result without a crash is enough
        ++compared;
        bool same = words(readAll(expected_path)) == words(ours);
        identical += same;
        bool known = kKnownDifferences.contains(name);
        // A difference outside the table fails, and so does a table entry whose words now agree.
        // Without the second check, a stale entry would hide the next real difference in that
        // file.
        if (!same && !known)
            differing << name;
        if (same && known)
            stale << name;
    }
    // With no expected texts at all, the divisor of 1 gives 0.0 % instead of a division by zero;
    // 45 of 50 gives 90.0 %. The last number is the size of the table, not a count of the entries
    // met.
    qInfo("%d of %d files identical by words (%.1f %%), %d known differences", identical, compared,
          100.0 * identical / std::max(compared, 1), int(kKnownDifferences.size()));
    QVERIFY2(differing.isEmpty(), qPrintable("text differs from LibreOffice's: " + differing.join(", ")));
    QVERIFY2(stale.isEmpty(), qPrintable("now identical, remove from the known differences: " + stale.join(", ")));
}

void TestCorpus::roundTrip()
{
    QStringList differing;
    for (const QString &name : std::as_const(files_)) {
        std::string data = readAll(corpus_ + '/' + name).toStdString();
        rtf::Document first;
        if (rtf::read(data, first) == rtf::ReadStatus::NotRtf)
            continue;
        CheckedDocument second;
        // Stricter than the first read, which need only not be refused: our own output must read
        // as Ok, and any other status ends the test.
        QCOMPARE(rtf::read(rtf::write(first), second), rtf::ReadStatus::Ok);
        // Equal documents are not enough: the checking sink must also have found no problem in the
        // second read.
        if (!(second.document == first) || !second.contractProblem().empty())
            differing << name;
    }
    QVERIFY2(differing.isEmpty(), qPrintable("changed by a write and a second read: " + differing.join(", ")));
}

QTEST_GUILESS_MAIN(TestCorpus)
#include "test_corpus.moc"
