#pragma once
// A program's tool button picture for a wx tool bar.
#include <string_view>

#include <wx/image.h>

#include "platform/PfIconTheme.h"

// The button picture of command at size x size pixels, alpha kept: the
// desktop theme's where the program's table names one, the sheet's drawn
// one otherwise, and a wholly transparent image where neither has it.
wxImage PfWxButtonImage(std::string_view program, const PfButtonSheet& sheet, int command, int size);
