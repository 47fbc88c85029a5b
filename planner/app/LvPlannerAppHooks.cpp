// The planner's answers to the drawing core's factories and notices: its
// controls, drawings and dimension types, its dialog commands, its methods
// of the new-drawing wizard, symbol changes and the project defaults.
#include <new>

#include "core/app/KtAppRoad.h"
#include "core/landscape/LvDbObject.h"
#include "core/landscape/LvObjects.h"
#include "core/symbols/LvLibrarian.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtWizard.h"
#include "core/util/KtDialog.h"
#include "planner/app/LvEditBar.h"
#include "planner/app/LvPlannerCommandIds.h"
#include "planner/app/LvPlannerApp.h"
#include "planner/app/LvPlannerDwg.h"
#include "planner/app/LvProjectDefaults.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

bool IsSetUpWizard(int id)
{
    // The set-up wizards: property lines and walls from the new-drawing
    // wizard, the property line and walls wizards, the import of a scanned
    // plan.
    switch (id) {
    case kLvCmdPlacePropertyLines:
    case kLvCmdImportScan:
    case kLvCmdPlaceWalls:
    case kLvCmdPropertyLineWizard:
    case kLvCmdWallsWizard: return true;
    default: return false;
    }
}

// The planner's methods of the new-drawing wizard, in their order.
struct WizardMethod {
    unsigned name;
    int command;
    unsigned description;
    const char* preview;
};
constexpr WizardMethod kWizardMethods[] = {
    { kIdsPlacePropertyLines, kLvCmdPlacePropertyLines, kIdsStartAProjectBasedOnPropertyLines, "WizPrvPropertyLine" },
    { kIdsPlaceWalls, kLvCmdPlaceWalls, kIdsStartAProjectBasedOnExteriorWalls, "WizPrvFootprint" },
    { kIdsScalePlotPlan, kLvCmdImportScan, kIdsImportAScannedPlanToBaseThe, "WizPrvImportScan" },
};

// What a symbol change tells the planner.
enum SymbolChange : int {
    kLibraryChanged = 0,
    kSymbolAdded = 2,
    kSymbolChanged = 3,
    kLibraryReread = 4,
};

} // namespace

KtCtl* LvPlannerApp::GetControlObject(int id)
{
    if (m_editBar)
        if (KtCtl* control = m_editBar->GetControlObject(id))
            return control;
    return LvApp::GetControlObject(id);
}

std::unique_ptr<KtDwg> LvPlannerApp::GetDrawingObject(KtDwg* parent, uint32_t flags)
{
    return std::unique_ptr<KtDwg>(new (std::nothrow) LvPlannerDwg(this, parent, flags));
}

int LvPlannerApp::DimCmdToDMT(int id) const
{
    return id == kLvCmdCallout ? kLvCalloutDimensionType : KtApp::DimCmdToDMT(id);
}

int LvPlannerApp::DialogCommandExec(int id, KtDialog& request, uint32_t param)
{
    // The set-up wizards come with the planner's site set-up; until then
    // their commands say they are not built yet.
    if (IsSetUpWizard(id))
        return kDialogNotBuilt;
    return RoadHost() ? RoadHost()->DialogCommandExec(id, request, param) : kDialogNotBuilt;
}

int LvPlannerApp::WizardInitialize(KtTbl* table)
{
    if (!table)
        return 1;
    for (const WizardMethod& method : kWizardMethods) {
        auto* wizard = new KtWizard(method.command, KtApp::LoadStringA(method.description, nullptr), std::string(),
            method.preview);
        auto* row = new KtRow(KtApp::LoadStringA(method.name, nullptr).c_str(), nullptr, nullptr, 0, 0, wizard);
        if (table->AddRow(row) == Hv::kidNotInTable) {
            delete row;
            break;
        }
    }
    return 1;
}

int LvPlannerApp::OnSymbolChanged(int change, int objectId, int library, const char* name)
{
    const bool listed = m_librarian && library >= 0 && library < m_librarian->GetLibraryCount(LvLibrarian::eWithAll);
    const std::string file = listed ? m_librarian->Name(library, true) : std::string();
    switch (change) {
    case kLibraryChanged:
    case kLibraryReread: SymbolLibraryChanged(file.c_str()); break;
    case kSymbolAdded:
    case kSymbolChanged:
        if (change == kSymbolAdded && objectId != -1 && m_objects)
            m_objects->AddObjectID(objectId, library);
        if (listed)
            m_librarian->LoadLibraryA(library, true);
        SymbolLibraryChanged(file.c_str());
        SymbolChanged();
        break;
    default: break;
    }
    return LvApp::OnSymbolChanged(change, objectId, library, name);
}

void LvPlannerApp::LoadDefaults()
{
    if (LvDbObject* catalogue = ObjectDatabase())
        LvLoadDefaults(*this, LvCatalogueDefaults(*catalogue));
}

bool LvPlannerApp::SetCommandControls(int kind)
{
    return m_editBar && m_editBar->SetCommandControls(kind);
}

bool LvPlannerApp::SetPolyControls(int group, int command)
{
    return m_editBar && m_editBar->SetPolyControls(group, command);
}
