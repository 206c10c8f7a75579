#include "vcl/internal/menu_bar.h"

#include "vcl/access_keys.h"
#include "vcl/main_menu.h"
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

// Fills `menu` with the commands of `title`.
void fillMenu(QMenu *menu, TMenuItem *title)
{
    const std::vector<String> shown = withAccessKeys(captionsOf(title->Items()));
    for (size_t i = 0; i < shown.size(); ++i) {
        TMenuItem *item = title->Items()[i];
        QAction *action = menu->addAction(QString::fromStdU16String(shown[i]));
        action->setObjectName(QString::fromStdU16String(item->Name()));
        QObject::connect(action, &QAction::triggered, item, [item] { item->Click(); });
    }
}

} // namespace

void fillMenuBar(QMenuBar &bar, const TMainMenu &menu)
{
    const std::vector<String> shown = withAccessKeys(captionsOf(menu.Items()));
    for (size_t i = 0; i < shown.size(); ++i) {
        TMenuItem *title = menu.Items()[i];
        QMenu *title_menu = bar.addMenu(QString::fromStdU16String(shown[i]));
        title_menu->setObjectName(QString::fromStdU16String(title->Name()));
        fillMenu(title_menu, title);
        QObject::connect(title_menu, &QMenu::aboutToShow, title, [title] { title->Click(); });
    }
}
