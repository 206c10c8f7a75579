/*
 * Carries out an editor window's menu commands and events by passing each to the component that
 * does the work. The handlers keep no state of their own: text, selection, wrapping and font are
 * held by RichEdit1, file names and the search text by the dialogs. Searching takes two steps, as
 * Znajd1Click only opens FindDialog1 and FindDialog1Find then searches from the editor's current
 * selection.
 */
#include "forms/Unit1.h"

#include "vcl/shell.h"

TForm1 *Form1 = nullptr;

// The editor fills the client area that the status bar leaves.
void TForm1::FormResize(TObject *)
{
    // A hidden bar counts as height 0; with a client height of 400, a visible bar of 20 leaves the
    // editor 380.
    const int bar = StatusBar1->Visible() ? StatusBar1->Height() : 0;
    RichEdit1->SetBounds(0, 0, ClientWidth(), ClientHeight() - bar);
}

void TForm1::Nowy1Click(TObject *) { RichEdit1->Lines()->Clear(); }

void TForm1::OtwrzCTRLO1Click(TObject *)
{
    if (OpenDialog1->Execute())
        RichEdit1->Lines()->LoadFromFile(OpenDialog1->FileName());
}

void TForm1::Zapisz1Click(TObject *)
{
    if (SaveDialog1->Execute())
        RichEdit1->Lines()->SaveToFile(SaveDialog1->FileName());
}

void TForm1::Drukuj1Click(TObject *) { PrintDialog1->Execute(); }

void TForm1::Zakocz1Click(TObject *) { Close(); }

void TForm1::Cofnij1Click(TObject *) { RichEdit1->Undo(); }

void TForm1::Wytnij1Click(TObject *) { RichEdit1->CutToClipboard(); }

void TForm1::Kopiuj1Click(TObject *) { RichEdit1->CopyToClipboard(); }

void TForm1::Wklej1Click(TObject *) { RichEdit1->PasteFromClipboard(); }

void TForm1::FormCreate(TObject *) { }

void TForm1::Znajd1Click(TObject *) { FindDialog1->Execute(); }

// Selects the next occurrence of the find text behind the selection (from
// the top when nothing is selected), always matching case.
void TForm1::FindDialog1Find(TObject *)
{
    // In "ab ab" a search for "ab" with nothing selected runs from 0 over 5 units and selects 0 to
    // 2; the next starts at 2 with 3 left and finds 3.
    const int start = RichEdit1->SelLength() == 0 ? 0 : RichEdit1->SelStart() + RichEdit1->SelLength();
    const int length = int(RichEdit1->Text().length()) - start;
    const int found = RichEdit1->FindText(FindDialog1->FindText(), start, length, stMatchCase);
    if (found == -1)
        return;
    RichEdit1->SetFocus();
    RichEdit1->SetSelStart(found);
    RichEdit1->SetSelLength(int(FindDialog1->FindText().length()));
}

void TForm1::Znajdnastpny1Click(TObject *) { RichEdit1->SelectAll(); }

void TForm1::Zawijaniewierszy1Click(TObject *) { RichEdit1->SetWordWrap(!RichEdit1->WordWrap()); }

void TForm1::Czcionka1Click(TObject *)
{
    if (FontDialog1->Execute())
        RichEdit1->SetFont(FontDialog1->Font());
}

void TForm1::Pasekstanu1Click(TObject *) { StatusBar1->SetVisible(!StatusBar1->Visible()); }

void TForm1::Wy1Click(TObject *) { ShellExecute(this, u"open", u"edit.hlp", u"", u"", SW_SHOWNORMAL); }
