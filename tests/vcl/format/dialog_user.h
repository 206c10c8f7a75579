// Acting in the Font dialog as a user does while the code under test waits
// in the dialog's own event loop: a timer finds the modal dialog, and the
// steps given type into its fields, move through its lists with the arrow
// keys, and press OK or Cancel.
#pragma once

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

class DialogUser {
public:
    // Runs `steps` on the next modal dialog to show.
    explicit DialogUser(std::function<void(QDialog &)> steps) : steps_(std::move(steps))
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start(10);
    }

    bool answered() const { return answered_; }

    static QComboBox &box(QDialog &dialog, const char *name)
    {
        auto *found = dialog.findChild<QComboBox *>(QString::fromLatin1(name));
        if (!found)
            qFatal("the dialog has no list named %s", name);
        return *found;
    }

    static QCheckBox &check(QDialog &dialog, const char *name)
    {
        auto *found = dialog.findChild<QCheckBox *>(QString::fromLatin1(name));
        if (!found)
            qFatal("the dialog has no box named %s", name);
        return *found;
    }

    // Replaces the text of an editable list's field by typing.
    static void type(QComboBox &box, const QString &text)
    {
        QLineEdit *field = box.lineEdit();
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
    }

    // Moves to the entry `text` of a list with the arrow keys.
    static void pick(QComboBox &box, const QString &text)
    {
        const int target = box.findText(text);
        if (target < 0)
            qFatal("no entry %s", qPrintable(text));
        box.setFocus();
        while (box.currentIndex() != target)
            QTest::keyClick(&box, box.currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
    }

    // Ticks or clears a box with the space bar.
    static void toggle(QCheckBox &box)
    {
        box.setFocus();
        QTest::keyClick(&box, Qt::Key_Space);
    }

    static void press(QDialog &dialog, QDialogButtonBox::StandardButton which)
    {
        QTest::mouseClick(dialog.findChild<QDialogButtonBox *>()->button(which), Qt::LeftButton);
    }

private:
    void poll()
    {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || answered_)
            return;
        answered_ = true;
        timer_.stop();
        steps_(*dialog);
    }

    std::function<void(QDialog &)> steps_;
    QTimer timer_;
    bool answered_ = false;
};
