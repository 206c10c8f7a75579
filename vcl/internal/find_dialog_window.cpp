#include "vcl/internal/find_dialog_window.h"

#include "vcl/internal/dialog_window.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

FindDialogWindow::FindDialogWindow(QWidget *owner_window)
    : QDialog(owner_window), field_(new QLineEdit), whole_word_(new QCheckBox(tr("Match &whole word only"))),
      match_case_(new QCheckBox(tr("Match &case"))), up_(new QRadioButton(tr("&Up"))),
      down_(new QRadioButton(tr("&Down")))
{
    setDialogFrame(*this);
    setWindowTitle(tr("Find"));
    field_->setMaxLength(kMaxFindLength);
    auto *label = new QLabel(tr("Fi&nd what:"));
    label->setBuddy(field_);

    auto *direction = new QGroupBox(tr("Direction"));
    auto *direction_layout = new QHBoxLayout(direction);
    direction_layout->addWidget(up_);
    direction_layout->addWidget(down_);

    // Enter anywhere in the dialog presses the default button, the find
    // button, so that one press is one notification.
    auto *find_next = new QPushButton(tr("&Find Next"));
    find_next->setDefault(true);
    auto *cancel = new QPushButton(tr("Cancel"));
    connect(find_next, &QPushButton::clicked, this, &FindDialogWindow::findNextRequested);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *boxes = new QVBoxLayout;
    boxes->addWidget(whole_word_);
    boxes->addWidget(match_case_);
    boxes->addStretch();
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(find_next);
    buttons->addWidget(cancel);
    buttons->addStretch();

    auto *grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(field_, 0, 1, 1, 2);
    grid->addLayout(boxes, 1, 0, 1, 2);
    grid->addWidget(direction, 1, 2);
    grid->addLayout(buttons, 0, 3, 2, 1);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    if (owner_window)
        owner_window->installEventFilter(this);
}

QString FindDialogWindow::findText() const { return field_->text(); }
void FindDialogWindow::setFindText(const QString &text) { field_->setText(text); }

void FindDialogWindow::focusFindField()
{
    field_->setFocus(Qt::OtherFocusReason);
    field_->selectAll();
    focus_field_when_active_ = !isActiveWindow();
}

// The window system activates a window some time after it was asked to, and
// Qt may then hand the focus back to the widget that had it before.
void FindDialogWindow::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && focus_field_when_active_) {
        focus_field_when_active_ = false;
        field_->setFocus(Qt::OtherFocusReason);
        field_->selectAll();
    }
}

TFindOptions FindDialogWindow::options() const
{
    return (down_->isChecked() ? frDown : 0u) | (match_case_->isChecked() ? frMatchCase : 0u)
           | (whole_word_->isChecked() ? frWholeWord : 0u);
}

void FindDialogWindow::setOptions(TFindOptions options)
{
    (options & frDown ? down_ : up_)->setChecked(true);
    match_case_->setChecked(options & frMatchCase);
    whole_word_->setChecked(options & frWholeWord);
}

// The owner window closing takes the dialog with it, as a closing by its own
// button would (so its place is remembered).
bool FindDialogWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Close && isVisible())
        reject();
    return QDialog::eventFilter(watched, event);
}
