// Answers the application's message boxes while the code under test runs,
// and records what each one showed, what the rest of the program was allowed
// to do meanwhile and how its other windows were drawn.
//
//   ErrorBoxWatcher boxes;
//   RichEdit1->Lines()->LoadFromFile(u"/no/such/file");   // shows a box
//   QCOMPARE(boxes.shown().size(), 1);
//   QCOMPARE(boxes.shown()[0].text, "Cannot open file ...");
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <vector>

class ErrorBoxWatcher {
public:
    struct Box {
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        int buttons = 0; // buttons the box offers
        Qt::WindowModality modality = Qt::NonModal;
        bool enabled = false;                   // the box itself takes input
        QWidgetList other_windows_taking_input; // visible windows that took a key beside it
        QWidgetList other_disabled_windows;     // visible windows drawn disabled beside it
        QList<QImage> other_windows_drawn;      // each other visible window as it was drawn
    };

    // Polls every few milliseconds for a shown message box, also inside the
    // box's own event loop, and presses its OK button once it is recorded.
    ErrorBoxWatcher()
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
        timer_.start();
    }

    const std::vector<Box> &shown() const { return shown_; }

private:
    void answer()
    {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(window);
            if (!box || !box->isVisible() || answered_.contains(box))
                continue;
            answered_.append(box);
            shown_.push_back(record(*box));
            if (QAbstractButton *ok = box->button(QMessageBox::Ok))
                ok->click();
            else
                box->reject();
        }
    }

    static Box record(const QMessageBox &box)
    {
        Box shown;
        shown.title = box.windowTitle();
        shown.text = box.text();
        shown.icon = box.icon();
        shown.buttons = int(box.buttons().size());
        shown.modality = box.windowModality();
        shown.enabled = box.isEnabled();
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window == &box || !window->isVisible())
                continue;
            if (takesKeys(*window))
                shown.other_windows_taking_input.append(window);
            if (!window->isEnabled())
                shown.other_disabled_windows.append(window);
            shown.other_windows_drawn.append(window->grab().toImage());
        }
        return shown;
    }

    // Whether a key that the window system delivers to `window` reaches it
    // (a key that nothing in the program uses).
    static bool takesKeys(QWidget &window)
    {
        struct KeySpy : QObject {
            bool eventFilter(QObject *, QEvent *event) override
            {
                if (event->type() == QEvent::KeyPress)
                    reached = true;
                return false;
            }
            bool reached = false;
        } spy;
        qApp->installEventFilter(&spy);
        QTest::keyClick(window.windowHandle(), Qt::Key_F13);
        qApp->removeEventFilter(&spy);
        return spy.reached;
    }

    QTimer timer_;
    QList<QPointer<QMessageBox>> answered_;
    std::vector<Box> shown_;
};
