#include "vcl/internal/menu_bar.h"

#include "vcl/access_keys.h"
#include "vcl/main_menu.h"
#include "vcl/menu_item.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <memory>

namespace {

std::vector<String> captionsOf(const std::vector<TMenuItem *> &items)
{
    std::vector<String> captions;
    for (const TMenuItem *item : items)
        captions.push_back(item->Caption());
    return captions;
}

// Where the keyboard focus goes back to when a command is chosen: the
// control of the bar's window that had it last.
//
// Qt's menu bar, left with Escape from an open menu, keeps the focus
// without noting who had it, and a command then chosen from another menu
// leaves it there: the keys typed next went nowhere until a click.
struct FocusReturn {
    QPointer<QMenuBar> bar;
    QPointer<QWidget> last;

    void toLastControl() const
    {
        if (bar && QApplication::focusWidget() == bar && last)
            last->setFocus(Qt::MenuBarFocusReason);
    }
};

// Follows the focus in `bar`'s window for as long as `bar` lives.
std::shared_ptr<FocusReturn> followFocus(QMenuBar &bar)
{
    auto focus = std::make_shared<FocusReturn>();
    focus->bar = &bar;
    QObject::connect(qApp, &QApplication::focusChanged, &bar, [focus](QWidget *, QWidget *now) {
        if (now && now != focus->bar && now->window() == focus->bar->window())
            focus->last = now;
    });
    return focus;
}

// Fills `menu` with the commands of `title`.
void fillMenu(QMenu *menu, TMenuItem *title, const std::shared_ptr<FocusReturn> &focus)
{
    const std::vector<String> shown = withAccessKeys(captionsOf(title->Items()));
    for (size_t i = 0; i < shown.size(); ++i) {
        TMenuItem *item = title->Items()[i];
        QAction *action = menu->addAction(QString::fromStdU16String(shown[i]));
        action->setObjectName(QString::fromStdU16String(item->Name()));
        QObject::connect(action, &QAction::triggered, item, [item, focus] {
            focus->toLastControl();
            item->Click();
        });
    }
}

} // namespace

void fillMenuBar(QMenuBar &bar, const TMainMenu &menu)
{
    const std::shared_ptr<FocusReturn> focus = followFocus(bar);
    const std::vector<String> shown = withAccessKeys(captionsOf(menu.Items()));
    for (size_t i = 0; i < shown.size(); ++i) {
        TMenuItem *title = menu.Items()[i];
        QMenu *title_menu = bar.addMenu(QString::fromStdU16String(shown[i]));
        title_menu->setObjectName(QString::fromStdU16String(title->Name()));
        fillMenu(title_menu, title, focus);
        QObject::connect(title_menu, &QMenu::aboutToShow, title, [title] { title->Click(); });
    }
}
