/*
 * Raises OnClick with the item itself as the sender.
 */
#include "vcl/menu_item.h"

TMenuItem::TMenuItem(TComponent *owner) : TComponent(owner) { }

void TMenuItem::Click() { OnClick(this); }
