/*
 * Maps planner command ids to what they start and tells whether that target is there. A constant
 * table sorted by id gives each row an action, a layer kind and a target name; a binary search
 * finds the row, and the lit test then resolves the name. Drawing commands are looked up in the
 * core's class registry, dialogs in a name-to-function map kept here behind one mutex. Both are
 * asked anew on each test, so a row changes state when its target is registered or removed,
 * without a change to the table.
 */
#include "planner/app/LvPlannerExecutor.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <string>

#include "core/app/KtCmdRegistry.h"

namespace {

using A = LvExecAction;

// Layer kinds the rows make current.
enum : int32_t {
    // The rows that are not plain Push carry this value. It is -1 because 0 is a real kind,
    // annotation: code that decides whether to change the layer has to compare with -1, not with
    // zero.
    kKeep = -1,
    kAnnotation = 0,
    kEdging = 2,
    kElectrical = 3,
    kFoundation = 6,
    kGrass = 7,
    kIrrigation = 10,
    kMiscellaneous = 12,
    kMulch = 13,
    kPaver = 14,
    kPicture = 15,
    kPropertyLine = 16,
    kRetainingWall = 18,
    kRoof = 19,
    kLinkable = 25,
    kWeedBarrier = 26,
    kGreenRoof = 27,
    kDrainage = 28,
    kPlotkeeper = 29,
    kBaseMaterial = 30,
};

// In id order; the targets of later work are named here all the same, so
// that registering them is all it takes to light their rows.
constexpr LvExecRow kRows[] = {
    { 29, A::Program, kKeep, nullptr },
    { 60, A::Own, kKeep, nullptr },
    { 174, A::Own, kKeep, nullptr },
    { 402, A::Dialog, kKeep, "CAD_About" },
    { 404, A::Program, kKeep, nullptr },
    { 700, A::Own, kKeep, nullptr },
    { 701, A::Dialog, kKeep, "LvDlg_LinkAssembly" },
    { 702, A::Own, kKeep, nullptr },
    { 1002, A::Own, kKeep, nullptr },
    { 1019, A::Dialog, kKeep, "Dlg_Defaults" },
    { 1740, A::Own, kKeep, nullptr },
    { 1741, A::Own, kKeep, nullptr },
    { 1742, A::Own, kKeep, nullptr },
    { 1743, A::Own, kKeep, nullptr },
    { 1744, A::Own, kKeep, nullptr },
    { 1745, A::Own, kKeep, nullptr },
    { 1746, A::Own, kKeep, nullptr },
    { 1747, A::Own, kKeep, nullptr },
    { 1748, A::Own, kKeep, nullptr },
    { 1749, A::Own, kKeep, nullptr },
    { 1750, A::Own, kKeep, nullptr },
    { 1751, A::Own, kKeep, nullptr },
    { 1752, A::Own, kKeep, nullptr },
    { 1753, A::Own, kKeep, nullptr },
    { 1754, A::Own, kKeep, nullptr },
    { 1755, A::Own, kKeep, nullptr },
    { 1756, A::Own, kKeep, nullptr },
    { 1763, A::Dialog, kKeep, "LvDlg_Transparency" },
    { 1764, A::Dialog, kKeep, "LvDlg_SymbolRender" },
    { 1765, A::Dialog, kKeep, "LvDlg_Stipple" },
    { 1768, A::Dialog, kKeep, "LvObjectEditor" },
    { 1771, A::Own, kKeep, nullptr },
    { 1772, A::Dialog, kKeep, "COEGroup" },
    { 1774, A::Own, kKeep, nullptr },
    { 1775, A::Push, kDrainage, "LvCmd_DrainagePipePolyPath" },
    { 1776, A::Own, kKeep, nullptr },
    { 1780, A::Dialog, kKeep, "LvDlg_AnnotatePoly" },
    { 1781, A::Dialog, kKeep, "LvDlg_AnnotateSymbol" },
    { 1783, A::Push, kGreenRoof, "LvCmd_GreenRoof" },
    { 1784, A::Push, kGreenRoof, "LvCmd_GreenRoofPolygon" },
    { 1786, A::Dialog, kKeep, "ToggleBeginner" },
    { 1788, A::Push, kEdging, "LvCmd_AddEdging" },
    { 1789, A::Push, kPicture, "LvCmd_AddPlotPlanMask" },
    { 1790, A::Dialog, kKeep, "LvDlg_PaverCalculator" },
    { 1792, A::Dialog, kKeep, "LvDlg_Shadows" },
    { 1793, A::Dialog, kKeep, "LvShadows" },
    { 1794, A::PushPlain, kKeep, "LvCmd_ScaleSelection" },
    { 1795, A::Dialog, kKeep, "LvDlg_RetainingWallCalculator" },
    { 1796, A::PushPlain, kKeep, "LvCmd_ScalePlotPlan" },
    { 1797, A::PushPlain, kKeep, "LvCmd_ScalePlotPlan" },
    { 1799, A::Own, kKeep, nullptr },
    { 1800, A::Own, kKeep, nullptr },
    { 1801, A::Push, kIrrigation, "LvCmd_SprinklerPipePolyPath" },
    { 1802, A::Own, kKeep, nullptr },
    { 1803, A::Own, kKeep, nullptr },
    { 1804, A::Push, kElectrical, "LvCmd_ElectricalCablePolyPath" },
    { 1806, A::Push, kLinkable, "LvCmd_LinkablePolyPath" },
    { 1807, A::Own, kKeep, nullptr },
    { 1808, A::Push, kEdging, "LvCmd_OffsetEdging" },
    { 1812, A::Push, kFoundation, "LvCmd_DrawWall" },
    { 1815, A::Push, kMulch, "LvCmd_GroundcoverMulch" },
    { 1816, A::Push, kGrass, "LvCmd_GroundcoverGrass" },
    { 1818, A::Program, kKeep, nullptr },
    { 1819, A::Own, kKeep, nullptr },
    { 1820, A::Own, kKeep, nullptr },
    { 1821, A::Push, kRoof, "LvCmd_Roof" },
    { 1822, A::Dialog, kKeep, "LvDlg_MaterialCalculator" },
    { 1823, A::Dialog, kKeep, "CCommonTools" },
    { 1826, A::Push, kWeedBarrier, "LvCmd_GroundcoverWeedBarrier" },
    { 1827, A::Own, kKeep, nullptr },
    { 1828, A::Dialog, kKeep, "LvDlg_Legend" },
    { 1829, A::Own, kKeep, nullptr },
    { 1830, A::Own, kKeep, nullptr },
    { 1831, A::Push, kAnnotation, "LvCmd_CallOut" },
    { 1833, A::Push, kPlotkeeper, "LvCmd_GardenRectangle" },
    { 1835, A::Push, kPaver, "LvCmd_PaverRectangle" },
    { 1836, A::Push, kPaver, "LvCmd_PaverElliptical" },
    { 1837, A::Push, kPaver, "LvCmd_PaverClosed" },
    { 1838, A::Push, kPaver, "LvCmd_PaverSteppingStone" },
    { 1840, A::Push, kPaver, "LvCmd_PaverSpline" },
    { 1841, A::Push, kPaver, "LvCmd_PaverFitted" },
    { 1842, A::Push, kPaver, "LvCmd_PaverFill" },
    { 1843, A::Own, kKeep, nullptr },
    { 1845, A::Program, kKeep, nullptr },
    { 1846, A::Own, kKeep, nullptr },
    { 1847, A::Own, kKeep, nullptr },
    { 1848, A::Own, kKeep, nullptr },
    { 1849, A::Own, kKeep, nullptr },
    { 1850, A::Own, kKeep, nullptr },
    { 1851, A::Own, kKeep, nullptr },
    { 1852, A::Own, kKeep, nullptr },
    { 1853, A::Own, kKeep, nullptr },
    { 1854, A::Push, kIrrigation, "LvCmd_LayoutIrrigation" },
    { 1856, A::Own, kKeep, nullptr },
    { 1857, A::Own, kKeep, nullptr },
    { 1859, A::Push, kPaver, "LvCmd_PaverFromOffsetEdge" },
    { 1860, A::Own, kKeep, nullptr },
    { 1861, A::Push, kPaver, "LvCmd_PaverRotatedRectangle" },
    { 1862, A::Own, kKeep, nullptr },
    { 1864, A::Push, kMulch, "LvCmd_GroundcoverFill" },
    { 1865, A::Push, kPaver, "LvCmd_PaverPath" },
    { 1866, A::Push, kPaver, "LvCmd_PaverFromEdges" },
    { 1867, A::Own, kKeep, nullptr },
    { 1868, A::Push, kPropertyLine, "LvCmd_PropertyLine" },
    { 1869, A::Push, kPaver, "LvCmd_PaverEdgingPath" },
    { 1870, A::Push, kBaseMaterial, "LvCmd_GroundcoverFill" },
    { 1871, A::Push, kBaseMaterial, "LvCmd_GroundcoverBaseMaterial" },
    { 1872, A::Own, kKeep, nullptr },
    { 1873, A::Own, kKeep, nullptr },
    { 1874, A::Own, kKeep, nullptr },
    { 1875, A::Dialog, kKeep, "LvRenderStyle" },
    { 1876, A::Dialog, kKeep, "LvRenderStyle" },
    { 1877, A::Dialog, kKeep, "LvRenderStyle" },
    { 1878, A::Dialog, kKeep, "LvRenderStyle" },
    { 1880, A::Dialog, kKeep, "LvRenderStyle" },
    { 1881, A::Push, kGrass, "LvCmd_GroundcoverFill" },
    { 1882, A::Push, kWeedBarrier, "LvCmd_GroundcoverFill" },
    { 1883, A::Own, kKeep, nullptr },
    { 1885, A::Own, kKeep, nullptr },
    { 1886, A::Own, kKeep, nullptr },
    { 1887, A::Dialog, kKeep, "LvDlg_AnnotateSymbol" },
    { 1888, A::Dialog, kKeep, "LvDlg_AnnotatePoly" },
    { 1889, A::Push, kMiscellaneous, "LvCmd_SymbolFillArray" },
    { 1890, A::Push, kRetainingWall, "LvCmd_RetainingWallPath" },
    { 1891, A::Push, kEdging, "LvCmd_EdgingPath" },
    { 1892, A::Dialog, kKeep, "CPriceEditorByProject" },
    { 1893, A::Dialog, kKeep, "LvRenderStyle" },
    { 1894, A::Dialog, kKeep, "LvRenderStyle" },
    { 1895, A::Push, kPaver, "LvCmd_PaverOffsetEdging" },
    { 1896, A::Own, kKeep, nullptr },
    { 1897, A::Dialog, kKeep, "LvDlg_CreateSprinkler" },
};

// The map is built on the first call, so a registrar that runs during the static initialisation of
// another source file finds it ready, whatever the link order. The function takes no lock itself:
// callers hold TargetsLock() as long as they use the map or an iterator into it.
std::map<std::string, LvPlannerTarget, std::less<>>& Targets()
{
    // The transparent std::less<> lets find() take a string_view as it is, without building a
    // std::string for each lookup.
    static std::map<std::string, LvPlannerTarget, std::less<>> targets;
    return targets;
}

// A local static like the map, since the first registration may come before main() starts.
std::mutex& TargetsLock()
{
    static std::mutex lock;
    return lock;
}

} // namespace

std::span<const LvExecRow> LvExecutorRows()
{
    return kRows;
}

// The binary search relies on kRows staying in ascending id order; a row put in the wrong place
// could make its own id or others unfindable. For id 1757 the search stops at 1763, the first id
// not below it, and as the two differ the answer is null.
const LvExecRow* LvExecutorRow(int id)
{
    const auto* row = std::lower_bound(std::begin(kRows), std::end(kRows), id,
        [](const LvExecRow& r, int wanted) { return r.id < wanted; });
    // An id above the last row, 1897, gives the end of the table, so that is tested before the row
    // is read.
    return row != std::end(kRows) && row->id == id ? row : nullptr;
}

// Registering a name again replaces its earlier target, and removing a name that is not there does
// nothing. No check is made that a row uses the name, so a misspelt one is stored and lights
// nothing.
void LvRegisterPlannerTarget(std::string_view name, LvPlannerTarget target)
{
    const std::lock_guard<std::mutex> hold(TargetsLock());
    // Storing needs an owned std::string as key, so the caller's text need not outlive the call.
    // The removal goes through find() and an iterator, which also leaves unknown names alone.
    if (target)
        Targets()[std::string(name)] = target;
    else if (auto found = Targets().find(name); found != Targets().end())
        Targets().erase(found);
}

// Hands back a copy of the function pointer, so the caller runs the target after the lock is
// released. A target may therefore register or look up others itself without blocking on this
// mutex.
LvPlannerTarget LvFindPlannerTarget(std::string_view name)
{
    const std::lock_guard<std::mutex> hold(TargetsLock());
    const auto found = Targets().find(name);
    return found == Targets().end() ? nullptr : found->second;
}

// Rows that share a target light together: one registration of "LvRenderStyle" lights 1875 to
// 1878, 1880, 1893 and 1894.
bool LvExecutorRowLit(const LvExecRow& row)
{
    switch (row.action) {
    case LvExecAction::Push:
    // The null test comes first, so a push row without a class name is simply unlit and no null
    // name reaches the registry.
    case LvExecAction::PushPlain: return row.target && KtFindCommandClass(row.target) != nullptr;
    // Here the null test is essential: turning a null pointer into the string_view parameter would
    // be undefined behaviour.
    case LvExecAction::Dialog: return row.target && LvFindPlannerTarget(row.target) != nullptr;
    case LvExecAction::Program:
    // These rows carry no target name, so there is nothing to look up and they count as lit.
    case LvExecAction::Own: return true;
    }
    // Reached only by a value outside the enumeration. The switch has no default, which lets a
    // compiler warn when a new action is not handled.
    return false;
}
