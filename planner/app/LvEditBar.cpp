/*
 * Decides which controls and command buttons the edit bar shows for a drawing command or a picked
 * entity. Three functions turn a group, kind or command id into an ordered list of items from
 * their arguments alone, and BuildSet places such a list on the bar. The Set functions first
 * switch the drawing's property group, then build, and return false when no planner set was
 * placed, so that the caller can use the core's. The object registers itself as the planner's bar
 * builder for as long as it lives.
 */
#include "planner/app/LvEditBar.h"

#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdHost.h"
#include "core/entities/KtControlBarFace.h"
#include "core/entities/KtDbEntity.h"
#include "core/landscape/LvApp.h"
#include "core/landscape/LvDwg.h"
#include "core/landscape/LvPoly.h"
#include "core/settings/KtIni.h"
#include "planner/app/LvPlannerControls.h"
#include "planner/drawing/LvPlannerDwg.h"

namespace {

using Item = LvEditBar::Item;

// C makes a control item and B a command button; BuildSet branches on that kind.
Item C(int id) { return {Item::Control, id}; }
Item B(int id) { return {Item::Command, id}; }

// The core's controls and commands these sets place.
constexpr int kCtlOffsetDistance = 2361;
constexpr int kCtlPolyTypeOpen = 2854;
constexpr int kCtlPolyTypeOpenClose = 2385;
constexpr int kCtlWallOffsetMethod = 2434;
constexpr int kCtlWallOffsetDistance = 2435;
constexpr int kCtlDimensionFormat = 2348;
constexpr int kCtlWallWidth = 2436;
constexpr int kCtlSegmentLength = 2335;
constexpr int kCtlSegmentAngle = 2336;
constexpr int kCtlRoofColor = 2643;
constexpr int kCtlSymbolName = 2401;
constexpr int kCtlSymbolOrigin = 2399;
constexpr int kCtlSymbolRotation = 2396;
constexpr int kCmdSelectEntity = 149;
constexpr int kCmdSymbolPlace = 341;
// The "Beginner" setting, which adds the roof to the wall set.
constexpr int kSettingBeginner = 361;

// The planner commands whose sets differ.
constexpr int kCmdPaverFromSelection = 1842;
constexpr int kCmdPaverOffsetEdge = 1859;
constexpr int kCmdPaverPath = 1865;
constexpr int kCmdPaverFromEdges = 1866;
constexpr int kCmdEdgingAlong = 1788;
constexpr int kCmdEdgingOffset = 1808;
constexpr int kCmdEdgingOffset2 = 1895;

// Null when the host has no drawing for the active view. Callers test the pointer or pass it to
// dynamic_cast, which turns null into null.
KtDwg* PlannerActiveDrawing()
{
    KtCmdHost& host = KtGetCmdHost();
    return host.DrawingOf(host.ActiveView());
}

int PlannerActiveCommandId(int fallback)
{
    KtCmd* command = KtGetCmdHost().ActiveCommand();
    return command ? command->GetCommandID() : fallback;
}

} // namespace

// Keeps the builder that was registered before, so that the destructor can put it back.
LvEditBar::LvEditBar(LvApp* owner) : m_owner(owner) { m_before = LvSetPlannerBarBuilders(this); }

LvEditBar::~LvEditBar()
{
    // Restores the earlier builder only while this one is still registered; one that was installed
    // later keeps its place.
    if (LvGetPlannerBarBuilders() == this)
        LvSetPlannerBarBuilders(m_before);
}

KtCtl* LvEditBar::GetControlObject(int id) { return LvPlannerControlObject(id); }

// Items are placed on the bar in the order of the list. An empty list is a valid answer here:
// SetPolyControls passes it on, and BuildSet places a set with nothing in it.
std::vector<Item> LvEditBar::PolyControlItems(int group, int command)
{
    switch (group) {
    case LvApp::kPaver: {
        std::vector<Item> items;
        // An edge offset starts with the distance in place of the type list. Its full set is
        // offset distance, edge switch, second type, edge width, edging inside, soldier sides,
        // soldier distance and delete selection.
        if (command != kCmdPaverOffsetEdge)
            items.push_back(C(kLvCtlPolyType));
        // Paving made from a selection needs the type alone, so the edge and soldier controls are
        // skipped.
        if (command == kCmdPaverFromSelection)
            return items;
        if (command == kCmdPaverOffsetEdge)
            items.push_back(C(kCtlOffsetDistance));
        items.insert(items.end(), {C(kLvCtlPaverEnableEdge), C(kLvCtlPolyType2), C(kLvCtlPaverPathEdgeWidth)});
        if (command != kCmdPaverFromEdges)
            items.push_back(C(kLvCtlPaverEdgingInside));
        // The path and the edge offset choose soldier courses by side; the other paver commands
        // choose all or none.
        if (command == kCmdPaverPath || command == kCmdPaverOffsetEdge)
            items.push_back(C(kLvCtlPaverSoldierSides));
        else
            items.push_back(C(kLvCtlPaverSoldierAllNone));
        items.push_back(C(kLvCtlSoldierCourseDistance));
        if (command == kCmdPaverFromEdges || command == kCmdPaverOffsetEdge)
            items.push_back(C(kLvCtlDeleteSelection));
        if (command == kCmdPaverPath)
            items.insert(items.end(), {C(kLvCtlFlareStart), C(kLvCtlFlareWidth)});
        return items;
    }
    case LvApp::kMulch:
        return {C(kLvCtlPolyType), C(kLvCtlMulchDepth)};
    case LvApp::kEdging: {
        std::vector<Item> items;
        // The open/closed choice is left out for the commands that run along or offset from
        // something else; the two offset commands get a distance instead.
        if (command != kCmdEdgingAlong && command != kCmdEdgingOffset && command != kCmdEdgingOffset2)
            items.push_back(C(kCtlPolyTypeOpen));
        items.insert(items.end(), {C(kLvCtlPolyType), C(kLvCtlEdgingWidth)});
        if (command == kCmdEdgingAlong)
            items.insert(items.end(), {C(kLvCtlPaverSoldierAllNone), C(kLvCtlSoldierCourseDistance)});
        if (command == kCmdEdgingOffset || command == kCmdEdgingOffset2)
            items.push_back(C(kCtlOffsetDistance));
        return items;
    }
    case LvApp::kRetainingWall:
        return {C(kCtlPolyTypeOpenClose), C(kLvCtlPolyType), C(kLvCtlRetainingWallWidth),
            C(kLvCtlRetainingWallStartHeight), C(kLvCtlRetainingWallEndHeight), C(kLvCtlRetainingWallEnableFill),
            C(kLvCtlSoldierCourseDistance)};
    case LvApp::kIrrigationPipe:
        return {C(kCtlPolyTypeOpen), C(kLvCtlPolyType), C(kLvCtlPolyTypeZone)};
    case LvApp::kElectricalWire:
    case LvApp::kLinkable:
        return {C(kCtlPolyTypeOpen), C(kLvCtlPolyType)};
    case LvApp::kLightStrings:
        return {};
    case LvApp::kDrainagePipe:
        return {C(kCtlPolyTypeOpen), C(kLvCtlPolyType), C(kLvCtlDrainagePipeWidth)};
    case LvApp::kGrass:
    case LvApp::kWeedBarrier:
    case LvApp::kBaseMaterial:
        return {C(kLvCtlPolyType)};
    default:
        return {};
    }
}

// The command matters only for kind 0 and the beginner flag only for kind 3, so a caller that
// wants kind 1 or 2 may pass 0 and false.
std::vector<Item> LvEditBar::CommandControlItems(int kind, int command, bool beginner)
{
    switch (kind) {
    case 0: {
        std::vector<Item> items{C(kCtlPolyTypeOpen), C(kLvCtlPolyType)};
        // The wall offset controls appear only while the paver path command itself is active; the
        // same test picks the soldier control below.
        if (command == kCmdPaverPath)
            items.insert(items.end(), {C(kCtlWallOffsetMethod), C(kCtlWallOffsetDistance)});
        items.insert(items.end(), {C(kLvCtlPaverPathWidth), C(kLvCtlPaverEnableEdge), C(kLvCtlPolyType2),
                                      C(kLvCtlPaverPathEdgeWidth), C(kLvCtlPaverEdgingInside)});
        items.push_back(C(command == kCmdPaverPath ? kLvCtlPaverSoldierSides : kLvCtlPaverSoldierAllNone));
        items.insert(items.end(), {C(kLvCtlSoldierCourseDistance), C(kLvCtlFlareStart), C(kLvCtlFlareWidth)});
        return items;
    }
    case 1:
        return {B(kCmdSymbolPlace), C(kCtlSymbolName), C(kCtlSymbolOrigin), C(kCtlSymbolRotation), B(kCmdExplode)};
    case 2:
        return {C(kCtlDimensionFormat), C(kLvCtlCallOutArrowHead)};
    case 3: {
        std::vector<Item> items{C(kCtlWallWidth), C(kLvCtlLockUnlock), C(kCtlSegmentLength), C(kCtlSegmentAngle)};
        if (beginner)
            items.insert(items.end(), {C(kLvCtlAddRoof), C(kCtlRoofColor)});
        return items;
    }
    default:
        return {};
    }
}

// Wraps the group's own items between the select and edit vertices commands: mulch gives select,
// 1830, type, depth, edit vertices. An unknown group returns before the wrapping, so its list is
// empty and SetEntityControls can tell that there is no set.
std::vector<Item> LvEditBar::EntityControlItems(int group)
{
    std::vector<Item> group_items;
    switch (group) {
    case LvApp::kGrass: group_items = {B(1829), C(kLvCtlPolyType)}; break;
    case LvApp::kPaver: group_items = {B(1867), C(kLvCtlPolyType)}; break;
    case LvApp::kWeedBarrier: group_items = {B(1843), C(kLvCtlPolyType)}; break;
    case LvApp::kMulch: group_items = {B(1830), C(kLvCtlPolyType), C(kLvCtlMulchDepth)}; break;
    case LvApp::kEdging: group_items = {B(1857), C(kCtlPolyTypeOpen), C(kLvCtlPolyType), C(kLvCtlEdgingWidth)}; break;
    case LvApp::kRetainingWall:
        group_items = {B(1856), C(kLvCtlPolyType), C(kLvCtlRetainingWallWidth), C(kLvCtlRetainingWallStartHeight),
            C(kLvCtlRetainingWallEndHeight)};
        break;
    case LvApp::kIrrigationPipe: group_items = {B(1873), C(kLvCtlPolyType), C(kLvCtlPolyTypeZone)}; break;
    case LvApp::kElectricalWire: group_items = {B(1874), C(kLvCtlPolyType)}; break;
    // Light strings share the set of linkable areas here, although PolyControlItems gives them no
    // controls while drawing.
    case LvApp::kLightStrings:
    case LvApp::kLinkable: group_items = {B(1807), C(kLvCtlPolyType)}; break;
    case LvApp::kDrainagePipe: group_items = {B(1872), C(kLvCtlPolyType), C(kLvCtlDrainagePipeWidth)}; break;
    case LvApp::kBaseMaterial: group_items = {B(1852), C(kLvCtlPolyType)}; break;
    default: return {};
    }
    std::vector<Item> items{B(kCmdSelectEntity)};
    items.insert(items.end(), group_items.begin(), group_items.end());
    items.push_back(B(kCmdEditVertices));
    return items;
}

bool LvEditBar::BuildSet(const std::vector<Item>& items)
{
    KtControlBarFace* bar = KtEditBarFace();
    // Returns before anything is added when there is no bar or it refuses the set, so
    // EndControlSet runs only for a set that was begun. With no active command the set is begun
    // under id 0.
    if (!bar || !bar->BeginControlSet(PlannerActiveCommandId(0)))
        return false;
    for (const Item& item : items) {
        if (item.kind == Item::Command)
            bar->AddCommand(item.id, 0, false);
        else
            bar->AddControl(item.id, 0, false);
    }
    bar->EndControlSet();
    return true;
}

bool LvEditBar::SetPolyControls(int group, int command)
{
    auto* drawing = dynamic_cast<LvDwg*>(PlannerActiveDrawing());
    if (drawing) {
        // Both groups are switched before the set is built, because the type list is filled from
        // the current property group. A drawing of another type skips this, and the set is still
        // built.
        drawing->SetPropertyGroup(group);
        drawing->SetPolyGroup(LvApp::eGroup(group));
    }
    return BuildSet(PolyControlItems(group, command));
}

std::string LvEditBar::ZoneText() const { return LvZoneText(); }

bool LvEditBar::SetCommandControls(int kind)
{
    KtDwg* drawing = PlannerActiveDrawing();
    // The paver path draws with the Paver group's properties, and its type
    // list is built from that group's types.
    if (drawing)
        drawing->SetPropertyGroup(kind == 0 ? LvApp::kPaver : 0);
    // Tested here because CommandControlItems answers an unknown kind with an empty list, which
    // BuildSet would place as an empty set and report as success. The property group has already
    // been reset to 0 at this point.
    if (kind < 0 || kind > 3)
        return false;
    return BuildSet(CommandControlItems(kind, PlannerActiveCommandId(0), KtIni::GetBool(kSettingBeginner)));
}

bool LvEditBar::SetEntityControls(KtDbEntity* entity, int /*flag*/)
{
    auto* drawing = dynamic_cast<LvPlannerDwg*>(PlannerActiveDrawing());
    if (!drawing || !entity)
        return false;
    // An entity the planner builds no set for is left to the core with the
    // drawing's current properties untouched: switching the property group
    // would change the properties the property bar shows for it.
    if (LvPoly::IsValid(entity)) {
        // The group comes from the entity, not from the active command, so the bar matches what
        // was picked.
        const LvApp::eGroup group = drawing->GetPolyGroup(entity, nullptr);
        if (group == LvApp::kGroupNone)
            return false;
        // The order is reset to 0, store the entity's group and type, then switch to the group, so
        // that the controls built below find both in place. Without an owner the type is -1.
        drawing->SetPropertyGroup(0);
        const int type = m_owner ? m_owner->PolyType(group, entity->ObjectID()) : -1;
        drawing->SetPolyGroup(group, type);
        drawing->SetPropertyGroup(group);
        const std::vector<Item> items = EntityControlItems(group);
        if (items.empty())
            return false;
        // The set must be on the bar before the mulch depth is shown, since the depth control is
        // part of that set.
        if (!BuildSet(items))
            return false;
        // A mulch area shows its own depth.
        if (group == LvApp::kMulch)
            LvShowEntityDepth(entity);
        return true;
    }
    if (LvInsert(entity).IsValid()) {
        drawing->SetPropertyGroup(0);
        // Kind 1 is the symbol set, which uses neither the command nor the beginner flag.
        return BuildSet(CommandControlItems(1, 0, false));
    }
    // Neither an area nor an insert: false lets LvDbEntities fall back to the core's controls.
    return false;
}
