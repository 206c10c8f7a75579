#include "vcl/application.h"

#include "vcl/form.h"
#include "vcl/internal/dialog_window.h"
#include "vcl/internal/form_window.h"
#include "vcl/internal/guarded_application.h"
#include "vcl/internal/task_bar_name.h"
#include "vcl/internal/translations.h"

#include <QIcon>
#include <QMessageBox>
#include <QPointer>
#include <QSettings>
#include <QWidget>

#include <cstdio>
#include <cxxabi.h>
#include <memory>
#include <new>
#include <typeinfo>

TApplication *Application = nullptr;

TApplication::TApplication() : TComponent(nullptr) { Application = this; }

TApplication::~TApplication()
{
    // Forms go before the application object that reports their errors.
    qDeleteAll(findChildren<TForm *>(Qt::FindDirectChildrenOnly));
    Application = nullptr;
}

// The title names the program on the desktop: it is the window class and the
// main window's task-bar name (its desktop entry "wertyk" has the same name).
// It is deliberately not Qt's application display name, which Qt would
// append to every window's caption.
void TApplication::SetTitle(const String &title)
{
    title_ = title;
    QCoreApplication::setApplicationName(QString::fromStdU16String(title));
    ShowTitleOnTaskBar();
}

// Linux desktops hand a program no start-up show state (maximised or
// minimised), so the designed normal state is the only one found here.
void TApplication::Run()
{
    if (!MainForm())
        return;
    MainForm()->Show();
    ShowTitleOnTaskBar();
    QApplication::exec();
}

TForm *TApplication::MainForm() const { return main_form_; }

void TApplication::SetMainForm(TForm *form)
{
    main_form_ = form;
    connect(form, &QObject::destroyed, this, [this] { main_form_ = nullptr; });
    ShowTitleOnTaskBar();
}

// Linux has no hidden application window to carry the title: the main
// window, the program's one task-bar entry, carries it beside its caption.
void TApplication::ShowTitleOnTaskBar()
{
    if (main_form_)
        setTaskBarName(FormWindow::of(*main_form_), QString::fromStdU16String(title_));
}

void TApplication::Terminate() { QCoreApplication::exit(0); }

String TApplication::ErrorBoxText(const String &message)
{
    if (!message.empty() && message.back() > u'.')
        return message + u'.';
    return message;
}

void TApplication::HandleException(TObject *)
{
    // A drag or other mouse operation in progress is cancelled first.
    if (QWidget *grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    try {
        throw;
    } catch (const Exception &e) {
        ShowException(e);
    } catch (const std::bad_alloc &) {
        ShowException(Exception(u"Out of memory"));
    } catch (const std::exception &e) {
        ShowException(Exception(QString::fromUtf8(e.what()).toStdU16String()));
    } catch (...) {
        ShowException(Exception(u"Unknown exception"));
    }
}

void TApplication::ShowException(const Exception &exception)
{
    MessageBox(ErrorBoxText(exception.Message()), title_, MB_OK | MB_ICONERROR);
}

// Application modality keeps every other window of the program from taking
// input while the box is shown, without disabling them: a disabled window
// would be drawn greyed out, as if its content had changed.
int TApplication::MessageBox(const String &text, const String &caption, int flags)
{
    const QPointer<QWidget> active = QApplication::activeWindow();
    const QPointer<QWidget> focus = QApplication::focusWidget();
    {
        // Owned by the active window, so that the desktop places it over that
        // window.
        QMessageBox box((flags & MB_ICONERROR) ? QMessageBox::Critical : QMessageBox::NoIcon,
                        QString::fromStdU16String(caption), QString::fromStdU16String(text), QMessageBox::Ok, active);
        setDialogFrame(box);
        box.setWindowModality(Qt::ApplicationModal);
        box.exec();
    }
    if (active)
        active->activateWindow();
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
    return IDOK;
}

namespace {

std::string demangledName(const std::type_info &type)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void *)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                 std::free);
    return status == 0 && name ? name.get() : type.name();
}

// The report for an exception that escaped before the message loop ran: on
// standard error always, and in a box where there is a display to show it.
void reportFatal(const std::string &class_name, const QString &message)
{
    std::fprintf(stderr, "Wertyk: %s: %s\n", class_name.c_str(), message.toLocal8Bit().constData());
    const QString platform = QGuiApplication::platformName();
    if (platform != u"offscreen" && platform != u"minimal")
        QMessageBox::critical(nullptr, QStringLiteral("Wertyk"),
                              QString::fromStdString(class_name) + QStringLiteral(": ") + message);
}

} // namespace

// Qt's own components keep settings of their own: the file dialogs read and
// write their history, last folder and side bar in QtProject.conf. The
// program reads no configuration and writes nothing but the documents the
// user saves, so every settings file is placed below a path that is no
// folder, where nothing can be read or created.
static void keepQtFromSettingsFiles()
{
    const QString nowhere = QStringLiteral("/dev/null");
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(format, scope, nowhere);
}

// Where no session bus runs (an X session started without one), the D-Bus
// library would start one of its own for Qt's desktop integration, which
// writes its address below the home folder and outlives the program. The
// program needs no bus it would have to start itself.
static void startNoSessionBus()
{
    if (!qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"))
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

int runProgram(int argc, char **argv, void (*program)())
{
    keepQtFromSettingsFiles();
    startNoSessionBus();
    GuardedApplication qt(argc, argv);
    installTranslations(qt);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/MAINICON")));
    QGuiApplication::setDesktopFileName(QStringLiteral("wertyk"));
    TApplication application;
    try {
        program();
    } catch (const Exception &e) {
        reportFatal(e.ClassName(), QString::fromStdU16String(e.Message()));
        return 1;
    } catch (const std::exception &e) {
        reportFatal(demangledName(typeid(e)), QString::fromUtf8(e.what()));
        return 1;
    } catch (...) {
        reportFatal("unknown exception", QString());
        return 1;
    }
    return 0;
}
