/*
 * Creates a menu without items, passing its owner to TComponent.
 */
#include "vcl/main_menu.h"

TMainMenu::TMainMenu(TComponent *owner) : TComponent(owner) { }
