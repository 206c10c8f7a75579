// The editor's path is the engine's: files of other programs opened in a
// TRichEdit (Open's code) and saved (Save's) read back to the same formats,
// run by run, as the engine's own reading and writing gives them.
#include "rtf/document.h"
#include "rtf/reader.h"
#include "rtf/writer.h"
#include "vcl/rich_edit.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestEditorPath : public QObject {
    Q_OBJECT
private slots:
    void openAndSave_data();
    void openAndSave();
};

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

rtf::Document readRtf(const QByteArray &data)
{
    rtf::Document document;
    QTest::qVerify(rtf::read(data.toStdString(), document) == rtf::ReadStatus::Ok, "read", "", __FILE__, __LINE__);
    return document;
}

// The first run whose text or format differs, told for a failure message.
QString firstDifference(const rtf::Document &a, const rtf::Document &b)
{
    const auto &pa = a.paragraphs(), &pb = b.paragraphs();
    for (std::size_t p = 0; p < std::min(pa.size(), pb.size()); ++p) {
        if (pa[p] == pb[p])
            continue;
        const auto &ra = pa[p].runs, &rb = pb[p].runs;
        for (std::size_t r = 0; r < std::min(ra.size(), rb.size()); ++r)
            if (!(ra[r] == rb[r]))
                return QString("paragraph %1, run %2: \"%3\" in %4 %5 against \"%6\" in %7 %8")
                    .arg(p)
                    .arg(r)
                    .arg(QString::fromStdU16String(ra[r].text), QString::fromStdString(ra[r].format.font_name))
                    .arg(ra[r].format.size_half_points)
                    .arg(QString::fromStdU16String(rb[r].text), QString::fromStdString(rb[r].format.font_name))
                    .arg(rb[r].format.size_half_points);
        return QString("paragraph %1: format or number of runs").arg(p);
    }
    return QString("%1 paragraphs against %2").arg(pa.size()).arg(pb.size());
}

} // namespace

void TestEditorPath::openAndSave_data()
{
    QTest::addColumn<QString>("file");
    // Headings from a style sheet, super- and subscript, tab stops, a table,
    // Polish text in its code page, bulleted and numbered lists.
    for (const char *file :
         {"pandoc/heading.rtf", "rtfjs/superscript-subscript.rtf", "rtfpipe/tabs.rtf", "rtfpipe/RtfTestDocument.rtf",
          "tika/testRTFWindowsCodepage1250.rtf", "rtfpipe/bullet_list.rtf", "rtfpipe/simple_number.rtf",
          "rtfpipe/nested_lists_indents_word.rtf"})
        QTest::newRow(file) << QString::fromLatin1(file);
}

void TestEditorPath::openAndSave()
{
    QFETCH(QString, file);
    const QString shared = qEnvironmentVariable("WERTYK_SHARED_DIR");
    const QString path = shared + "/rtf-corpus/" + file;
    if (shared.isEmpty() || !QFile::exists(path))
        QSKIP("the corpus of other programs' files is not there (WERTYK_SHARED_DIR)");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString saved = dir.filePath("saved.rtf");

    TRichEdit edit(nullptr);
    edit.Lines()->LoadFromFile(path.toStdU16String());
    edit.Lines()->SaveToFile(saved.toStdU16String());

    const rtf::Document engine = readRtf(QByteArray::fromStdString(rtf::write(readRtf(readAll(path)))));
    const rtf::Document editor = readRtf(readAll(saved));
    QVERIFY2(editor == engine, qPrintable(firstDifference(editor, engine)));
}

QTEST_MAIN(TestEditorPath)
#include "test_editor_path.moc"
