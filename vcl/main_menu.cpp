#include "vcl/main_menu.h"

#include "vcl/access_keys.h"
#include "vcl/menu_item.h"

#include <QMenu>
#include <QMenuBar>

namespace {

std::vector<String> captionsOf(const std::vector<TMenuItem *> &items)
{
    std::vector<String> captions;
    for (const TMenuItem *item : items)
        captions.push_back(item->Caption());
    return captions;
}

// Fills `menu` with the commands of `title`. The keys are assigned once, when
// the menu is built; nothing changes a caption afterwards, so they are the
// keys the menu would assign when it first opens.
void fillMenu(QMenu *menu, TMenuItem *title)
{
    const std::vector<String> shown = WithAccessKeys(captionsOf(title->Items()));
    for (size_t i = 0; i < shown.size(); ++i) {
        TMenuItem *item = title->Items()[i];
        QAction *action = menu->addAction(QString::fromStdU16String(shown[i]));
        action->setObjectName(QString::fromStdU16String(item->Name()));
        QObject::connect(action, &QAction::triggered, item, [item] { item->Click(); });
    }
}

} // namespace

TMainMenu::TMainMenu(TComponent *owner) : TComponent(owner) {}

void TMainMenu::Attach(QMenuBar *bar)
{
    const std::vector<String> shown = WithAccessKeys(captionsOf(items_));
    for (size_t i = 0; i < shown.size(); ++i) {
        TMenuItem *title = items_[i];
        QMenu *menu = bar->addMenu(QString::fromStdU16String(shown[i]));
        menu->setObjectName(QString::fromStdU16String(title->Name()));
        fillMenu(menu, title);
        QObject::connect(menu, &QMenu::aboutToShow, title, [title] { title->Click(); });
    }
}
