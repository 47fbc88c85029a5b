/*
 * Looks texts up by id in the module's string table and fills the two %s places of the not-built
 * message, command name first, then reason.
 */
#include "viewer3d/shell/LoadResString.h"

#include "platform/PfStringTable.h"
#include "resources/solidor/SolidorStringIds.h"

extern const PfModule g_solidorModule;

namespace solidor {

std::string LoadResString(unsigned id)
{
    const char* text = g_solidorModule.Find(id);
    return text ? text : std::string();
}

std::string NotBuiltText(const std::string& commandName)
{
    std::string text = LoadResString(kIdsCantExecuteTheCommandBecause);
    const std::string reason = LoadResString(kIdsNotBuiltYet);
    if (const size_t first = text.find("%s"); first != std::string::npos) {
        text.replace(first, 2, commandName);
        // Searching past the inserted name keeps a %s inside the name from being replaced.
        if (const size_t second = text.find("%s", first + commandName.size()); second != std::string::npos)
            text.replace(second, 2, reason);
    }
    return text;
}

} // namespace solidor
