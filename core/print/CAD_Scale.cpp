/*
 * Works with drawing scales as factors of paper length over world length: names them, finds them
 * by name or value, fits a drawing to its sheet and applies a new scale. Lookups use two sources,
 * the user's custom scales and the rows of the drawing-scale table; where both are searched,
 * custom scales come first. CAD_ScaleSplit turns a factor into the pair of lengths that names and
 * dialog fields show. CAD_AutoScaleDrawing only proposes a scale and an origin, while
 * CAD_CmdScaleData changes the drawing and can resize its markers and texts to keep their size on
 * paper.
 */
#include "core/print/CAD_Scale.h"

#include <algorithm>
#include <cstring>
#include <cmath>
#include <vector>

#include "base/hv/Hv.h"
#include "core/document/KtDwg.h"
#include "core/document/KtDwgHost.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbMarker.h"
#include "core/entities/KtDbText.h"
#include "core/print/CAD_Sheet.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtRegKeyArray.h"
#include "core/tables/KtCustomScales.h"
#include "core/tables/KtGeScales.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtVar.h"
#include "core/util/CAD_Dlg.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Str.h"
#include "core/util/KtDwgUnits.h"
#include "core/util/KtNumberSettings.h"
#include "geometry/primitives/KtGe.h"
#include "platform/PfUi.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr double kExact = 1e-12;
// One millimetre in inches, 1 / 25.4 rounded.
constexpr double kMillimetre = 0.03937007874;
constexpr int kTextSize = 256;
// Entity types whose sizes follow the scale: markers, texts and the four
// dimension kinds; groups are looked into.
constexpr int32_t kTypeMarker = 8;
constexpr int32_t kTypeLastDimension = 13;

// The Scales page's length fields.
constexpr int kPageField = 2729;
constexpr int kWorldField = 2725;
constexpr int kOriginCombo = 2638;
constexpr int kOriginX = 2639;
constexpr int kOriginY = 2640;
constexpr int kOriginCustom = 0;

// Answers null when no tables are active, which standardRow takes as an empty table. The cast is
// there because the lookup wants a non-const drawing; a null drawing is passed on as it is.
KtTbl* scaleTable(const KtTblDrawing* drawing)
{
    KtTables* tables = KtTables::Active();
    return tables ? tables->GetTablePtr(kTblIdDrawingScale, const_cast<KtTblDrawing*>(drawing)) : nullptr;
}

struct StandardRow {
    std::string name;
    double factor = 0;
    int32_t type = 0;
    int32_t last = 0;
};

// Standard row j (1 and up) of the scale table; false past its end.
bool standardRow(KtTbl* table, int j, StandardRow& row)
{
    // Row 0 is never given out as a standard scale, so callers count from 1.
    if (!table || j < 1 || j >= table->GetCount())
        return false;
    KtRow* r = table->GetRowPtr(j);
    if (!r)
        return false;
    unsigned char data[16] = {};
    // A row needs at least the 8 bytes of its factor. The buffer starts zeroed, so a row that
    // stops there reads with type and last as 0. A false answer also ends the callers' search
    // loops.
    if (r->GetData(data, sizeof data) < 8)
        return false;
    std::memcpy(&row.factor, data, 8);
    std::memcpy(&row.type, data + 8, 4);
    std::memcpy(&row.last, data + 12, 4);
    char name[kTblTextBuffer] = {};
    r->GetName(name, sizeof name);
    row.name = name;
    return true;
}

// The drawing's unit settings as the number formatter reads them.
KtDwgUnitValues unitsOf(const KtVar& v)
{
    KtDwgUnitValues u;
    u.linearType = v.UnitLinearType;
    u.angularType = v.UnitAngularType;
    u.areaType = v.UnitAreaType;
    u.volumeType = v.UnitVolumeType;
    u.linearDecPrec = v.UnitLinearDecPrec;
    u.linearFracPrec = v.UnitLinearFracPrec;
    u.angularDecPrec = v.UnitAngularDecPrec;
    u.areaDecPrec = v.UnitAreaDecPrec;
    u.drawingScale = v.DrawingScale;
    u.sheetOriginX = v.SheetOrigin.x;
    u.sheetOriginY = v.SheetOrigin.y;
    u.tolerance = v.EqualityTolerance;
    return u;
}

std::string lengthText(const KtDwgUnits& units, double value)
{
    char text[kTextSize] = {};
    CAD_FmtNumber(kTypeLength, 0, value, text, sizeof text, &units);
    return text;
}

int customCount()
{
    KtTables* tables = KtTables::Active();
    return tables ? tables->CustomScales() : 0;
}

// Calls visit with every entity of the list, depth first into groups;
// stops (and answers true) once visit answers true.
template <class F>
bool walk(KtDbList* list, F&& visit)
{
    if (!list)
        return false;
    std::vector<KtDbEntity*> pending;
    for (KtDbEntity* e : list->Entities())
        pending.push_back(e);
    // The stack is popped from its end, so entities go on in reverse to be visited in list order.
    std::reverse(pending.begin(), pending.end());
    while (!pending.empty()) {
        KtDbEntity* e = pending.back();
        pending.pop_back();
        if (visit(*e))
            return true;
        // The group itself has been visited already. Its members go on top of the stack and so
        // come before whatever follows the group. Keeping the stack in a vector means deep nesting
        // costs no call depth.
        if (e->GetTYPE() == KtDbEntity::kTypeGroup) {
            if (KtDbList* members = e->GetEntList(0)) {
                std::vector<KtDbEntity*> inner;
                for (KtDbEntity* m : members->Entities())
                    inner.push_back(m);
                pending.insert(pending.end(), inner.rbegin(), inner.rend());
            }
        }
    }
    return false;
}

// This relies on the type numbers from marker to last dimension being consecutive. A group answers
// false here; walk brings its members one by one.
bool scalesWithDrawing(const KtDbEntity& e)
{
    const int32_t type = e.GetTYPE();
    return type >= kTypeMarker && type <= kTypeLastDimension;
}

void rescale(KtDbEntity& e, double r)
{
    if (auto* marker = dynamic_cast<KtDbMarker*>(&e)) {
        const KtGeSize2d size = marker->size();
        marker->setSize(KtGeSize2d(size.width * r, size.height * r));
    } else if (auto* text = dynamic_cast<KtDbText*>(&e)) {
        KtTextFragmentArray runs = text->fragments();
        for (int i = 0; i < runs.GetSize(); ++i)
            runs[i].SetHeight(runs[i].Height() * r);
        // The heights were changed in the local array, so it has to be handed back to the text.
        text->SetFragments(runs);
    }
    // Dimensions have no entity class in this program yet.
}

} // namespace

// A missing row or a factor that is zero, negative or not finite gives 1, so callers can multiply
// and divide by the result.
double CAD_ScaleUnitLength(const KtTblDrawing& drawing)
{
    const KtUnitRow* row = KtUnitTableRow(KtUnitTable::Linear, drawing.Variables().UnitLinearType);
    return row && std::isfinite(row->factor) && row->factor > 0 ? row->factor : 1.0;
}

// The smaller of the two lengths is one drawing unit. With a unit of 1, a factor of 0.25 gives
// paper 1 and world 4, and a factor of 2 gives paper 2 and world 1. A factor that is not finite
// answers 0 with both lengths at one unit.
int CAD_ScaleSplit(const KtTblDrawing& drawing, double factor, double* paper, double* world)
{
    const double u = CAD_ScaleUnitLength(drawing);
    double p = u;
    double w = u;
    int ok = 1;
    if (!std::isfinite(factor)) {
        ok = 0;
    } else if (factor < 1) {
        // Zero, negative and vanishingly small factors are taken as 1 to keep the division below
        // usable; the answer is still 1.
        if (factor <= kExact)
            factor = 1;
        w = u / factor;
    } else {
        p = factor * u;
    }
    if (paper)
        *paper = p;
    if (world)
        *world = w;
    return ok;
}

std::string Scale_ToName(double factor)
{
    const KtTblDrawing* drawing = KtTblDrawing::Active();
    if (drawing)
        return Scale_ToName(*drawing, factor);
    // With no active drawing, the units of a default drawing shape the text.
    KtTblDrawing none;
    return Scale_ToName(none, factor);
}

std::string Scale_ToName(const KtTblDrawing& drawing, double factor)
{
    KtTbl* table = scaleTable(&drawing);
    StandardRow row;
    // A table name wins over a computed one. Custom scales are not searched here, so their factors
    // come out as a table name or as a pair of lengths.
    for (int j = 1; standardRow(table, j, row); ++j)
        if (KtGe::IsEqualTo(row.factor, factor, kExact))
            return row.name;
    if (!std::isfinite(factor) || std::fabs(factor) <= 1e-6)
        return "1 = 1";
    double paper = 0;
    double world = 0;
    CAD_ScaleSplit(drawing, factor, &paper, &world);
    const KtDwgUnitValues units = unitsOf(drawing.Variables());
    return lengthText(units, paper) + " = " + lengthText(units, world);
}

// Answers a position in the combined list, counted from 1 with custom scales ahead of standard
// ones, or 0 for no match. With 3 custom scales, a match in standard row 2 gives 5.
int CAD_FindCustomScale(double factor)
{
    // Every existing key in the order the list shows them, so that a gap
    // left by a deletion hides no scale kept under a higher number.
    const std::vector<KtCustomScales::Entry> custom = KtCustomScales::List();
    for (size_t i = 0; i < custom.size(); ++i)
        if (custom[i].factor && KtGe::IsEqualTo(*custom[i].factor, factor, kExact))
            return int(i) + 1;
    KtTbl* table = scaleTable(KtTblDrawing::Active());
    StandardRow row;
    for (int j = 1; standardRow(table, j, row); ++j)
        if (KtGe::IsEqualTo(row.factor, factor, kExact))
            return j + customCount();
    return 0;
}

int CAD_AddCustomScale(KtScaleListBox* list, const char* name, double factor)
{
    KtRegKeyArray keys(KtCustomScales::kKey, KtCustomScales::kCapacity);
    const int32_t number = keys.Add(name ? name : "");
    // When no key could be added, neither a factor nor a list entry is written.
    if (number == KtRegKeyArray::kNone)
        return 0;
    KtCustomScales::WriteFactor(number, factor);
    if (list) {
        const std::string text = name ? name : "";
        int at = list->FindExact(text);
        // A name already in the list is only selected, not entered twice. A new one goes in at the
        // custom count, ahead of the standard scales; the clamp keeps that position inside the
        // list.
        if (at < 0) {
            at = std::clamp(customCount(), 0, list->Count());
            list->Insert(at, text);
        }
        list->Select(at);
    }
    return 1;
}

void CAD_AdjustCustomScaleCount(int delta)
{
    // The count stops at 0 however large a negative delta is. The bars are refreshed even when no
    // tables are active.
    if (KtTables* tables = KtTables::Active())
        tables->SetCustomScales(std::max(0, tables->CustomScales() + delta));
    // The drawing-scale control of the bars reads the count when it is
    // refreshed.
    KtDwgGetHost().UpdateBarsState();
}

// Answers 1 only when the scale changed; an unusable or equal scale answers 0 and touches nothing.
// With apply at 0 just the scale, the sheet origin and the sheet view follow. With variablesOnly
// the entity sizes stay, but ScaleData still runs.
int CAD_CmdScaleData(KtDwg* drawing, double s, int apply, int variablesOnly)
{
    if (!drawing || !std::isfinite(s) || s <= 0)
        return 0;
    KtVar& v = drawing->Variables();
    if (KtGe::IsEqualTo(v.DrawingScale, s, kExact))
        return 0;
    const double old = v.DrawingScale;
    // A scale that was no usable number leaves the sizes as they are.
    const double r = std::isfinite(old) && old > 0 ? old / s : 1.0;

    KtDbList* list = drawing->GetListMain();
    // This first walk only asks whether there is anything to resize and stops at the first hit, so
    // no undo step is opened for a drawing without such entities.
    const bool sizes = apply && list && !variablesOnly && walk(list, [](KtDbEntity& e) { return scalesWithDrawing(e); });
    if (sizes) {
        // One step for the whole change: undo gives back the scale and the
        // variables together with the sizes.
        char name[kTextSize] = {};
        CAD_MsgLoadString(nullptr, kIdsChangeScale, name, sizeof name);
        drawing->UndoOpen(name);
        // The variables must be recorded before the assignments below, or undo would bring back
        // the new scale.
        drawing->UndoRecordVariables();
    }
    v.DrawingScale = s;
    v.SheetOrigin = KtGePoint2d(v.SheetOrigin.x * r, v.SheetOrigin.y * r);
    CAD_UpdateSheetView(*drawing);
    if (!apply || !list)
        return 1;
    drawing->ScaleData(r);
    if (!sizes)
        return 1;
    walk(list, [r](KtDbEntity& e) {
        if (scalesWithDrawing(e))
            rescale(e, r);
        // Answering false keeps the walk going through the whole list.
        return false;
    });
    return 1;
}

// Proposes a scale and the origin that centres the drawing between the margins, without changing
// the drawing. Each of origin, factor and page may be null. When no scale can be worked out,
// factor gets the present scale, and origin and the dialog fields stay as they were.
void CAD_AutoScaleDrawing(KtDwg* drawing, PfWindow* page, KtGePoint2d* origin, double* factor, int mode)
{
    if (!drawing)
        return;
    const KtVar& v = drawing->Variables();
    KtGeExtent extent;
    const bool any = drawing->GetExtent(extent, false);
    KtGeBox3d box = any ? KtGeBox3d(extent.Min(), extent.Max()) : KtGeBox3d();
    const double w = box.Max().x - box.Min().x;
    const double h = box.Max().y - box.Min().y;
    // A drawing that is a single point has no size to fit. A line along one axis passes, since one
    // side is enough.
    if (!any || (KtGe::IsZero(w, kExact) && KtGe::IsZero(h, kExact)) || !std::isfinite(w) || !std::isfinite(h)) {
        if (factor)
            *factor = v.DrawingScale;
        return;
    }
    const KtDwgPrintValues& printer = drawing->PrintValues();
    const KtGeBox3d& sheetMargin = v.SheetMargin;
    const double left = sheetMargin.Min().x + printer.unprintable[kSideLeft];
    const double bottom = sheetMargin.Min().y + printer.unprintable[kSideBottom];
    const double right = sheetMargin.Max().x + printer.unprintable[kSideRight];
    const double top = sheetMargin.Max().y + printer.unprintable[kSideTop];
    const KtGePoint2d sheet = v.SheetSize;
    if (KtGe::IsZero(sheet.x, kExact) || KtGe::IsZero(sheet.y, kExact) || !std::isfinite(sheet.x) ||
        !std::isfinite(sheet.y)) {
        if (factor)
            *factor = v.DrawingScale;
        return;
    }
    const KtGeBox3d margins(left, bottom, 0, right, top, 0);
    KtGeScales scales;
    KtGePoint2d usable;
    KtGeScales::CalculateUsable(sheet, margins, usable);

    double f = 1;
    if (mode == kAutoScaleFit) {
        box.Enlarge(0.01);
        const double bw = box.Max().x - box.Min().x;
        const double bh = box.Max().y - box.Min().y;
        const bool noW = KtGe::IsZero(bw, kExact);
        const bool noH = KtGe::IsZero(bh, kExact);
        if (noW && noH)
            f = 1;
        else if (noW)
            f = usable.y / bh;
        else if (noH)
            f = usable.x / bw;
        else
            f = std::min(usable.x / bw, usable.y / bh);
    } else {
        // In the other modes KtGeScales picks the factor; f keeps its 1 unless AutoScale sets it.
        scales.Update();
        scales.AutoScale(mode, usable, box, f);
    }
    // The centring below divides by f, so a factor of zero or less must not get past here.
    if (!std::isfinite(f) || f <= 0) {
        if (factor)
            *factor = v.DrawingScale;
        return;
    }
    if (page) {
        double paper = 0;
        double world = 0;
        CAD_ScaleSplit(*drawing, f, &paper, &world);
        CAD_DlgFmtNumber(page, kPageField, kTypeLength, 0, paper);
        CAD_DlgFmtNumber(page, kWorldField, kTypeLength, 0, world);
    }
    // Measured again because the fit mode has enlarged the box since w and h were taken.
    const double ew = box.Max().x - box.Min().x;
    const double eh = box.Max().y - box.Min().y;
    // Paper lengths are divided by f to work in world units. For a sheet of 10, margins of 0.5, f
    // = 0.5 and a box from 2 to 10: (9 / 0.5 - 8) / 2 = 5, less 2 - 0.5 / 0.5 = 1, gives 4. The
    // box then starts at world 6, or 3 on paper, and ends at 7, with 3 left on both sides.
    const KtGePoint2d centre(((sheet.x - left - right) / f - ew) / 2 - (box.Min().x - left / f),
        ((sheet.y - bottom - top) / f - eh) / 2 - (box.Min().y - bottom / f));
    if (origin)
        *origin = centre;
    if (page) {
        CAD_DlgFmtNumber(page, kOriginX, kTypeLength, 0, centre.x);
        CAD_DlgFmtNumber(page, kOriginY, kTypeLength, 0, centre.y);
        if (PfWindow* combo = PfGetUi().GetDlgItem(page, kOriginCombo))
            PfGetUi().SetListIndex(combo, kOriginCustom);
    }
    if (factor)
        *factor = f;
}

// The result is in inches: one inch, or one millimetre when the measurement setting is 0.
double CAD_ScalePaperUnit()
{
    return KtIni::GetIndex(kMeasurementSystem) != 0 ? 1.0 : kMillimetre;
}

// Fills and returns the caller's record; a null or unknown name leaves it at its defaults. Custom
// scales are searched first, so one hides a standard scale of the same name.
KtScaleRecord* Scale_FromName(KtScaleRecord* result, KtApp* /*app*/, const char* name)
{
    if (!result)
        return nullptr;
    *result = KtScaleRecord();
    if (!name)
        return result;
    for (const KtCustomScales::Entry& c : KtCustomScales::List()) {
        if (c.name == name) {
            // A custom scale without a stored factor counts as 1.
            result->factor = c.factor.value_or(1.0);
            result->kind = KtGeScales::kTypeCustom;
            result->data = 0;
            return result;
        }
    }
    KtTbl* table = scaleTable(nullptr);
    StandardRow row;
    for (int j = 1; standardRow(table, j, row); ++j) {
        if (CAD_StrCompare(name, kStrCmpEq, row.name.c_str())) {
            result->factor = row.factor;
            result->kind = row.type;
            result->data = row.last;
            return result;
        }
    }
    return result;
}

KtScaleRecord* CAD_ScaleNameToFields(KtScaleRecord* result, PfWindow* dialog, const char* name, int pageItem,
    int worldItem)
{
    if (!result)
        return nullptr;
    const double unit = KtIni::GetIndex(kMeasurementSystem) != 0 ? 1.0 : 1.0 / 25.4;
    // Both fields start at one unit, so an unknown name or an unusable factor shows as 1 to 1.
    CAD_DlgFmtNumber(dialog, pageItem, kTypeLength, 0, unit);
    CAD_DlgFmtNumber(dialog, worldItem, kTypeLength, 0, unit);
    Scale_FromName(result, nullptr, name);
    if (result->kind != -1 && std::isfinite(result->factor) && result->factor > 0)
        CAD_DlgFmtNumber(dialog, worldItem, kTypeLength, 0, unit / result->factor);
    return result;
}
