/*
 * Builds the font dialog and translates between a TFont and its fields. The constructor fills the
 * lists before connecting them; after that, setChoice() loads a font and choice() reads the fields
 * back over a copy of it. Changes to the face, size, style, colour or effects redraw the sample
 * through updateSample(), which itself calls choice(). Two flags record whether the user picked a
 * colour or a script, so that values the lists cannot show are not replaced by accident.
 */
#include "vcl/internal/font_dialog_window.h"

#include "vcl/internal/dialog_window.h"
#include "vcl/internal/qt_font.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

// Style entries: bit 0 bold (weight 700, the rest 400), bit 1 italic.
constexpr unsigned kBold = 1;
constexpr unsigned kItalic = 2;

// The sizes offered in points; any other whole size can be typed.
constexpr int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
// Upper limit for typed sizes, enforced by the validator that fillSizes() installs.
constexpr int kLargestSize = 1638;

// The name is untranslated source text, marked for translation in the table and passed through
// tr() when the list is filled.
struct NamedColor {
    const char *name;
    TColor color;
};

// "Automatic" first, then the 16 standard colours in their usual order.
constexpr NamedColor kColors[] = {
    {QT_TRANSLATE_NOOP("FontDialogWindow", "Automatic"), clWindowText},
    {QT_TRANSLATE_NOOP("FontDialogWindow", "Black"), clBlack},
    {QT_TRANSLATE_NOOP("FontDialogWindow", "Maroon"), clMaroon},
    {QT_TRANSLATE_NOOP("FontDialogWindow", "Green"), clGreen},
    {QT_TRANSLATE_NOOP("FontDialogWindow", "Olive"), clOlive},
    {QT_TRANSLATE_NOOP("FontDialogWindow", "Navy"), clNavy},
    {QT_TRANSLATE_NOOP("FontDialogWindow", "Purple"), clPurple},
    {QT_TRANSLATE_NOOP("FontDialogWindow", "Teal"), clTeal},
    {QT_TRANSLATE_NOOP("FontDialogWindow", "Gray"), clGray},
    {QT_TRANSLATE_NOOP("FontDialogWindow", "Silver"), clSilver},
    {QT_TRANSLATE_NOOP("FontDialogWindow", "Red"), clRed},
    {QT_TRANSLATE_NOOP("FontDialogWindow", "Lime"), clLime},
    {QT_TRANSLATE_NOOP("FontDialogWindow", "Yellow"), clYellow},
    {QT_TRANSLATE_NOOP("FontDialogWindow", "Blue"), clBlue},
    {QT_TRANSLATE_NOOP("FontDialogWindow", "Fuchsia"), clFuchsia},
    {QT_TRANSLATE_NOOP("FontDialogWindow", "Aqua"), clAqua},
    {QT_TRANSLATE_NOOP("FontDialogWindow", "White"), clWhite},
};

// The charset becomes the entry's item data, by which setChoice() finds the entry and from which
// choice() reads it back.
struct NamedScript {
    const char *name;
    TFontCharset charset;
};

// Scripts by their RTF \fcharset values. The list is the same for every
// face: Qt draws any script with any face, falling back where it must.
constexpr NamedScript kScripts[] = {
    {QT_TRANSLATE_NOOP("FontDialogWindow", "Western"), ANSI_CHARSET},
    {QT_TRANSLATE_NOOP("FontDialogWindow", "Central European"), EASTEUROPE_CHARSET},
    {QT_TRANSLATE_NOOP("FontDialogWindow", "Cyrillic"), 204},
    {QT_TRANSLATE_NOOP("FontDialogWindow", "Greek"), 161},
    {QT_TRANSLATE_NOOP("FontDialogWindow", "Turkish"), 162},
    {QT_TRANSLATE_NOOP("FontDialogWindow", "Baltic"), 186},
    {QT_TRANSLATE_NOOP("FontDialogWindow", "Hebrew"), 177},
    {QT_TRANSLATE_NOOP("FontDialogWindow", "Arabic"), 178},
    {QT_TRANSLATE_NOOP("FontDialogWindow", "Vietnamese"), 163},
    {QT_TRANSLATE_NOOP("FontDialogWindow", "Thai"), 222},
    {QT_TRANSLATE_NOOP("FontDialogWindow", "Symbol"), SYMBOL_CHARSET},
};

QPixmap swatch(TColor color)
{
    QPixmap pixmap(16, 12);
    pixmap.fill(toQColor(color));
    return pixmap;
}

// The box has no parent until layOut() puts it into the dialog's grid or a group box.
QComboBox *namedBox(const char *object_name, bool editable)
{
    auto *box = new QComboBox;
    box->setObjectName(QString::fromLatin1(object_name));
    box->setEditable(editable);
    // Without this, pressing Enter on a typed face or size would add it to the list.
    if (editable)
        box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

} // namespace

FontDialogWindow::FontDialogWindow(QWidget *owner_window)
    : QDialog(owner_window), face_(namedBox("face", true)), style_(namedBox("style", false)),
      size_(namedBox("size", true)), strikeout_(new QCheckBox(tr("Stri&keout"))),
      underline_(new QCheckBox(tr("&Underline"))), color_(namedBox("color", false)), script_(namedBox("script", false)),
      sample_(new QLabel(QStringLiteral("AaBbYyZz")))
{
    setDialogFrame(*this);
    setWindowTitle(tr("Font"));
    setModal(true);
    strikeout_->setObjectName(QStringLiteral("strikeout"));
    underline_->setObjectName(QStringLiteral("underline"));
    sample_->setObjectName(QStringLiteral("sample"));
    sample_->setAlignment(Qt::AlignCenter);
    sample_->setMinimumSize(180, 50);
    // Filling comes before the connections below, because the first item added to a list can
    // change its current entry and would otherwise run updateSample() on a half-built dialog.
    fillFaces();
    fillStyles();
    fillSizes();
    fillColors();
    fillScripts();
    layOut();

    // activated is sent only for the user's own choice, even of the entry already shown, and not
    // for setCurrentIndex(). Loading a font in setChoice() therefore leaves both flags false.
    connect(color_, &QComboBox::activated, this, [this] { color_picked_ = true; });
    connect(script_, &QComboBox::activated, this, [this] { script_picked_ = true; });
    connect(face_, &QComboBox::currentTextChanged, this, &FontDialogWindow::updateSample);
    connect(size_, &QComboBox::currentTextChanged, this, &FontDialogWindow::updateSample);
    connect(style_, &QComboBox::currentIndexChanged, this, &FontDialogWindow::updateSample);
    connect(color_, &QComboBox::currentIndexChanged, this, &FontDialogWindow::updateSample);
    connect(strikeout_, &QCheckBox::toggled, this, &FontDialogWindow::updateSample);
    connect(underline_, &QCheckBox::toggled, this, &FontDialogWindow::updateSample);
}

void FontDialogWindow::fillFaces() { face_->addItems(fontFamilies()); }

// The item data holds the style bits and differs from the position in the list: Italic is entry 1
// with data 2, Bold is entry 2 with data 1. Look entries up by data, not by index.
void FontDialogWindow::fillStyles()
{
    style_->addItem(tr("Regular"), 0u);
    style_->addItem(tr("Italic"), kItalic);
    style_->addItem(tr("Bold"), kBold);
    style_->addItem(tr("Bold Italic"), kBold | kItalic);
}

void FontDialogWindow::fillSizes()
{
    for (int points : kSizes)
        size_->addItem(QString::number(points), points);
    // The validator still lets unfinished text stand, such as an empty field, so choice() checks
    // the number again. The size box owns the validator.
    size_->setValidator(new QIntValidator(1, kLargestSize, size_));
}

void FontDialogWindow::fillColors()
{
    for (const NamedColor &entry : kColors)
        color_->addItem(swatch(entry.color), tr(entry.name), unsigned(entry.color));
}

void FontDialogWindow::fillScripts()
{
    for (const NamedScript &entry : kScripts)
        script_->addItem(tr(entry.name), unsigned(entry.charset));
}

void FontDialogWindow::layOut()
{
    auto *effects = new QGroupBox(tr("Effects"));
    auto *effects_layout = new QVBoxLayout(effects);
    effects_layout->addWidget(strikeout_);
    effects_layout->addWidget(underline_);
    auto *color_label = new QLabel(tr("&Color:"));
    color_label->setBuddy(color_);
    effects_layout->addWidget(color_label);
    effects_layout->addWidget(color_);

    auto *sample_box = new QGroupBox(tr("Sample"));
    auto *sample_layout = new QVBoxLayout(sample_box);
    sample_layout->addWidget(sample_);

    // The buttons only close the dialog with a result; the caller gets the font from choice().
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *grid = new QGridLayout(this);
    const std::pair<QString, QComboBox *> columns[] = {
        {tr("&Font:"), face_}, {tr("Font st&yle:"), style_}, {tr("&Size:"), size_}};
    // The three labelled boxes take columns 0 to 2, with labels in row 0 and boxes in row 1, which
    // leaves column 3 for the buttons.
    int column = 0;
    for (const auto &[text, box] : columns) {
        auto *label = new QLabel(text);
        label->setBuddy(box);
        grid->addWidget(label, 0, column);
        grid->addWidget(box, 1, column++);
    }
    grid->addWidget(buttons, 1, 3, Qt::AlignTop);
    grid->addWidget(effects, 2, 0);
    grid->addWidget(sample_box, 2, 1, 1, 2);
    auto *script_label = new QLabel(tr("Sc&ript:"));
    script_label->setBuddy(script_);
    grid->addWidget(script_label, 3, 1);
    grid->addWidget(script_, 4, 1, 1, 2);
    grid->setColumnStretch(0, 2);
    // A dialog's frame: its size is its layout's, so it is neither resized
    // nor maximised.
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

void FontDialogWindow::setChoice(const TFont &font)
{
    // Set first, because changing the fields below can run updateSample(), whose call to choice()
    // starts from this font.
    opened_ = font;
    color_picked_ = false;
    script_picked_ = false;
    face_->setEditText(QString::fromStdU16String(font.Name()));
    unsigned style = 0;
    if (font.Style().Contains(TFontStyle::fsBold))
        style |= kBold;
    if (font.Style().Contains(TFontStyle::fsItalic))
        style |= kItalic;
    // The four entries cover each combination of the two bits, so the search always succeeds: bold
    // and italic give 3, which is the last entry.
    style_->setCurrentIndex(style_->findData(style));
    size_->setEditText(QString::number(font.Size()));
    strikeout_->setChecked(font.Style().Contains(TFontStyle::fsStrikeOut));
    underline_->setChecked(font.Style().Contains(TFontStyle::fsUnderline));
    // A colour outside the list shows no entry, and stays unless one is picked.
    color_->setCurrentIndex(color_->findData(unsigned(font.Color())));
    // DEFAULT_CHARSET, "whatever the system's is", shows as Western here.
    const int script = script_->findData(unsigned(font.Charset()));
    // A charset missing from the list also shows as Western. choice() still returns the original
    // one unless the face changes or a script is picked.
    script_->setCurrentIndex(script >= 0 ? script : 0);
    // The fields signal only real changes. Going from one unlisted colour to another leaves the
    // index at -1 and sends nothing, so the sample has to be refreshed here.
    updateSample();
}

TFont FontDialogWindow::choice() const
{
    // Starting from a copy keeps whatever the fields below do not overwrite.
    TFont font = opened_;
    const QString face = face_->currentText().trimmed();
    if (!face.isEmpty())
        font.SetName(face.toStdU16String());
    bool is_number = false;
    // The text is read instead of the item data, since a typed size need not match an entry. An
    // empty field or 0 leaves the opening size in place.
    const int points = size_->currentText().toInt(&is_number);
    if (is_number && points > 0)
        font.SetSize(points);
    const unsigned style_bits = style_->currentData().toUInt();
    // The style is rebuilt from an empty set, so an effect the user switched off is dropped from
    // the opening font's style.
    TFontStyles style;
    if (style_bits & kBold)
        style.Include(TFontStyle::fsBold);
    if (style_bits & kItalic)
        style.Include(TFontStyle::fsItalic);
    if (underline_->isChecked())
        style.Include(TFontStyle::fsUnderline);
    if (strikeout_->isChecked())
        style.Include(TFontStyle::fsStrikeOut);
    font.SetStyle(style);
    // Typing "arial" over "Arial" does not count as a new face, so the charset stays as it was.
    const bool face_changed =
        QString::compare(face, QString::fromStdU16String(opened_.Name()), Qt::CaseInsensitive) != 0;
    if (face_changed || script_picked_)
        font.SetCharset(TFontCharset(script_->currentData().toUInt()));
    if (color_picked_)
        font.SetColor(TColor(color_->currentData().toUInt()));
    return font;
}

void FontDialogWindow::updateSample()
{
    const TFont font = choice();
    sample_->setFont(toQFont(font));
    QPalette colours = sample_->palette();
    // The colour comes from the list and not from choice(): on a pick, currentIndexChanged arrives
    // before activated, so color_picked_ may still be false here and choice() would return the old
    // colour. With no current entry the data is invalid, and the opening font's colour is used.
    const QVariant color = color_->currentData();
    colours.setColor(QPalette::WindowText, toQColor(color.isValid() ? TColor(color.toUInt()) : opened_.Color()));
    sample_->setPalette(colours);
}
