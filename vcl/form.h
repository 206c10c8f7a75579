// A form: a top-level window with a menu bar and a client area holding its
// controls, built from its layout data.
#pragma once

#include "vcl/component.h"
#include "vcl/font.h"
#include "vcl/notify_event.h"

class FormWindow;
class TMainMenu;
class TStatusBar;

enum class TWindowState { wsNormal, wsMinimized, wsMaximized };
enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable };

class TForm : public TComponent {
    Q_OBJECT
public:
    explicit TForm(TComponent *owner);
    ~TForm() override;

    // Builds the form from the layout of its class (the resource
    // ":/layouts/<class name>"), binds its events, then runs OnCreate.
    // Throws LayoutError when the layout is broken.
    void Construct();

    String Caption() const;
    void SetCaption(const String &caption);
    // The outer frame's position and size, frame and title bar included.
    int Left() const;
    int Top() const;
    void SetLeft(int left);
    void SetTop(int top);
    int Width() const;
    int Height() const;
    // The area below the menu bar, inside the frame.
    int ClientWidth() const;
    int ClientHeight() const;
    void SetClientWidth(int width);
    void SetClientHeight(int height);
    TFormBorderStyle BorderStyle() const { return border_style_; }
    void SetBorderStyle(TFormBorderStyle style);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    const TFont &Font() const { return font_; }
    void SetFont(const TFont &font) { font_ = font; }
    TMainMenu *Menu() const { return menu_; }
    void SetMenu(TMainMenu *menu);
    TWindowState WindowState() const;
    void SetWindowState(TWindowState state);

    void Show();
    bool Visible() const;
    // Closes the window; closing the main form ends the program.
    void Close();

    TNotifyEvent OnCreate;
    // Raised whenever the client area that the controls share changes: at the
    // first showing, at maximising and restoring, and when a bottom-aligned
    // control (the status bar) is shown or hidden.
    TNotifyEvent OnResize;

private:
    // The window is the form's Qt side (vcl/internal/form_window.h), which
    // the framework's sources and the tests reach through FormWindow::of.
    friend class FormWindow;

    void applyClientSize();

    FormWindow *window_; // owned; deleted after the form's components
    TFormBorderStyle border_style_ = TFormBorderStyle::bsSizeable;
    TColor color_ = clBtnFace;
    TFont font_;
    TMainMenu *menu_ = nullptr;
    int client_width_ = 0;
    int client_height_ = 0;
};
