/*
 * Turns a string table lookup into a std::string, with null becoming empty text.
 */
#include "photo/shell/LoadResString.h"

#include "platform/PfStringTable.h"

extern const PfModule g_pictavoModule;

namespace pictavo {

std::string LoadResString(unsigned id)
{
    const char* text = g_pictavoModule.Find(id);
    return text ? text : std::string();
}

} // namespace pictavo
