// The Qt side of TFontDialog: a modal window with lists of faces, styles and
// sizes, the effects (strikeout, underline, colour), a sample of the choice
// and a list of scripts (character sets).
#pragma once

#include "vcl/font.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;

class FontDialogWindow : public QDialog {
    Q_OBJECT
public:
    // A dialog modal over `owner_window` (may be null), which deletes it.
    explicit FontDialogWindow(QWidget *owner_window);

    // Shows `font` as the choice and forgets what the user picked before.
    // A face that is not installed shows by its name, its sample in the
    // desktop's substitute.
    void setChoice(const TFont &font);

    // `font` (the one given to setChoice) with what the dialog shows: the
    // face as typed or picked, the size as a height, the style. The
    // character set only when the face differs, ignoring case, from the one
    // the dialog opened with or the user picked a script; the colour only
    // when the user picked one. A size field that holds no number keeps the
    // opening size.
    TFont choice() const;

private:
    void fillFaces();
    void fillStyles();
    void fillSizes();
    void fillColors();
    void fillScripts();
    void layOut();
    void updateSample();

    QComboBox *face_;
    QComboBox *style_;
    QComboBox *size_;
    QCheckBox *strikeout_;
    QCheckBox *underline_;
    QComboBox *color_;
    QComboBox *script_;
    QLabel *sample_;
    TFont opened_;               // the font of the last setChoice
    bool color_picked_ = false;  // the user chose an entry of the colour list
    bool script_picked_ = false; // the user chose an entry of the script list
};
