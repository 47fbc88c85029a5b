#pragma once
// The text of a string of the image editor's table by id; empty when it has none.
#include <string>

namespace pictavo {

std::string LoadResString(unsigned id);

} // namespace pictavo
