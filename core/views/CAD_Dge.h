#pragma once
// Status texts of the drawing program.
#include <string>

// Shows text in the status bar; mode 1 is the status bar's simple mode (one
// pane over the whole bar). Other modes show it the same way here.
void CAD_DgeSetStatus(const std::string& text, int mode);
