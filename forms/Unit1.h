// The main window of Wertyk: its components, set by the layout Unit1.layout,
// and the handlers of its events, which the layout binds by name.
#pragma once

#include "vcl/file_dialog.h"
#include "vcl/find_dialog.h"
#include "vcl/font_dialog.h"
#include "vcl/form.h"
#include "vcl/main_menu.h"
#include "vcl/menu_item.h"
#include "vcl/print_dialog.h"
#include "vcl/rich_edit.h"
#include "vcl/status_bar.h"

// The layout reaches this class through Qt's meta-object: each Q_PROPERTY makes a component
// pointer settable by name, and being slots makes the handlers callable by name. The compiler
// can't check those names against the layout, so a rename has to be made in both. A new component
// needs a pointer and a property for it.
class TForm1 : public TForm {
    Q_OBJECT
    Q_PROPERTY(TMainMenu *MainMenu1 MEMBER MainMenu1)
    Q_PROPERTY(TMenuItem *Plik1 MEMBER Plik1)
    Q_PROPERTY(TMenuItem *Edycja1 MEMBER Edycja1)
    Q_PROPERTY(TMenuItem *Format1 MEMBER Format1)
    Q_PROPERTY(TMenuItem *Widok1 MEMBER Widok1)
    Q_PROPERTY(TMenuItem *Pomoc1 MEMBER Pomoc1)
    Q_PROPERTY(TRichEdit *RichEdit1 MEMBER RichEdit1)
    Q_PROPERTY(TStatusBar *StatusBar1 MEMBER StatusBar1)
    Q_PROPERTY(TMenuItem *Nowy1 MEMBER Nowy1)
    Q_PROPERTY(TMenuItem *OtwrzCTRLO1 MEMBER OtwrzCTRLO1)
    Q_PROPERTY(TMenuItem *Zapisz1 MEMBER Zapisz1)
    Q_PROPERTY(TMenuItem *Drukuj1 MEMBER Drukuj1)
    Q_PROPERTY(TMenuItem *Zakocz1 MEMBER Zakocz1)
    Q_PROPERTY(TMenuItem *Cofnij1 MEMBER Cofnij1)
    Q_PROPERTY(TMenuItem *Wytnij1 MEMBER Wytnij1)
    Q_PROPERTY(TMenuItem *Kopiuj1 MEMBER Kopiuj1)
    Q_PROPERTY(TMenuItem *Wklej1 MEMBER Wklej1)
    Q_PROPERTY(TMenuItem *Usu1 MEMBER Usu1)
    Q_PROPERTY(TMenuItem *Znajd1 MEMBER Znajd1)
    Q_PROPERTY(TMenuItem *Znajdnastpny1 MEMBER Znajdnastpny1)
    Q_PROPERTY(TMenuItem *Zawijaniewierszy1 MEMBER Zawijaniewierszy1)
    Q_PROPERTY(TMenuItem *Czcionka1 MEMBER Czcionka1)
    Q_PROPERTY(TMenuItem *Pasekstanu1 MEMBER Pasekstanu1)
    Q_PROPERTY(TMenuItem *Wy1 MEMBER Wy1)
    Q_PROPERTY(TOpenDialog *OpenDialog1 MEMBER OpenDialog1)
    Q_PROPERTY(TSaveDialog *SaveDialog1 MEMBER SaveDialog1)
    Q_PROPERTY(TFontDialog *FontDialog1 MEMBER FontDialog1)
    Q_PROPERTY(TFindDialog *FindDialog1 MEMBER FindDialog1)
    Q_PROPERTY(TPrintDialog *PrintDialog1 MEMBER PrintDialog1)

public:
    using TForm::TForm;

    // Null from construction until set through the property of the same name, like the pointers
    // below. The handlers use them without a null check, so the components a handler touches have
    // to be in place before its event arrives.
    TMainMenu *MainMenu1 = nullptr;
    TMenuItem *Plik1 = nullptr;
    TMenuItem *Edycja1 = nullptr;
    TMenuItem *Format1 = nullptr;
    TMenuItem *Widok1 = nullptr;
    TMenuItem *Pomoc1 = nullptr;
    TRichEdit *RichEdit1 = nullptr;
    TStatusBar *StatusBar1 = nullptr;
    TMenuItem *Nowy1 = nullptr;
    TMenuItem *OtwrzCTRLO1 = nullptr;
    TMenuItem *Zapisz1 = nullptr;
    TMenuItem *Drukuj1 = nullptr;
    TMenuItem *Zakocz1 = nullptr;
    TMenuItem *Cofnij1 = nullptr;
    TMenuItem *Wytnij1 = nullptr;
    TMenuItem *Kopiuj1 = nullptr;
    TMenuItem *Wklej1 = nullptr;
    TMenuItem *Usu1 = nullptr;
    TMenuItem *Znajd1 = nullptr;
    TMenuItem *Znajdnastpny1 = nullptr;
    TMenuItem *Zawijaniewierszy1 = nullptr;
    TMenuItem *Czcionka1 = nullptr;
    TMenuItem *Pasekstanu1 = nullptr;
    TMenuItem *Wy1 = nullptr;
    TOpenDialog *OpenDialog1 = nullptr;
    TSaveDialog *SaveDialog1 = nullptr;
    TFontDialog *FontDialog1 = nullptr;
    TFindDialog *FindDialog1 = nullptr;
    TPrintDialog *PrintDialog1 = nullptr;

public slots:
    // Sender is ignored here and in the other handlers, so what they do doesn't depend on which
    // object raised the event.
    void FormResize(TObject *Sender);
    void Nowy1Click(TObject *Sender);
    // Loads only when the dialog's Execute returns true, so a cancelled dialog leaves the text as
    // it was; Zapisz1Click and Czcionka1Click follow the same pattern.
    void OtwrzCTRLO1Click(TObject *Sender);
    void Zapisz1Click(TObject *Sender);
    void Drukuj1Click(TObject *Sender);
    void Zakocz1Click(TObject *Sender);
    void Cofnij1Click(TObject *Sender);
    void Wytnij1Click(TObject *Sender);
    void Kopiuj1Click(TObject *Sender);
    void Wklej1Click(TObject *Sender);
    void FormCreate(TObject *Sender);
    void Znajd1Click(TObject *Sender);
    // Repeated calls step through the text, since each hit becomes the selection that the next
    // search starts behind. With no further hit the selection stays and the search doesn't wrap to
    // the top.
    void FindDialog1Find(TObject *Sender);
    void Znajdnastpny1Click(TObject *Sender);
    // Inverts the setting read from the editor and keeps no copy, so the two can't get out of
    // step; Pasekstanu1Click does the same with the status bar's visibility.
    void Zawijaniewierszy1Click(TObject *Sender);
    void Czcionka1Click(TObject *Sender);
    void Pasekstanu1Click(TObject *Sender);
    void Wy1Click(TObject *Sender);
};

// Starts null. The handlers don't read it; they work on the components of their own instance.
extern TForm1 *Form1;
