// An editor showing a file it has just opened and is still loading, and
// the ways in which the document comes to hold all of the file, as rows of
// a data-driven test: the event loop, finish(), a save, a key that pastes
// and Select All. (Typing goes through the loading's journal, see
// load_edit_journal.h.)
#pragma once

#include "editor/document_file.h"
#include "editor/document_loader.h"
#include "editor/rich_edit_widget.h"
#include "tests/support/files.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>
#include <new>

// `bytes` written to a file called `name` in a folder of its own and opened
// in parts of `part_bytes`, in a shown editor.
class LoadingFile {
public:
    LoadingFile(const QByteArray &bytes, const QString &name, std::size_t part_bytes = kLoadPartBytes)
        : bytes(bytes), path(folder.filePath(name))
    {
        QVERIFY(writeBytes(path, bytes));
        edit.resize(400, 300);
        edit.show();
        show(openDocumentFile(path, part_bytes));
    }

    // Shows `document` in place of the one shown, as Open does.
    void show(std::unique_ptr<QTextDocument> document)
    {
        document->setParent(&edit);
        edit.showDocument(document.release());
    }

    QTextDocument &document() { return *edit.document(); }

    QTemporaryDir folder;
    QByteArray bytes;
    QString path;
    RichEditWidget edit;
};

// Appends a paragraph a part, and runs out of memory at the third.
class FailingSource final : public DocumentLoader::Source {
public:
    explicit FailingSource(QTextDocument &document) : cursor_(&document) { }

    bool appendNext() override
    {
        if (++parts_ == 3)
            throw std::bad_alloc();
        cursor_.movePosition(QTextCursor::End);
        cursor_.insertText(u"akapit\u2029"_qs);
        return true;
    }

private:
    QTextCursor cursor_;
    int parts_ = 0;
};

// Adds the columns "how" and "typed" (what the text starts with after it)
// and a row for each way.
inline void addLoadingEnds()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("typed");
    QTest::newRow("the event loop") << u"events"_qs << QString();
    QTest::newRow("finish") << u"finish"_qs << QString();
    QTest::newRow("a save") << u"save"_qs << QString();
    QTest::newRow("a key that pastes") << u"paste"_qs << u"x"_qs;
    QTest::newRow("Select All") << u"select all"_qs << QString();
}

// Ends the loading into the document that `edit` shows the way `how` says;
// a save writes `saved`. The caller checks QTest::currentTestFailed() after.
inline void endLoading(const QString &how, RichEditWidget &edit, const QString &saved)
{
    QTextDocument &document = *edit.document();
    if (how == u"events") {
        QTest::qWait(1); // a slice or more before the rest
        QTRY_VERIFY_WITH_TIMEOUT(!DocumentLoader::isLoading(document), 60'000);
    } else if (how == u"finish") {
        DocumentLoader::finish(document);
    } else if (how == u"save") {
        writeDocumentFile(document, saved);
    } else if (how == u"paste") {
        QGuiApplication::clipboard()->setText(u"x"_qs);
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    } else {
        QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(edit.textCursor().selectionEnd(), document.characterCount() - 1);
    }
}
