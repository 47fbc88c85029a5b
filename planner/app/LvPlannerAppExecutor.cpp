// The planner's command executor: the first stage of every command id and
// the executor of the planner's own rows, with the starts of the symbol
// editor for one symbol.
#include "core/bars/KtContentBarShow.h"
#include <cmath>
#include <cstring>
#include <string>

#include "base/lexifile/Lexifile.h"
#include "core/app/KtAppRoad.h"
#include "core/app/KtCmdRegistry.h"
#include "core/commands/KtGrips.h"
#include "core/commands/KtSets.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbList.h"
#include "core/landscape/LvDbObject.h"
#include "core/landscape/LvFields.h"
#include "core/landscape/LvDwg.h"
#include "core/landscape/LvLayers.h"
#include "core/landscape/LvPoly.h"
#include "core/polys/KtDbPoly.h"
#include "core/tables/KtTblPalette.h"
#include "geometry/poly/KtGePolygon.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Str.h"
#include "core/util/KtAppContext.h"
#include "planner/app/LvPlannerApp.h"
#include "planner/app/LvPlannerExecutor.h"
#include "planner/app/LvPlannerSwitches.h"
#include "planner/app/LvSiblingPrograms.h"
#include "platform/PfUi.h"
#include "resources/kt2/Kt2StringIds.h"
#include "resources/lexifile/LexifileStringIds.h"
#include "util/customers/CDlgChooseCustomer.h"
#include "util/db/HvDbBackup.h"
#include "util/sql/CRegistry.h"

namespace {

// The start-up command and the new and open drawing commands it runs.
constexpr int kCmdStartUp = 71;
constexpr int kCmdFileNew = 111;
constexpr int kCmdFileOpen = 112;
// The source code of a posted command.
constexpr int kCmdCodePosted = 2;
// Ids the first stage and the executor hand on or post.
constexpr int kCmdExplode = 96;
constexpr int kCmdCut = 144;
constexpr int kCmdZoomExtents = 324;
constexpr int kCmdRedrawAll = 328;
constexpr int kCmdLibraryCommand = 348;
constexpr int kCmdCore364 = 364;
constexpr int kCmdCore373 = 373;
constexpr int kCmdInsertPicture = 455;
// The ids of the first stage.
constexpr int kCmdAbout = 402;
constexpr int kCmdExplodeAlias1 = 601;
constexpr int kCmdExplodeAlias2 = 769;
constexpr int kCmdBreakUpSymbolFills = 1002;
constexpr int kCmdToggleBeginner = 1786;
constexpr int kCmdAlias373 = 1810;
constexpr int kCmdAlias364 = 1811;
// The executor's own ids.
constexpr int kCmdNewSymbol = 29;
constexpr int kCmdEditSymbol = 60;
constexpr int kCmdSymbolFromSelection = 174;
constexpr int kCmdTutorials = 404;
constexpr int kCmdExistingObject = 700;
constexpr int kCmdDeletePictures = 702;
constexpr int kCmdPlantSizeFirst = 1740;
constexpr int kCmdPlantSizeLast = 1756;
constexpr int kCmdUnlinkedObjects = 1771;
constexpr int kCmdCreate3DFile = 1774;
constexpr int kCmdMenuPlantSize = 1760;
constexpr int kCmdSelectAllLike = 1776;
constexpr int kCmdImageEditor = 1818;
constexpr int kCmdProposal = 1845;
constexpr int kCmdZonePicker = 1851;
constexpr int kCmdBackupDatabases = 1862;
constexpr int kCmdInstantProposal = 1883;
constexpr int kCmdLoadGreenhouse = 1885;
constexpr int kCmdDeleteGreenhouse = 1886;
constexpr int kCmdShowCoverage = 1853;
constexpr int kCmdHideCoverage = 1896;
// The coverage areas: a gradient fill in the palette row nearest this
// colour, gradient type 5, and the points an arc's region is drawn with.
constexpr uint32_t kCoverageColour = 0xCC9900;
constexpr int32_t kCoveragePattern = 6;
constexpr int32_t kCoverageGradient = 5;
constexpr int kCoverageArcPoints = 32;
constexpr int kKindIrrigation = 10;
// The symbol pages' refresh after a new choice of climate zones.
constexpr int kSymbolPagesZones = 257;
// The customer chooser's company and its preselection: pick one.
constexpr int kCompany = 1;
// The planner layer kinds the executor works on itself.
constexpr int kKindAnnotation = 0;
constexpr int kKindPicture = 15;
constexpr int kKindCoverage = 31;

// The core's commands that draw on the Annotation layer with their own
// properties.
bool IsAnnotationCommand(int id)
{
    switch (id) {
    case 79: case 168: case 169: case 188: case 189: case 201: case 212:
    case 216: case 217: case 218: case 221: case 222: case 223: case 224:
    case 227: case 228: case 229: case 230: case 233: case 235: case 236:
    case 237: case 238: case 239: case 244: case 245: case 246: case 247:
    case 249: case 250: case 256: case 257: case 258: case 259: case 260:
    case 261: case 262: case 263: case 269: case 349: case 597: case 598:
    case 608: case 612: case 705: case 833: return true;
    default: return false;
    }
}

// The content bar's tab of the symbols page in the planner's page list.
constexpr int kContentBarSymbolsTab = 1;

// The ids that open the content bar's symbols on a command's library.
bool IsLibraryPage(int id)
{
    switch (id) {
    case 1799: case 1800: case 1802: case 1803: case 1819: case 1820: case 1827:
    case 1846: case 1847: case 1848: case 1849: case 1850: case 1860: return true;
    default: return false;
    }
}

// The ids handed to the landscape layer's library command.
bool IsLibraryCommand(int id)
{
    switch (id) {
    case 1807: case 1829: case 1830: case 1843: case 1852: case 1856: case 1857:
    case 1867: case 1872: case 1873: case 1874: return true;
    default: return false;
    }
}

// The first-stage ids whose work comes later: their rows.
const LvExecRow* FirstStageRow(int id)
{
    return id == kCmdAbout || id == kCmdToggleBeginner ? LvExecutorRow(id) : nullptr;
}

std::string ProgramFolder(LvPlannerApp& app)
{
    std::string folder = app.AppPath(true).Text();
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

// Deletes every entity on a planner layer kind as one undo step of id.
bool EmptyLayer(LvDwg* drawing, int kind, int id)
{
    if (!drawing || !drawing->Layers())
        return false;
    KtDbEntityArray entities;
    drawing->Layers()->EntitiesOnLayer(kind, entities, false);
    if (entities.empty())
        return true;
    drawing->UndoOpen(id);
    for (KtDbEntity* entity : entities) {
        entity->Erase();
        entity->Delete(0);
    }
    return true;
}

// The entities of the user selection, collected before any change.
std::vector<KtDbEntity*> Selection(LvDwg* drawing)
{
    std::vector<KtDbEntity*> entities;
    KtSets* sets = drawing ? KtDwgGetSets(drawing) : nullptr;
    if (!sets || !sets->GetReset(KtSets::kUserSlot))
        return entities;
    while (KtDbEntity* entity = sets->GetNext(KtSets::kUserSlot))
        entities.push_back(entity);
    return entities;
}

// The insert that stands for a plant cluster or symbol fill group, else null.
KtDbInsert* GroupInsert(LvDwg* drawing, KtDbEntity* entity)
{
    auto* group = entity && entity->Type() == KtDbGroup::kType ? static_cast<KtDbGroup*>(entity) : nullptr;
    if (!group)
        return nullptr;
    if (KtDbInsert* insert = drawing->IsGroupCluster(group))
        return insert;
    return drawing->IsGroupSymbolFill(group);
}

// The masked inserts of a group, the members that take a group's values.
std::vector<KtDbEntity*> MaskedInserts(KtDbEntity* group)
{
    std::vector<KtDbEntity*> inserts;
    KtDbList* members = static_cast<KtDbGroup*>(group)->GetEntList();
    if (!members)
        return inserts;
    for (KtDbEntity* member : *members)
        if (member->Type() == KtDbInsert::kType && member->IsMasked())
            inserts.push_back(member);
    return inserts;
}

// Writes one field of each entity, all of them one undo step of id.
template <class Value>
void WriteFields(LvDwg* drawing, int id, const std::vector<KtDbEntity*>& entities, int field, Value value)
{
    if (entities.empty() || !drawing->Fields())
        return;
    drawing->UndoOpen(id);
    for (KtDbEntity* entity : entities) {
        KtEntityChange change(*entity);
        drawing->Fields()->SetValue(entity, field, value);
    }
}

unsigned SelectionCount(LvDwg* drawing)
{
    KtSets* sets = drawing ? KtDwgGetSets(drawing) : nullptr;
    return sets ? sets->GetEntityCount(KtSets::kUserSlot) : 0;
}

} // namespace

long LvPlannerApp::CommandExec(int id, int code, long value, unsigned int param)
{
    // The start-up command: the switch's command on a new drawing from the
    // default template (no wizard), unless the command opens one itself.
    if (id == kCmdStartUp && m_startCommand != -1) {
        if (m_startCommand != kCmdFileOpen)
            CommandExec(kCmdFileNew, kCmdCodeStartup, 0, 0);
        PostCommand(m_startCommand, kCmdCodeMenu, kPostToMainFrame);
        return 1;
    }
    // Without a switch the core's start-up sheet would offer its choices;
    // until it comes, its default runs: a new drawing from the default
    // template.
    if (id == kCmdStartUp) {
        // The drawings the command line names are opened; without one that
        // opens, the new drawing comes.
        bool opened = false;
        for (const std::string& file : LvCommandLineFiles(m_commandLine))
            opened = OpenDocumentFile(file.c_str()) || opened;
        if (!opened)
            CommandExec(kCmdFileNew, kCmdCodeStartup, 0, 0);
        return 1;
    }
    // The Plant Size popup is to list the selected plant's sizes; until its
    // rows are made for the selection, its row says it is not built.
    if (id == kCmdMenuPlantSize)
        return NotBuiltYet(id);
    if (IsAnnotationCommand(id)) {
        if (LvDwg* drawing = GetDwg()) {
            drawing->SetLayerCurrent(kKindAnnotation, false);
            drawing->SetPropertyGroup(0);
        }
        return KtApp::CommandExec(id, code, value, param);
    }
    if (const LvExecRow* row = FirstStageRow(id)) {
        if (!LvExecutorRowLit(*row))
            return NotBuiltYet(id);
        return LvFindPlannerTarget(row->target)(GetDwg(), id, value);
    }
    switch (id) {
    case kCmdBreakUpSymbolFills: return BreakUpSymbolFills(GetDwg()) ? 1 : 0;
    case kCmdInsertPicture:
        if (LvDwg* drawing = GetDwg())
            drawing->SetLayerCurrent(kKindPicture, true);
        return KtApp::CommandExec(id, code, value, param);
    case kCmdExplodeAlias1:
    case kCmdExplodeAlias2: return Execute(kCmdExplode, code, value, param);
    case kCmdAlias373: return KtApp::CommandExec(kCmdCore373, code, value, param);
    case kCmdAlias364: return KtApp::CommandExec(kCmdCore364, code, value, param);
    default: return Execute(id, code, value, param);
    }
}

long LvPlannerApp::NotBuiltYet(int id)
{
    char title[256] = {};
    GetCommandString(id, 3, title, sizeof title, nullptr, 5);
    if (!title[0])
        CAD_StrCopy(title, std::to_string(id).c_str(), sizeof title);
    const std::string reason = Kt_LoadString(Kt2_Module(), kKt2IdsNotBuiltYet);
    CAD_MsgBox(nullptr, 0, kMsgErrorBox, int(kIdsCantExecuteTheCommandBecause), title, reason.c_str());
    return 0;
}

long LvPlannerApp::Execute(int id, int code, long value, unsigned int param)
{
    const LvExecRow* row = LvExecutorRow(id);
    if (!row) {
        // The planner's own dialog commands go to its own dialog dispatch.
        if (LvPlannerCommand(id) && (GetCommandFlags(id) & CMF_DIALOG)) {
            KtDialog request;
            request.userData = intptr_t(param);
            const int answer = DialogCommandExec(id, request, param);
            if (answer == kDialogNotBuilt)
                return NotBuiltYet(id);
            return answer == 1 ? 1 : 0;
        }
        return LvApp::CommandExec(id, code, value, param);
    }
    if (!LvExecutorRowLit(*row))
        return NotBuiltYet(id);
    LvDwg* drawing = GetDwg();
    switch (row->action) {
    case LvExecAction::Push:
    case LvExecAction::PushPlain: {
        KtCmdStackOps* stack = RoadStack();
        if (!stack)
            return 0;
        // The scaling of the selection and the plot plan's second start
        // open their own undo step first, which takes a drawing.
        const bool ownStep = id == 1794 || id == 1797;
        if (ownStep && !drawing)
            return 0;
        // The plot plan is scaled again only when there is a picture on
        // its layer; without one nothing happens.
        if (id == 1797) {
            KtDbEntityArray pictures;
            if (!drawing->Layers() || (drawing->Layers()->EntitiesOnLayer(kKindPicture, pictures, false), pictures.empty()))
                return 0;
        }
        if (row->layerKind >= 0 && drawing)
            drawing->SetLayerCurrent(row->layerKind, true);
        KtCmd* command = KtFindCommandClass(row->target)();
        if (!command)
            return 0;
        if (ownStep)
            drawing->UndoOpen(id);
        // The plot plan's second start runs as its first.
        const int commandId = id == 1797 ? 1796 : id;
        const bool created = stack->Create(commandId, id, command, 0, 0, 0);
        if (row->action == LvExecAction::Push)
            stack->SetLastDrawCommand(id);
        return created ? 1 : 0;
    }
    case LvExecAction::Dialog: return LvFindPlannerTarget(row->target)(drawing, id, value);
    case LvExecAction::Program: return StartProgramOf(id) ? 1 : 0;
    case LvExecAction::Own: break;
    }
    if (IsLibraryPage(id)) {
        // The content bar comes forward on its symbols page (the second tab),
        // which then shows the command's library.
        KtContentBarShowPage(kContentBarSymbolsTab);
        if (drawing)
            drawing->SetCurrentLibraryFromCommand(id);
        return 1;
    }
    if (IsLibraryCommand(id))
        return LvApp::CommandExec(kCmdLibraryCommand, kCmdCodeStartup, id, param);
    if (id >= kCmdPlantSizeFirst && id <= kCmdPlantSizeLast) {
        SetPlantSize(drawing, id);
        return 1;
    }
    switch (id) {
    case kCmdExistingObject: ExistingObject(drawing, id); return 1;
    case kCmdEditSymbol: {
        const int objectId = drawing && SelectionCount(drawing) == 1 ? drawing->SelectedEntityObjectID() : -1;
        if (objectId < 0)
            return 1;
        EditThisSymbol(objectId, false);
        return 1;
    }
    case kCmdSymbolFromSelection: {
        if (!drawing)
            return 0;
        if (IsGlyphorRunning()) {
            const std::string text = KtApp::LoadStringA(kIdsTheSymbolEditorIsAlreadyInUse, nullptr);
            KtApp::MessageBoxA(text.c_str(), 0, true);
            return 0;
        }
        const std::string folder = ProgramFolder(*this);
        if (SelectionCount(drawing) > 0) {
            CommandExec(kCmdCut, kCmdCodeProgram, 0, 0);
            LvStartSibling(LvSymbolEditorPaste(folder), false);
        } else {
            LvStartSibling(LvSymbolEditorNew(folder), false);
        }
        return 1;
    }
    case kCmdDeletePictures:
        if (!EmptyLayer(drawing, kKindPicture, id))
            return 0;
        PostCommand(kCmdZoomExtents, kCmdCodePosted, kPostToMainFrame);
        return 1;
    case kCmdUnlinkedObjects:
        if (drawing)
            drawing->UnlinkedObjects();
        return 1;
    case kCmdCreate3DFile:
        // A drawing without the 3D project export says it is not built.
        if (drawing && drawing->Create3DFile())
            return 1;
        return NotBuiltYet(id);
    case kCmdSelectAllLike: return SelectAllLike(drawing) ? 1 : 0;
    case kCmdZonePicker:
        if (m_hooks.chooseZones && m_hooks.chooseZones())
            UpdateSymbolPages(kSymbolPagesZones, nullptr);
        return 1;
    case kCmdBackupDatabases: BackupDatabases(false); return 1;
    case kCmdInstantProposal: return InstantProposal(drawing) ? 1 : 0;
    case kCmdShowCoverage: return ShowCoverage(drawing) ? 1 : 0;
    case kCmdLoadGreenhouse:
        if (drawing)
            drawing->LoadGreenhouse();
        return 1;
    case kCmdDeleteGreenhouse:
        if (drawing)
            drawing->DeleteGreenhouse(true);
        return 1;
    case kCmdHideCoverage:
        if (!EmptyLayer(drawing, kKindCoverage, id))
            return 0;
        PostCommand(kCmdRedrawAll, kCmdCodePosted, kPostToMainFrame);
        return 1;
    default: return LvApp::CommandExec(id, code, value, param);
    }
}

void LvPlannerApp::ExistingObject(LvDwg* drawing, int id)
{
    if (!drawing)
        return;
    KtDbEntity* single = SelectionCount(drawing) == 1 ? drawing->SelectedEntity() : nullptr;
    if (!single) {
        WriteFields(drawing, id, Selection(drawing), LvFields::kExistingObject, true);
        return;
    }
    // A cluster or a symbol fill: its inserts take the negation of the
    // flag of the insert that stands for the group.
    if (KtDbInsert* insert = GroupInsert(drawing, single)) {
        const bool value = !drawing->Fields()->IsValue(insert, LvFields::kExistingObject, true, false);
        WriteFields(drawing, id, MaskedInserts(single), LvFields::kExistingObject, value);
        return;
    }
    const bool value = !drawing->Fields()->IsValue(single, LvFields::kExistingObject, true, false);
    WriteFields(drawing, id, { single }, LvFields::kExistingObject, value);
}

void LvPlannerApp::SetPlantSize(LvDwg* drawing, int id)
{
    LvDbObject* catalogue = ObjectDatabase();
    if (!drawing || !catalogue)
        return;
    const int index = id - kCmdPlantSizeFirst;
    // The size at index of an object's list; none outside it.
    auto sizeOf = [&](int objectId, std::string& size) {
        PfArray<std::string> sizes;
        std::string defaultSize;
        const int count = objectId < 0 ? 0 : catalogue->PlantSizes(objectId, &sizes, &defaultSize);
        if (index >= count || index >= int(sizes.GetSize()))
            return false;
        size = sizes[index];
        return true;
    };
    std::string size;
    KtDbEntity* single = SelectionCount(drawing) == 1 ? drawing->SelectedEntity() : nullptr;
    if (single) {
        if (KtDbInsert* insert = GroupInsert(drawing, single)) {
            if (sizeOf(insert->ObjectID(), size))
                WriteFields(drawing, id, MaskedInserts(single), LvFields::kPlantSize, size.c_str());
            return;
        }
        if (sizeOf(single->ObjectID(), size))
            WriteFields(drawing, id, { single }, LvFields::kPlantSize, size.c_str());
        return;
    }
    // Several: the object every selected symbol shares gives the sizes.
    const std::vector<KtDbEntity*> selection = Selection(drawing);
    int shared = -1;
    for (KtDbEntity* entity : selection) {
        KtDbInsert* insert = GroupInsert(drawing, entity);
        const int objectId = insert ? insert->ObjectID()
                                    : entity->Type() == KtDbInsert::kType ? entity->ObjectID() : -1;
        if (objectId < 0 || (shared >= 0 && objectId != shared))
            return;
        shared = objectId;
    }
    if (sizeOf(shared, size))
        WriteFields(drawing, id, selection, LvFields::kPlantSize, size.c_str());
}

bool LvPlannerApp::BreakUpSymbolFills(LvDwg* drawing)
{
    KtSets* sets = drawing ? KtDwgGetSets(drawing) : nullptr;
    if (!sets)
        return false;
    drawing->UndoOpen(kCmdBreakUpSymbolFills);
    KtGripsClear(drawing);
    for (KtDbEntity* entity : Selection(drawing)) {
        auto* group = entity->Type() == KtDbGroup::kType ? static_cast<KtDbGroup*>(entity) : nullptr;
        if (!group || !drawing->IsGroupSymbolFill(group))
            continue;
        // The group is recorded whole before its inserts leave it, so that
        // the undo brings it back with them.
        drawing->UndoRecordDelete(group);
        std::vector<KtDbEntity*> inserts;
        for (KtDbEntity* member : *group->GetEntList())
            if (member->Type() == KtDbInsert::kType)
                inserts.push_back(member);
        for (KtDbEntity* insert : inserts) {
            group->GetEntList()->Remove(insert);
            insert->AddToDwg(drawing->EntityHost(), nullptr, 0);
            sets->UserAdd(insert, false);
        }
        sets->UserDelete(group, false);
        group->Erase();
        group->Delete(0);
    }
    drawing->ClearSelection();
    KtApp::CommandExec(kCmdRedrawAll, kCmdCodeProgram, 0, 0);
    return true;
}

bool LvPlannerApp::ShowCoverage(LvDwg* drawing)
{
    if (!drawing || !drawing->Layers())
        return false;
    // The old coverage goes and the new one comes in one undo step.
    drawing->UndoOpen(kCmdShowCoverage);
    KtDbEntityArray old;
    drawing->Layers()->EntitiesOnLayer(kKindCoverage, old, false);
    for (KtDbEntity* entity : old) {
        entity->Erase();
        entity->Delete(0);
    }
    LvInsertArray plants;
    HvIntArray groups;
    drawing->GetPlants(plants, groups, LvDwg::kSourceDrawing);
    const int colour = KtTbl_COLOR::FindClosestRow(drawing, kCoverageColour);
    auto addArea = [&](const KtGePolygon& outline, const KtGeMatrix3d& placement) {
        auto* area = new KtDbPoly;
        if (area->Set(outline) != KT_STATUS_OK) {
            delete area;
            return;
        }
        // Closed, with vertex data: the bulges of the disc count.
        area->SetPolyFlags(area->PolyFlags() | KtDbPoly::kClosed | KtDbPoly::kHasVertexData);
        area->HideAllEdges();
        area->TransformBy(placement);
        area->SetPattern(kCoveragePattern, colour);
        area->SetGradientType(kCoverageGradient);
        area->AddToDwg(drawing->EntityHost(), nullptr, 0);
        drawing->Layers()->MoveToLayer(area, kKindCoverage);
    };
    for (const LvInsert& plant : plants) {
        auto* insert = dynamic_cast<KtDbInsert*>(plant.Entity());
        KtDbSymbol* symbol = insert ? insert->GetDefinition() : nullptr;
        // The coverage lies in the plan: the head's plan drawing gives it.
        KtDbList* members = symbol ? symbol->GetEntList(kSymList2D) : nullptr;
        if (!members || !drawing->Layers()->IsOnLayer(insert, kKindIrrigation))
            continue;
        const KtGeMatrix3d placement = insert->blockTransform();
        for (KtDbEntity* member : *members) {
            if (member->PenStyle() == 0)
                continue;
            if (auto* arc = dynamic_cast<KtDbArc*>(member)) {
                // The arc's sector: its points, then the centre, closed.
                double sweep = double(arc->endAngle()) - double(arc->startAngle());
                while (sweep <= 0)
                    sweep += 2 * M_PI;
                std::vector<KtGePoint3d> points;
                for (int i = 0; i <= kCoverageArcPoints; ++i) {
                    const double angle = double(arc->startAngle()) + sweep * i / kCoverageArcPoints;
                    points.push_back(arc->center() + AcGeVector3d(std::cos(angle), std::sin(angle), 0) * arc->radius());
                }
                points.push_back(arc->center());
                addArea(KtGePolygon(points.data(), unsigned(points.size())), placement);
            } else if (auto* circle = dynamic_cast<KtDbCircle*>(member)) {
                // Two half circles: the centre plus and minus the radius
                // along x, each with bulge 1.
                const KtGePoint3d ends[2] = { circle->center() + AcGeVector3d(circle->radius(), 0, 0),
                    circle->center() - AcGeVector3d(circle->radius(), 0, 0) };
                KtGePolygon disc(ends, 2);
                disc.SetBulgeNormal(AcGeVector3d::kZAxis);
                disc.SetBulgeAt(0, 1.0);
                disc.SetBulgeAt(1, 1.0);
                addArea(disc, placement);
            }
        }
    }
    PostCommand(kCmdRedrawAll, kCmdCodePosted, kPostToMainFrame);
    return true;
}

bool LvPlannerApp::SelectAllLike(LvDwg* drawing)
{
    KtDbEntity* single = drawing && SelectionCount(drawing) == 1 ? drawing->SelectedEntity() : nullptr;
    KtSets* sets = drawing ? KtDwgGetSets(drawing) : nullptr;
    if (!single || single->Type() != KtDbInsert::kType || !sets || !drawing->GetListMain() || !drawing->Layers())
        return false;
    const int objectId = single->ObjectID();
    const std::string name = static_cast<KtDbInsert*>(single)->Name();
    sets->UserClear(false, false);
    std::vector<KtDbEntity*> like;
    for (KtDbEntity* entity : *drawing->GetListMain()) {
        if (entity->Type() != KtDbInsert::kType || drawing->Layers()->IsLayerInternal(entity->Layer(), false))
            continue;
        const bool same = objectId == -1 ? static_cast<KtDbInsert*>(entity)->Name() == name
                                         : entity->ObjectID() == objectId;
        if (same)
            like.push_back(entity);
    }
    for (KtDbEntity* entity : like)
        sets->UserAdd(entity, false);
    if (KtGrips* grips = KtDwgGrips(drawing)) {
        grips->SetDirty(1);
        grips->Update(1, 0);
    }
    PostCommand(kCmdRedrawAll, kCmdCodePosted, kPostToMainFrame);
    return true;
}

bool LvPlannerApp::InstantProposal(LvDwg* drawing)
{
    if (!drawing)
        return false;
    // A greenhouse that could not be saved, or no customer: the greenhouse
    // save has said what went wrong, the chooser's cancel needs no words.
    const int greenhouse = drawing->SaveToGreenhouse(true);
    if (greenhouse == -1)
        return false;
    CDlgChooseCustomer chooser(kCompany, GetFrame());
    chooser.SetCustomerID(CDlgChooseCustomer::kPickCustomer);
    const int answer = m_hooks.runCustomerChooser ? m_hooks.runCustomerChooser(chooser) : chooser.DoModal();
    if (answer != CDlgChooseCustomer::IDOK || chooser.GetCustomerID() < 0)
        return false;
    LvStartSibling(LvInstantProposal(ProgramFolder(*this), chooser.GetCustomerID(), greenhouse), false);
    return true;
}

bool LvPlannerApp::StartProgramOf(int id)
{
    const std::string folder = ProgramFolder(*this);
    switch (id) {
    case kCmdNewSymbol: return LvStartSibling(LvSymbolEditorNew(folder), false);
    case kCmdImageEditor: return LvStartSibling(LvImageEditor(folder), false);
    case kCmdProposal: return LvStartSibling(LvProposalProgram(folder), false);
    case kCmdTutorials: {
        const std::vector<std::string> argv = LvTutorials(TutorialFolder());
        return !argv.empty() && LvStartSibling(argv, false);
    }
    default: return false;
    }
}

std::string LvPlannerApp::TutorialFolder() const
{
    return CRegistry().GetTutorialPath();
}

bool LvPlannerApp::EditThisSymbol(int objectId, bool /*add*/)
{
    // The planner waits for the symbol editor to end.
    const PfWaitCursor wait;
    LvStartSibling(LvSymbolEditorEdit(ProgramFolder(*this), objectId), true);
    return true;
}

bool LvPlannerApp::EditThisSymbol(int library, int /*index*/, const char* name, bool /*add*/)
{
    const PfWaitCursor wait;
    LvStartSibling(LvSymbolEditorOpen(ProgramFolder(*this), library, name ? name : ""), true);
    return true;
}

bool LvPlannerApp::IsCommandBuilt(int id)
{
    const LvExecRow* row = LvExecutorRow(id);
    if (!row)
        return LvApp::IsCommandBuilt(id);
    if (id == kCmdTutorials)
        return !TutorialFolder().empty();
    return LvExecutorRowLit(*row);
}

namespace {

// The selection menu's core commands whose work comes later: the symbol
// fill (1787), the clustering (759), the replacing of symbols (756) and the
// saving as an assembly (767).
bool IsWaitingSelectionCommand(int id)
{
    return id == 1787 || id == 759 || id == 756 || id == 767;
}

} // namespace

int LvPlannerApp::IsCommandDisabled(int id, int context)
{
    const LvExecRow* row = LvExecutorRow(id);
    if (IsWaitingSelectionCommand(id) || (row && row->action != LvExecAction::Program && !LvExecutorRowLit(*row))) {
        CAD_StrCopy(m_reason, Kt_LoadString(Kt2_Module(), kKt2IdsNotBuiltYet).c_str(), sizeof m_reason);
        return 1;
    }
    return LvApp::IsCommandDisabled(id, context);
}
