#pragma once
// The 3D editor's texts by string id, and the message of a command whose
// work belongs to a later library.
#include <string>

namespace solidor {

// The text of the string table entry id; empty when the table has none.
std::string LoadResString(unsigned id);
// "Can't execute the '<name>' command because it is not built yet".
std::string NotBuiltText(const std::string& commandName);

} // namespace solidor
