// An item of a menu: a title on the menu bar, or a command in its menu.
#pragma once

#include "vcl/component.h"
#include "vcl/notify_event.h"

#include <vector>

class TMenuItem : public TComponent {
    Q_OBJECT
public:
    explicit TMenuItem(TComponent *owner);

    // The caption as the layout gives it, without access-key markers.
    const String &Caption() const { return caption_; }
    void SetCaption(const String &caption) { caption_ = caption; }
    // The items of this item's menu, in menu order.
    const std::vector<TMenuItem *> &Items() const { return items_; }
    void Add(TMenuItem *item) { items_.push_back(item); }

    // Raises OnClick (a title's click opens its menu; titles have no handler).
    void Click();
    TNotifyEvent OnClick;

private:
    String caption_;
    std::vector<TMenuItem *> items_;
};
