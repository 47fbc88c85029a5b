/*
 * Answers questions from entities by fetching the active drawing or an application table anew on
 * each call and casting it to the type the answer needs. Nothing is cached here, so an answer
 * reflects the state at the time of the call. When a table, host or cast comes back null, the
 * caller gets null, false or default-constructed switches.
 */
#include "core/document/KtDwgAidsHost.h"

#include "core/app/KtAppMacroHost.h"
#include "core/document/KtDwg.h"
#include "core/document/KtDwgEntityHost.h"
#include "core/tables/KtVar.h"
#include "core/document/KtDwgTextHost.h"
#include "core/tables/CAD_Marker.h"
#include "core/tables/KtMkrGeometry.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTbl.h"
#include "core/util/KtAppCommands.h"
#include "geometry/primitives/KtGeBox.h"

namespace {

// The application's marker table (one for every drawing).
KtTbl* Markers()
{
    KtTables* tables = KtTables::Active();
    return tables ? tables->GetTablePtr(kTblIdMarkerTypes, nullptr) : nullptr;
}

} // namespace

KtDbDrawing* KtDwgAidsHost::ActiveDrawing()
{
    auto* dwg = dynamic_cast<KtDwg*>(KtTblDrawing::Active());
    return dwg ? dwg->EntityHost() : nullptr;
}

bool KtDwgAidsHost::MarkerRow(std::int32_t type, std::string* name, KtGeBox2d* unitBox)
{
    KtTbl* markers = Markers();
    // The row is checked before either output is touched, so a false result leaves name and
    // unitBox as the caller set them.
    if (!markers || !KtDwgTextHost::HasRow(*markers, type))
        return false;
    if (name)
        *name = markers->GetRowName(type);
    if (unitBox) {
        const auto* geometry = dynamic_cast<const KtMkrGeometry*>(markers->GetRowObjectPtr(type));
        // A row whose object is no KtMkrGeometry still counts as found; its box then comes from
        // CAD_MarkerBox by type number.
        if (geometry)
            *unitBox = geometry->GetBox();
        else
            CAD_MarkerBox(type, *unitBox);
    }
    return true;
}

bool KtDwgAidsHost::ParseMarker(const std::string& name, std::int32_t& type)
{
    KtTbl* markers = Markers();
    int row = Hv::kidNotInTable;
    // A parse that succeeds but yields a negative row is refused too, so type receives only rows
    // of zero or more.
    if (!markers || name.empty() || !markers->ParseRow(0, nullptr, name.c_str(), &row) || row < 0)
        return false;
    type = row;
    return true;
}

bool KtDwgAidsHost::MacroRunning()
{
    KtAppMacroHost* macros = KtGetAppMacroHost();
    return macros && macros->IsMacroRunning();
}

bool KtDwgAidsHost::Is3D()
{
    const KtAppCommands* app = KtGetAppCommands();
    return app && app->Is3D();
}

KtMatchSwitches KtDwgAidsHost::MatchSwitches(KtDbDrawing* drawing)
{
    auto* host = dynamic_cast<KtDwgEntityHost*>(drawing);
    if (!host)
        return {};
    const KtVar& v = host->Drawing().Variables();
    KtMatchSwitches on;
    on.ChangeLayer = v.ChangeLayer != 0;
    on.ChangeColor = v.ChangeColor != 0;
    on.ChangeWidth = v.ChangeWidth != 0;
    on.ChangeStyle = v.ChangeStyle != 0;
    on.ChangePattern = v.ChangePattern != 0;
    return on;
}
