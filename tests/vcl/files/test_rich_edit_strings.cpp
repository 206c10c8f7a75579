// The editor's Lines: Clear, LoadFromFile and SaveToFile on a real TRichEdit,
// with what each leaves of the editor's content and text limit.
#include "file_test_support.h"
#include "vcl/internal/rich_edit_document.h"
#include "vcl/rich_edit.h"

#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Works through a cursor on the document, not through key presses. A new QTextCursor stands at
// position 0, so it must move to the end first or the text would land before what is there. The
// insertion goes onto the document's undo stack.
void type(TRichEdit &edit, const QString &text)
{
    QTextCursor cursor(&RichEditDocument::of(edit));
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
}

QString text(TRichEdit &edit) { return QString::fromStdU16String(edit.Text()); }

} // namespace

class TestRichEditStrings : public QObject {
    Q_OBJECT
private slots:
    void init();
    void loadReplacesContentAndRaisesTheLimit();
    void failedLoadChangesNothing();
    void clearEmptiesAndKeepsTheLimit();
    void clearCanBeUndone();
    void savedTextComesBackInTheEditorsFont();
    void failedSaveKeepsEditorAndFile();

private:
    // Replaced before each test, which deletes the previous folder with its files, so no test
    // finds another's a.txt.
    std::unique_ptr<QTemporaryDir> dir_;
    QString path(const QString &name) const { return dir_->filePath(name); }
};

void TestRichEditStrings::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void TestRichEditStrings::loadReplacesContentAndRaisesTheLimit()
{
    TRichEdit edit(nullptr);
    type(edit, u"old text"_qs);
    // The 13 characters that come back would fit under 100, so the limit has to rise on any load,
    // not just when the file is too long.
    edit.SetTextLimit(100);
    QVERIFY(writeBytes(path(u"a.txt"_qs), "first\nsecond"));
    edit.Lines()->LoadFromFile(str(path(u"a.txt"_qs)));
    QCOMPARE(text(edit), u"first\r\nsecond"_qs);
    QCOMPARE(edit.TextLimit(), TRichEdit::kDefaultTextLimit);
}

void TestRichEditStrings::failedLoadChangesNothing()
{
    TRichEdit edit(nullptr);
    type(edit, u"keep me"_qs);
    edit.SetTextLimit(100);
    // Kept only to compare addresses: a failed load must not even swap in an empty or equal
    // document.
    QTextDocument *before = &RichEditDocument::of(edit);
    QCOMPARE(failureOf<EFOpenError>([&] { edit.Lines()->LoadFromFile(str(path(u"missing.rtf"_qs))); }),
             u"Cannot open file \""_qs + path(u"missing.rtf"_qs) + u"\". No such file or directory"_qs);
    QCOMPARE(text(edit), u"keep me"_qs);
    QCOMPARE(edit.TextLimit(), 100);
    QCOMPARE(&RichEditDocument::of(edit), before);
}

void TestRichEditStrings::clearEmptiesAndKeepsTheLimit()
{
    TRichEdit edit(nullptr);
    QVERIFY(writeBytes(path(u"a.txt"_qs), "opened"));
    edit.Lines()->LoadFromFile(str(path(u"a.txt"_qs)));
    edit.Lines()->Clear();
    QCOMPARE(text(edit), QString());
    QCOMPARE(edit.TextLimit(), TRichEdit::kDefaultTextLimit);
    // After a load the limit already equals the default, so a Clear that reset it would pass the
    // check above. Only a different value, 100, tells keeping from resetting.
    edit.SetTextLimit(100);
    edit.Lines()->Clear();
    QCOMPARE(edit.TextLimit(), 100);
}

void TestRichEditStrings::clearCanBeUndone()
{
    TRichEdit edit(nullptr);
    type(edit, u"never saved"_qs);
    edit.Lines()->Clear();
    QCOMPARE(text(edit), QString());
    // One Undo must restore the whole text, so Clear has to be recorded as a single undoable step.
    edit.Undo();
    QCOMPARE(text(edit), u"never saved"_qs);
}

void TestRichEditStrings::savedTextComesBackInTheEditorsFont()
{
    TRichEdit edit(nullptr);
    type(edit, u"Zażółć\ngęślą"_qs);
    edit.Lines()->SaveToFile(str(path(u"typed.rtf"_qs)));
    const QByteArray rtf = fileBytes(path(u"typed.rtf"_qs));
    // Typed text has no format of its own: the file names the editor's font.
    QVERIFY2(rtf.contains("MS Sans Serif") && rtf.contains("\\fs16"), rtf.constData());

    TRichEdit other(nullptr);
    other.Lines()->LoadFromFile(str(path(u"typed.rtf"_qs)));
    QCOMPARE(text(other), u"Zażółć\r\ngęślą"_qs);
    QTextCursor cursor(&RichEditDocument::of(other));
    // charFormat() describes the character before the cursor, so position 2 reads the second
    // letter of the first line.
    cursor.setPosition(2);
    QCOMPARE(cursor.charFormat().fontFamilies().toStringList().value(0), u"MS Sans Serif"_qs);
    QCOMPARE(cursor.charFormat().fontPointSize(), 8.0);
}

void TestRichEditStrings::failedSaveKeepsEditorAndFile()
{
    TRichEdit edit(nullptr);
    type(edit, u"new text"_qs);
    QVERIFY(writeBytes(path(u"locked.rtf"_qs), "old"));
    // Only the file is made read-only; the folder stays writable. The test needs an ordinary user
    // account, since root may write in spite of these permissions.
    QVERIFY(QFile::setPermissions(path(u"locked.rtf"_qs), QFile::ReadOwner));
    QCOMPARE(failureOf<EFCreateError>([&] { edit.Lines()->SaveToFile(str(path(u"locked.rtf"_qs))); }),
             u"Cannot create file \""_qs + path(u"locked.rtf"_qs) + u"\". Permission denied"_qs);
    QCOMPARE(text(edit), u"new text"_qs);
    // The old bytes survive only if the save fails before it truncates the file.
    QCOMPARE(fileBytes(path(u"locked.rtf"_qs)), QByteArray("old"));
}

QTEST_MAIN(TestRichEditStrings)
#include "test_rich_edit_strings.moc"
