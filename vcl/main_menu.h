// The form's menu bar: titles on the bar, each with a menu of commands.
#pragma once

#include "vcl/component.h"

#include <vector>

class TMenuItem;

class TMainMenu : public TComponent {
    Q_OBJECT
public:
    explicit TMainMenu(TComponent *owner);

    const std::vector<TMenuItem *> &Items() const { return items_; }
    void Add(TMenuItem *item) { items_.push_back(item); }

private:
    std::vector<TMenuItem *> items_;
};
