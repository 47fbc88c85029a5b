/*
 * Keeps one file name and flag in a function-local static, built at the first call; any non-zero
 * flag is stored as 1.
 */
#include "core/render/CAD_Background.h"

namespace {

struct Background {
    std::string file;
    int on = 0;
};

Background& Shared()
{
    static Background background;
    return background;
}

} // namespace

int CAD_IsBackgroundFileOn() { return Shared().on ? 1 : 0; }

void CAD_SetBackgroundFileOn(int on) { Shared().on = on ? 1 : 0; }

const std::string& CAD_GetBackgroundFile() { return Shared().file; }

void CAD_SetBackgroundFile(const std::string& name) { Shared().file = name; }
