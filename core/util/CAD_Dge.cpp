#include "core/util/CAD_Dge.h"

#include "core/util/KtAppContext.h"

extern "C" void CAD_DgeRequest(const char* text, int code)
{
    // The editor belongs to the macro layer, which installs it through the
    // application's context.
    if (KtAppContext* app = KtGetAppContext())
        app->DgeRequest(text ? text : "", code);
}
