/*
 * Walks the active drawing's main list once and writes its lines through the macro's host. Without
 * a macro, host, drawing or main list it writes nothing and still answers success; a missing
 * application object does not stop it.
 */
#include "core/macro/KtMacroIsAny3D.h"

#include <cstdio>
#include <string>

#include "core/app/KtApp.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/entities/KtDbList.h"
#include "core/macro/KtMacro.h"

extern "C" KtStatus IsAny3D(KtMacro* macro, int /*nargs*/)
{
    const KtApp* app = KtGetApp();
    if (!macro || !macro->Host() || (app && !app->Is2D()))
        return KT_STATUS_OK;
    KtDbDrawing* drawing = KtGetEntityAidsHost().ActiveDrawing();
    KtDbList* main = drawing ? drawing->GetListMain() : nullptr;
    if (!main)
        return KT_STATUS_OK;
    // The entity's place in the list names it; its address would tell the
    // macro nothing it could use.
    long place = 0;
    for (const KtDbEntity* entity : main->Entities()) {
        // Counted before the test, so null and flat entities use up numbers too.
        ++place;
        if (!entity || !entity->Is3D())
            continue;
        const std::string type = entity->TypeName();
        char line[128];
        std::snprintf(line, sizeof line, "3D=%s(%ld)", type.c_str(), place);
        macro->Host()->Output(line);
    }
    return KT_STATUS_OK;
}
