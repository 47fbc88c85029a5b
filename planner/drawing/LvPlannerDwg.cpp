/*
 * Gives a new planner drawing its tables and variables and answers questions about its selection.
 * InitTables and InitVariables both start from one Defaults snapshot, which ReadDefaults fills
 * from the application. PropertyChanged and SetPropertyGroup work as a pair over the per-group
 * records: the first stores the current properties under the active group, the second switches
 * group and brings its record back. The selection tests share the helper Selected, so a missing
 * selection reads as an empty one. Saving and opening tie the drawing to the greenhouse, which
 * receives saved files and supplies the accumulated time.
 */
#include "planner/drawing/LvPlannerDwg.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/app/KtApp.h"
#include "core/document/KtDwgSelection.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbSymbol.h"
#include "core/entities/KtSet.h"
#include "core/landscape/LvDbObject.h"
#include "core/landscape/LvFields.h"
#include "core/landscape/LvGreenhouse.h"
#include "core/landscape/LvLayers.h"
#include "core/landscape/LvPoly.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDbPicture.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/print/CAD_Scale.h"
#include "core/entities/KtDbEntities.h"
#include "core/exchange/KtImageExport.h"
#include "core/landscape/LvBmp.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/primitives/KtGeInstance.h"
#include "core/render/KtHatchPattern.h"
#include "core/settings/KtIni.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTblLayer.h"
#include "core/tables/KtTblPalette.h"
#include "core/tables/KtTblSort.h"
#include "core/tables/KtTblStyle.h"
#include "geometry/primitives/KtGeMatrix.h"

namespace {

// Drawing tables read here.
constexpr int kSortedLayerTable = 2;
// InitTables looks up pattern names in this table, and HasPictureFill reads the patterns
// themselves from it.
constexpr int kHatchTable = 10;
constexpr int kFontTable = 12;
// The landscape page orientation.
constexpr int kLandscape = 2;
// Planner field 16: the entity stands for an object that exists already.
constexpr int kFieldExistingObject = 16;
// The hatch fill method of a property.
constexpr int32_t kMethodHatch = 2;

// One inch in metres' terms: metric sizes are exact metric lengths in inches.
constexpr double Centimetres(double cm) { return cm / 2.54; }

// A missing selection or a missing set 0 gives an empty vector, so callers need no null test. The
// caller gets its own list of pointers, which later changes to the selection do not alter.
std::vector<KtDbEntity*> Selected(const KtDwg& drawing)
{
    KtDwgSelection* selection = drawing.Selection();
    KtSet* set = selection ? selection->GetSet(0) : nullptr;
    return set ? set->Entities() : std::vector<KtDbEntity*>();
}

} // namespace

// The planner defaults the drawing reads; the application's, else the
// landscape application's factory values.
struct LvPlannerDwg::Defaults {
    // Empty means that InitVariables keeps the standard scale of the measurement system.
    std::string scaleName;
    std::string sheetName;
    std::string fontName;
    // A height on paper. InitVariables divides it by the drawing scale, so 0.25 at 1/192 becomes
    // 48 in the world.
    double textHeight = 0.25;
    double textAngle = 0;
    int32_t textAlign = 0;
    bool textBorder = false;
    double wallWidth = 6;
    bool wallFillable = false;
    bool paverEdge = false;
    bool edgingInside = false;
    bool soldier = false;
    // Looked up by name in the soldier sides table; the soldier flag decides when the name is
    // empty or not found.
    std::string soldierSides = "None";
    double flareStart = 0;
    double flareWidth = 0;
    // Indexed by ePlannerValue, so the order must match that enum: 0.75 is the edging width, 72
    // the path width, and the last 12 the drainage pipe width.
    std::array<double, kPlannerValues> values{0.75, 72, 12, 3, 48, 48, 12, 12};
    // The pattern names and hatch scales of groups 1-4.
    std::array<std::string, 5> groupHatch{"", "Grass2", "Concrete", "Dots", "Texture"};
    // Indexed by group number like groupHatch. Entry 0 fills the place of group 0, so that groups
    // 1-4 need no offset.
    std::array<double, 5> groupHatchScale{15, 10, 5, 125, 125};
};

LvPlannerDwg::LvPlannerDwg(LvApp* app, KtDwg* parent, uint32_t flags) : LvDwg(app, parent, flags) {}

LvPlannerDwg::~LvPlannerDwg() = default;

// Without an application the member initialisers of Defaults stand as the result; with one, the
// fields are overwritten from it.
LvPlannerDwg::Defaults LvPlannerDwg::ReadDefaults() const
{
    Defaults d;
    const LvApp* app = App();
    if (!app)
        return d;
    d.scaleName = app->m_DrawingScale;
    d.sheetName = app->m_SheetSize;
    d.fontName = app->m_TextFont;
    d.textHeight = app->m_TextHeight;
    d.textAngle = app->m_TextAngle;
    d.textAlign = app->m_TextAlign;
    d.textBorder = app->m_TextBorder;
    d.wallWidth = app->m_WallWidth;
    d.wallFillable = app->m_RetainingWallEnableFill;
    d.paverEdge = app->m_PaverEnableEdge;
    d.edgingInside = app->m_PaverEdgingInside;
    d.soldier = app->m_PaverEnableSoldier;
    d.soldierSides = app->m_PaverSoldierSides;
    d.flareStart = app->m_PaverFlareStart;
    d.flareWidth = app->m_PaverFlareWidth;
    // The position in this list is the kind that PlannerValue and SetPlannerValue index by. A new
    // kind needs its place here, in ePlannerValue, in kPlannerValues and in the initialiser of
    // Defaults.
    d.values = {app->m_EdgingWidth, app->m_PaverPathWidth, app->m_PaverEdgeWidth, app->m_MulchDepth,
        app->m_RetainingWallStartHeight, app->m_RetainingWallEndHeight, app->m_RetainingWallWidth,
        app->m_DrainagePipeWidth};
    d.groupHatch = {"", app->m_GrassHatch, app->m_PaverHatch, app->m_WeedBarrierHatch, app->m_MulchHatch};
    d.groupHatchScale = {15, app->m_GrassHatchScale, app->m_PaverHatchScale, app->m_WeedBarrierHatchScale,
        app->m_MulchHatchScale};
    return d;
}

// ---- Tables and variables ----------------------------------------------------------

int LvPlannerDwg::InitTables()
{
    // The base class sets up its tables first. The sorted layer table is then emptied before the
    // planner's layers are set up, because clearing it afterwards would drop any rows they had put
    // there.
    KtDwg::InitTables();
    if (KtTblSort* layers = GetSortPtr(kSortedLayerTable))
        layers->ZeroContents();
    InitLayers(kAppPlanner, LvLayers::kMiscellaneous);
    InitFields(kAppPlanner);

    const Defaults d = ReadDefaults();
    auto* palette = dynamic_cast<KtTbl_PALETTE*>(GetPalettePtr());
    KtTbl* hatches = GetTablePtr(kHatchTable);
    for (int g = 0; g < LvApp::kGroupCount; ++g) {
        KtProperty& record = m_groupProperties[size_t(g)];
        // Starting from a fresh record keeps a repeated InitTables from carrying over properties
        // remembered earlier.
        record = KtProperty();
        record.SetPen(this, -1, -1, -1);
        int colour = 0;
        if (palette && Layers()) {
            // The group's layer colour is turned into the nearest palette row. A negative result,
            // a missing palette or missing layers leave row 0.
            const int row = palette->FindClosestRow(Layers()->Color(LvApp::eGroup(g)));
            if (row >= 0)
                colour = row;
        }
        int32_t method = 0;
        int hatch = 1;
        double scale = 15;
        // Grass to mulch get a hatch fill; the other groups keep method 0, hatch row 1 and scale
        // 15. With the factory defaults, group 1 looks up "Grass2" and gets scale 10.
        if (g >= LvApp::kGrass && g <= LvApp::kMulch) {
            int row = 1;
            const std::string& name = d.groupHatch[size_t(g)];
            // The lookup writes to a separate variable, so a name that is not in the table leaves
            // hatch at row 1.
            if (hatches && !name.empty() && hatches->ParseName(name.c_str(), &row))
                hatch = row;
            scale = d.groupHatchScale[size_t(g)];
            method = kMethodHatch;
        }
        record.SetPattern(this, method, colour, hatch, scale, colour);
    }
    return 1;
}

// The paper name passed in is ignored, and the sheet name from the defaults goes to the base class
// instead. Lengths are in inches; the metric branch converts, so a 10 cm grid snap is stored as
// about 3.94.
int LvPlannerDwg::InitVariables(const char* /*paperName*/)
{
    const Defaults d = ReadDefaults();
    const bool us = KtIni::GetIndex(kSettingMeasurementSystem) != 0;
    // The standard scale of the measurement system, unless the planner's
    // defaults name one: then the factor the name gives (1 for a name no
    // list knows).
    double scale = us ? 1.0 / 192.0 : 1.0 / 100.0;
    if (!d.scaleName.empty()) {
        KtScaleRecord named;
        Scale_FromName(&named, nullptr, d.scaleName.c_str());
        // The scale divides paper sizes further down, so a zero, negative or non-finite factor
        // must not replace the standard one.
        if (std::isfinite(named.factor) && named.factor > 0)
            scale = named.factor;
    }

    // The base class runs before the setters below, so that the planner's settings are laid over
    // whatever it sets. An empty sheet name is passed as null.
    KtDwg::InitVariables(d.sheetName.empty() ? nullptr : d.sheetName.c_str());

    auto both = [](double v) { return KtGePoint2d(v, v); };
    SetFillColor(252);
    SetFillGradient(252);
    SetTranCopy(0);
    SetGridSnap(both(us ? 12 : Centimetres(10)));
    SetGridDots(both(us ? 12 : Centimetres(10)));
    SetGridLines(both(us ? 120 : Centimetres(100)));
    SetSegmentStartWidth(us ? 4 : Centimetres(10));
    SetSegmentEndWidth(us ? 4 : Centimetres(10));
    SetOffsetDistance(us ? 96 : Centimetres(400));
    m_soldierCourseDistance = us ? 8 : Centimetres(20);
    SetFilletRadius(us ? 144 : Centimetres(500));
    SetChamferDistance1(us ? 72 : Centimetres(200));
    SetChamferDistance2(us ? 72 : Centimetres(200));
    SetHatchSpacing(us ? 4 : Centimetres(1));
    SetHatchEntityScale(15);
    SetUnitLinearType(us ? 8 : 5);
    SetUnitLinearFracPrec(us ? 3 : 2);
    SetUnitAreaType(us ? 1 : 6);
    SetUnitAreaDecPrec(2);
    // Still a size on paper here; it is divided by the scale further down, so the U.S. value 0.125
    // becomes 24 at 1/192.
    SetDimTerminatorSize(us ? 0.125 : Centimetres(0.4));
    SetDBVisibleHeight(us ? 0.0625 : Centimetres(0.15));

    // The new scale: the sheet's origin follows the ratio of the old scale
    // to the new one and the sheet's extent in the world is the paper at
    // that scale. Existing entities are never rescaled.
    const double before = DrawingScale();
    if (std::fabs(before - scale) > 1e-12) {
        const KtGePoint2d origin = SheetOrigin();
        // Keeps the origin at the same place on paper. Going from 1/96 to 1/192 the ratio is 2, so
        // an origin of (10, 5) moves to (20, 10). An unusable old scale gives ratio 1 and leaves
        // the origin where it is.
        const double ratio = std::isfinite(before) && before > 0 ? before / scale : 1.0;
        SetSheetOrigin(KtGePoint2d(origin.x * ratio, origin.y * ratio));
        SetDrawingScale(scale);
    }
    // Runs after both origin and scale are set, because the sheet's box is computed from the two
    // together.
    UpdateSheet();

    SetPenColor(-1);
    SetPenStyle(-1);
    SetPenWidth(-1);
    SetTextAngle(KtGeAngle(d.textAngle));
    SetTextBorder(d.textBorder ? 1 : 0);
    SetTextAlign(d.textAlign);

    // Paper sizes become world sizes.
    const double paper = d.textHeight;
    SetLeaderTextHeight(paper / scale);
    SetDimTextHeight(paper / scale);
    SetDBVisibleHeight(paper / scale);
    SetTextHeight(paper / scale);
    // From here on the present value is read back and divided, so paper sizes must be in place
    // beforehand. Running these lines twice over the same values would enlarge them twice.
    SetDimTerminatorSize(DimTerminatorSize() / scale);
    SetDimBreakLength(DimBreakLength() / scale);
    SetDimExtentOverrun(DimExtentOverrun() / scale);
    SetDimLeaderLength(DimLeaderLength() / scale);
    SetDimDefaultOffset(DimDefaultOffset() / scale);
    SetBaselineOffset(BaselineOffset() / scale);
    const KtGePoint2d marker = MarkerScale();
    SetMarkerScale(KtGePoint2d(marker.x / scale, marker.y / scale));

    // The drawing's own default font is the fallback for an empty font name or one that is not in
    // the font table.
    m_defaultFont = GetDefaultFont();
    if (KtTbl* fonts = GetTablePtr(kFontTable); fonts && !d.fontName.empty()) {
        int row = 0;
        if (fonts->ParseName(d.fontName.c_str(), &row))
            m_defaultFont = row;
    }
    SetDimTextFont(m_defaultFont);
    SetDBVisibleFont(m_defaultFont);
    SetTextFont(m_defaultFont);

    if (PageOrient() != kLandscape) {
        SetPageOrient(kLandscape);
        // Turning the page swaps width and height, so 8.5 by 11 becomes 11 by 8.5. The sheet's box
        // was computed from the old size and has to be updated again.
        const KtGePoint2d sheet = SheetSize();
        SetSheetSize(KtGePoint2d(sheet.y, sheet.x));
        SetSheetOrient(kLandscape);
        UpdateSheet();
    }

    m_addRoof = false;
    m_deleteSelection = false;
    SetWallWidth(d.wallWidth);
    m_wallFillable = d.wallFillable;
    m_paverEdge = d.paverEdge;
    m_edgingInside = d.edgingInside;
    m_flareStart = d.flareStart;
    m_flareWidth = d.flareWidth;
    m_plannerValues = d.values;

    // Minus one marks "no row found", which keeps it apart from row 0, a valid answer meaning no
    // soldier course.
    int sides = -1;
    if (KtTbl* table = GetTablePtr(kSoldierSidesTable); table && !d.soldierSides.empty()) {
        int row = -1;
        if (table->ParseName(d.soldierSides.c_str(), &row))
            sides = row;
    }
    if (sides < 0)
        sides = d.soldier ? 1 : 0;
    m_soldierSides = sides;
    // Derived from the sides, so the flag and the row agree at the start. The setters for the two
    // change them separately afterwards.
    m_soldierCourse = m_soldierSides != 0;
    m_orthoLock = true;

    SetUnitVolumeType(us ? 2 : 5);
    SetPolygonRadius(us ? 6 : Centimetres(15));
    SetFittedRenderDepth(4);
    SetDrawingScaleType(0);
    return 1;
}

// Recomputes the sheet's box from origin, paper size and scale, so it has to follow a change to
// any of them. Paper of 11 by 8.5 at 1/192 covers 2112 by 1632 in the world. With a scale that is
// not finite and positive, the sheet stays as it was.
void LvPlannerDwg::UpdateSheet()
{
    const double scale = DrawingScale();
    if (!std::isfinite(scale) || !(scale > 0))
        return;
    const KtGePoint2d origin = SheetOrigin();
    const KtGePoint2d paper = SheetSize();
    const KtGeBox3d sheet(origin.x, origin.y, 0, origin.x + paper.x / scale, origin.y + paper.y / scale, 0);
    SetDrawingSheet(sheet);
    // A drawing without entities reaches as far as its sheet.
    if (!GetListMain() || GetListMain()->IsEmpty())
        SetDrawingExtents(sheet);
}

// ---- Files -------------------------------------------------------------------------

int LvPlannerDwg::Open(KtDwgFileInfo* info)
{
    // The base class's result is passed on unchanged. On failure the project time is not touched.
    const int opened = KtDwg::Open(info);
    if (!opened)
        return 0;
    // Held just for this call and deleted on return. If none can be created, the file still counts
    // as opened and the time is left alone.
    std::unique_ptr<LvGreenhouse> greenhouse(LvGreenhouse::Create(App(), this));
    if (greenhouse)
        ResetTime(greenhouse->AccumulatedTime(Name(), CHvGreenhouse::kVozuruz));
    return opened;
}

// Takes the text from the last dot, provided that the dot lies in the file name itself.
// "House.DWG" passes, "plan.dwg.bak" does not, and "plans.dwg/readme" has no extension because its
// dot comes before the slash.
bool LvPlannerDwg::IsGreenhouseExtension(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return false;
    std::string extension = path.substr(dot);
    // The character goes through unsigned char because tolower is undefined for negative values,
    // which a plain char can hold for non-ASCII letters.
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](unsigned char c) { return char(std::tolower(c)); });
    for (const char* known : {".vdn", ".dxf", ".dwg", ".dwf", ".zvf"})
        if (extension == known)
            return true;
    return false;
}

void LvPlannerDwg::FileSaved(const KtDwgFileInfo& info)
{
    // Only the user's own file, written whole and in place under its name,
    // goes to the greenhouse: not a failed save, not the auto-save copy, and
    // never before the file exists, so a greenhouse never names a file that
    // was not written.
    if (info.path.empty())
        return;
    // The copy mark counts whether it is set in the info passed in or in the drawing's own file
    // info.
    const bool copy = ((info.flags | FileInfo().flags) & kFileCopy) != 0;
    if (!copy && IsGreenhouseExtension(info.path))
        SaveToGreenhouse(false);
}

// ---- Property groups -----------------------------------------------------------------

void LvPlannerDwg::PropertyChanged()
{
    // The record is chosen by the group active now, so a change made while another group is active
    // lands in that group's record. Groups outside the array are not remembered.
    const int group = int(GetPropertyGroup());
    if (group >= 0 && group < LvApp::kGroupCount)
        m_groupProperties[size_t(group)].GetFromCurrent(this);
}

void LvPlannerDwg::SetPropertyGroup(int group)
{
    // The group must be switched before its record is applied: PropertyChanged files changes under
    // the active group, so any it reported during the restore would otherwise go to the old one.
    LvDwg::SetPropertyGroup(group);
    // Read back rather than taken from the argument, so that the record matches the group the base
    // class actually made active.
    const int current = int(GetPropertyGroup());
    if (current >= 0 && current < LvApp::kGroupCount)
        m_groupProperties[size_t(current)].SetToCurrent(App(), this);
}

const KtProperty* LvPlannerDwg::GroupProperty(int group) const
{
    // The pointer refers to the drawing's own record, so its contents follow later property
    // changes and it must not outlive the drawing.
    return group >= 0 && group < LvApp::kGroupCount ? &m_groupProperties[size_t(group)] : nullptr;
}

// ---- Planner values -----------------------------------------------------------------

double LvPlannerDwg::PlannerValue(int kind) const
{
    // An unknown kind reads as 0 instead of indexing outside the array.
    return kind >= 0 && kind < kPlannerValues ? m_plannerValues[size_t(kind)] : 0.0;
}

// Stores a value and makes it the current segment width. A null value stores nothing and loads the
// remembered value of the kind into the segment widths.
void LvPlannerDwg::SetPlannerValue(int kind, const double* value)
{
    if (value && kind >= 0 && kind < kPlannerValues) {
        m_plannerValues[size_t(kind)] = *value;
        // A new path edging width is remembered without touching the segment widths, which stay as
        // they are for the path itself.
        if (kind == kPathEdgingWidth)
            return;
    }
    SetSegmentWidths(PlannerValue(kind));
}

// Remembers the present widths for RestoreSegmentWidths before replacing them. There is room for
// one pair, so a second call before the restore overwrites the first pair. The sign is dropped: -6
// sets a width of 6.
void LvPlannerDwg::SetSegmentWidths(double width)
{
    m_savedStartWidth = SegmentStartWidth();
    m_savedEndWidth = SegmentEndWidth();
    SetSegmentStartWidth(std::fabs(width));
    SetSegmentEndWidth(std::fabs(width));
}

// Belongs after SetSegmentWidths; until that has run, the saved pair is 0 and 0.
void LvPlannerDwg::RestoreSegmentWidths()
{
    SetSegmentStartWidth(m_savedStartWidth);
    SetSegmentEndWidth(m_savedEndWidth);
}

// ---- Targets and selection tests --------------------------------------------------------

int LvPlannerDwg::ForEachTarget(TargetCallback callback, void* context)
{
    // Collecting first lets a callback add entities or change the selection without disturbing the
    // walk. It must not delete an entity that is still to come, since the list holds plain
    // pointers.
    std::vector<KtDbEntity*> targets;
    KtDwgSelection* selection = Selection();
    if (selection && selection->IsAny(0)) {
        // Selected entities are taken as they are; the hidden-layer test applies just to the walk
        // over the whole drawing.
        targets = Selected(*this);
    } else if (KtDbList* list = GetListMain()) {
        for (KtDbEntity* entity : *list)
            if (!OnHiddenLayer(entity))
                targets.push_back(entity);
    }
    if (callback)
        for (KtDbEntity* entity : targets)
            callback(this, entity, context);
    // Counted even when the callback is null, so the method can also be used to count the targets.
    return int(targets.size());
}

// The first insert sets the name that the rest must share. An entity of another type, or fewer
// than two entities, gives false.
bool LvPlannerDwg::SelectionIsOneSymbolName()
{
    const std::vector<KtDbEntity*> selected = Selected(*this);
    if (selected.size() < 2)
        return false;
    std::string name;
    for (size_t i = 0; i < selected.size(); ++i) {
        if (selected[i]->Type() != KtDbInsert::kType)
            return false;
        const std::string own = static_cast<KtDbInsert*>(selected[i])->Name();
        if (i == 0)
            name = own;
        else if (own != name)
            return false;
    }
    return true;
}

// One symbol-fill group among at least two selected entities is enough.
bool LvPlannerDwg::SelectionHasSymbolFill()
{
    const std::vector<KtDbEntity*> selected = Selected(*this);
    if (selected.size() < 2)
        return false;
    for (KtDbEntity* entity : selected)
        if (entity->Type() == KtDbGroup::kType && IsGroupSymbolFill(static_cast<KtDbGroup*>(entity)))
            return true;
    return false;
}

// An insert counts when its object id is set and the object database knows an image file for it.
// Without a database the answer is false.
bool LvPlannerDwg::SelectionHasImageObject()
{
    const std::vector<KtDbEntity*> selected = Selected(*this);
    LvDbObject* objects = App() ? App()->ObjectDatabase() : nullptr;
    if (selected.size() < 2 || !objects)
        return false;
    for (KtDbEntity* entity : selected)
        if (entity->Type() == KtDbInsert::kType && entity->ObjectID() != -1 && objects->IsImageFile(entity->ObjectID()))
            return true;
    return false;
}

// Unlike the neighbouring tests, this one accepts a single entity. An empty selection gives false,
// and without fields the first selected entity counts as unmarked.
bool LvPlannerDwg::SelectionHasUnmarkedObject()
{
    const LvFields* fields = Fields();
    for (KtDbEntity* entity : Selected(*this))
        if (!fields || !fields->IsValue(entity, kFieldExistingObject, false, false))
            return true;
    return false;
}

bool LvPlannerDwg::SelectionHasPlannerPoly()
{
    const std::vector<KtDbEntity*> selected = Selected(*this);
    if (selected.size() < 2)
        return false;
    return std::any_of(selected.begin(), selected.end(), [](KtDbEntity* e) { return LvPoly::IsValid(e); });
}

// Finds the symbol that the selected inserts, clusters and symbol fills have in common. Entities
// that hold no symbol are skipped, and the result is null when none is found or two differ.
KtDbInsert* LvPlannerDwg::CommonSelectedSymbol()
{
    const std::vector<KtDbEntity*> selected = Selected(*this);
    if (selected.size() == 1 && selected.front()->Type() == KtDbInsert::kType)
        return static_cast<KtDbInsert*>(selected.front());
    KtDbInsert* result = nullptr;
    bool first = true;
    int32_t objectId = -1;
    std::string name;
    for (KtDbEntity* entity : selected) {
        // A group is represented by the insert of its cluster or, failing that, of its symbol
        // fill, so groups and plain inserts can be compared alike.
        KtDbInsert* insert = nullptr;
        if (entity->Type() == KtDbGroup::kType) {
            auto* group = static_cast<KtDbGroup*>(entity);
            insert = IsGroupCluster(group);
            if (!insert)
                insert = IsGroupSymbolFill(group);
        } else if (entity->Type() == KtDbInsert::kType) {
            insert = static_cast<KtDbInsert*>(entity);
        }
        if (!insert)
            continue;
        if (first) {
            first = false;
            objectId = insert->ObjectID();
            name = insert->Name();
            result = insert;
            continue;
        }
        // The comparison is with the first symbol, by id or by name. After id 7 "Oak", both id 7
        // "Maple" and id -1 "Oak" match. The id -1 is excluded so that two symbols without an
        // object do not match through it.
        const bool sameObject = objectId != -1 && insert->ObjectID() == objectId;
        const bool sameName = insert->Name() == name;
        if (!sameObject && !sameName)
            return nullptr;
        // The last match is returned, not the first.
        result = insert;
    }
    return result;
}

// Letters repeat rather than count on: 1 is A, 26 is Z, 27 is AA, 28 is BB and 53 is AAA. Numbers
// below 1 are written as digits even when letters are switched on.
std::string LvPlannerDwg::LegendKey(int n) const
{
    if (n >= 1 && (DisplayKeyAsLetter() & 1)) {
        const char letter = char('A' + (n - 1) % 26);
        return std::string(size_t((n - 1) / 26 + 1), letter);
    }
    return std::to_string(n);
}

bool LvPlannerDwg::HasPictureFill(KtDbEntity* entity)
{
    if (!entity)
        return false;
    if (entity->Type() == KtDbPicture::kType)
        return true;
    if (entity->Type() == KtDbInsert::kType) {
        // The catalogue object is asked first; the symbol's definition is searched when that does
        // not settle it.
        LvDbObject* objects = App() ? App()->ObjectDatabase() : nullptr;
        if (objects && entity->ObjectID() != -1 && objects->IsImageFile(entity->ObjectID()))
            return true;
        const KtDbSymbol* symbol = static_cast<KtDbInsert*>(entity)->GetDefinition();
        // Looks at the direct members of the definition, so a picture inside a nested insert is
        // not found here.
        const KtDbList* members = symbol ? symbol->GetEntList(kSymListCurrent) : nullptr;
        if (members)
            for (const KtDbEntity* member : *members)
                if (member->Type() == KtDbPicture::kType)
                    return true;
        return false;
    }
    // Other entities qualify through their fill: the method must be hatch and the pattern a
    // bitmap. A missing table or pattern gives false.
    const KtProperty& property = entity->Property();
    if (property.PatternMethod() != kMethodHatch)
        return false;
    auto* hatches = dynamic_cast<KtTbl_HATCH*>(GetTablePtr(kHatchTable));
    KtHatchPattern* pattern = hatches ? hatches->Pattern(property.PatternIndex()) : nullptr;
    return pattern && pattern->isBitmap();
}

KtDbEntity* LvPlannerDwg::PlaceCatalogueImage(int objectId, bool large, const KtGePoint3d& anchor)
{
    if (objectId == -1 || !App())
        return nullptr;
    LvDbObject* objects = App()->ObjectDatabase();
    // The picture goes into the application's active drawing, which need not be this one.
    auto* target = dynamic_cast<KtDwg*>(App()->GetDwg());
    if (!objects || !target)
        return nullptr;
    const std::string file = objects->ImageFilename(objectId);
    if (file.empty())
        return nullptr;
    const double s = large ? 200 : 100;
    const KtGeInstance placement(anchor.x, anchor.y, s, s, KtGeAngle(0.0));
    KtDwgAddDrawing adder(*target);
    KtDbEntity* picture = nullptr;
    // Both the status and the returned pointer are checked, because the code below uses the
    // picture directly.
    if (CAD_EntAddPicture(&adder, file.c_str(), 0, 0, 0, &placement, nullptr, nullptr, &picture) != KT_STATUS_OK ||
        !picture)
        return nullptr;
    if (auto* own = dynamic_cast<KtDbPicture*>(picture))
        own->EmbedImage();
    KtGeExtent extent;
    const double height = picture->GetExtent(extent) ? extent.Max().y - extent.Min().y : 0.0;
    // Moves the picture down by its height plus 10. With the anchor at y 100 and a height of 80,
    // the top goes from 180 to 90. Without an extent the height counts as 0 and the move is 10.
    TranslatePicture(picture, 0, -(std::fabs(height) + 10), 0);
    // Painted after the move, so that it is drawn at its final place.
    if (KtDbEntities* entities = target->Entities())
        entities->Paint(picture, nullptr, 0);
    return picture;
}

bool LvPlannerDwg::MakeThumbnail(LvBmp& image, int flag)
{
    // Through a private temporary JPEG file, removed once read.
    const std::string path = ImageExportTempFile(".jpg");
    if (path.empty())
        return false;
    // The file is loaded only if the export succeeded.
    const bool made = SaveDrawingAs(this, KtBitmap::kSaveAsJpeg, path.c_str(), flag != 0) && image.load(path);
    std::error_code ec;
    // Runs after a failed export as well, so that a partly written file does not stay behind. The
    // error code overload keeps a failed removal from throwing or changing the result.
    std::filesystem::remove(path, ec);
    return made;
}

// Moves by an offset, not to a position, and ignores a null picture. It does not repaint; that is
// left to the caller.
void LvPlannerDwg::TranslatePicture(KtDbEntity* picture, double dx, double dy, double dz)
{
    if (!picture)
        return;
    KtGeMatrix3d move;
    move.setToTranslation(AcGeVector3d(dx, dy, dz));
    picture->TransformBy(move);
}
