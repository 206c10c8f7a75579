// The ways in which a document still loading into the editor comes to hold
// all of its content, as rows of a data-driven test: the event loop,
// finish(), a save, a key that types and Select All.
#pragma once

#include "editor/document_file.h"
#include "editor/document_loader.h"
#include "editor/rich_edit_widget.h"

#include <QTest>
#include <QTextDocument>

// Adds the columns "how" and "typed" (what the text starts with after it)
// and a row for each way.
inline void addLoadingEnds()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("typed");
    QTest::newRow("the event loop") << u"events"_qs << QString();
    QTest::newRow("finish") << u"finish"_qs << QString();
    QTest::newRow("a save") << u"save"_qs << QString();
    QTest::newRow("a key that types") << u"type"_qs << u"x"_qs;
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
    } else if (how == u"type") {
        QTest::keyClick(&edit, Qt::Key_X);
    } else {
        QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(edit.textCursor().selectionEnd(), document.characterCount() - 1);
    }
}
