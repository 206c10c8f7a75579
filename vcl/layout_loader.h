// Builds a form from its layout data: creates each component by its class
// name, named as in the layout and owned by the form, applies the settings,
// stores components in the form's published fields (its Q_PROPERTYs of the
// same names) and binds events to the form's handlers by the handlers' names
// (slots taking one TObject*).
#pragma once

#include <string>
#include <string_view>

class TForm;

// Throws ELayoutError naming the line for an unknown class, setting, value,
// component or handler.
void loadLayout(TForm &form, std::string_view text, const std::string &source);
