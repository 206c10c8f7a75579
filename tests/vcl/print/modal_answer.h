// Answers modal windows while a test is blocked in their event loop: each
// modal window that shows is recorded by its class and handed to `answer`
// (which must close it). Polls from a timer, so it works for any dialog
// however it is opened.
#pragma once

#include <QApplication>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

class ModalAnswer {
public:
    explicit ModalAnswer(std::function<void(QWidget *)> answer) : answer_(std::move(answer))
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start(20);
    }

    // The class names of the modal windows shown so far, in order.
    const QStringList &seen() const { return seen_; }

private:
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || modal == last_)
            return;
        last_ = modal;
        seen_ << QString::fromLatin1(modal->metaObject()->className());
        answer_(modal);
    }

    std::function<void(QWidget *)> answer_;
    QTimer timer_;
    QPointer<QWidget> last_;
    QStringList seen_;
};
