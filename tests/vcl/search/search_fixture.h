// The main window as the program builds it, with handles on the Qt widgets
// that a user touches: the editor, and the Find dialog once it is open.
#pragma once

#include "forms/Unit1.h"
#include "vcl/application.h"
#include "vcl/internal/form_window.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>

#include <memory>

class SearchFixture {
public:
    SearchFixture()
    {
        application_ = std::make_unique<TApplication>();
        Application->CreateForm(form_);
        form_->Show();
        QVERIFY(QTest::qWaitForWindowActive(&FormWindow::of(*form_)));
    }

    TForm1 &form() const { return *form_; }
    QTextEdit &editor() const { return *FormWindow::of(*form_).findChild<QTextEdit *>(); }

    // Types `text` into the editor, '\n' as Enter.
    void type(const QString &text) const
    {
        for (const QChar c : text) {
            if (c == u'\n')
                QTest::keyClick(&editor(), Qt::Key_Return);
            else
                QTest::keyClicks(&editor(), QString(c));
        }
    }

    // The open Find dialog's window, or null.
    QDialog *dialog() const { return FormWindow::of(*form_).findChild<QDialog *>(); }
    QLineEdit &field() const { return *dialog()->findChild<QLineEdit *>(); }
    // The dialog's check box, radio button or push button whose label,
    // without its access-key '&', is `label`.
    template <class Widget>
    Widget &control(const QString &label) const
    {
        for (Widget *widget : dialog()->findChildren<Widget *>())
            if (widget->text().remove(u'&') == label)
                return *widget;
        qFatal("the Find dialog has no control labelled %s", qPrintable(label));
    }
    void pressFindNext() const { control<QPushButton>("Find Next").click(); }

private:
    std::unique_ptr<TApplication> application_;
    TForm1 *form_ = nullptr;
};
