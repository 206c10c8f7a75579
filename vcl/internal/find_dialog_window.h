// The Qt side of TFindDialog: the dialog window with its find field, the
// match-case and whole-word boxes, the direction and its two buttons.
#pragma once

#include "vcl/find_dialog.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QRadioButton;

class FindDialogWindow : public QDialog {
    Q_OBJECT
public:
    // The longest find text the field takes.
    static constexpr int kMaxFindLength = 255;

    // A window in front of `owner_window` (may be null) that closes when the
    // owner window closes; `owner_window` deletes it.
    explicit FindDialogWindow(QWidget *owner_window);

    QString findText() const;
    void setFindText(const QString &text);
    // Gives the find field the keyboard focus with its whole text selected,
    // so that what the user types replaces it; again once the dialog has
    // become the active window, if it is not yet.
    void focusFindField();
    TFindOptions options() const;
    void setOptions(TFindOptions options);

signals:
    // The find button was pressed, or Enter in the field.
    void findNextRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QLineEdit *field_;
    QCheckBox *whole_word_;
    QCheckBox *match_case_;
    QRadioButton *up_;
    QRadioButton *down_;
    bool focus_field_when_active_ = false;
};
