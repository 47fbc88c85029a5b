#pragma once
// Drawing scales: a scale is a paper length divided by the world length it
// shows (1/4 inch of paper for one foot is 0.25 / 12 = 1/48). Splitting a
// scale into a paper and a world length, naming it, finding its place in the
// combined list (the user's custom scales first, numbered 1 to N, then the
// standard rows of the scale table as N + row), the user's custom scales,
// changing a drawing's scale with the scale-dependent data, the automatic
// fit and the look-up of a scale by its name.
#include <cstdint>
#include <string>

#include "geometry/primitives/KtGePoint.h"

class KtApp;
class KtDwg;
class KtTblDrawing;
class PfWindow;

// The answer of a look-up by name: the factor, the scale kind (1 custom, the
// row's scale type for a standard scale, -1 when the name was not found) and
// the row data's last word.
struct KtScaleRecord {
    double factor = 1.0;
    int32_t kind = -1;
    int32_t data = 0;
};

// The list a custom scale is added to: the names it shows, in order.
class KtScaleListBox {
public:
    virtual ~KtScaleListBox() = default;
    virtual int FindExact(const std::string& name) const = 0; // -1 when absent
    virtual int Count() const = 0;
    virtual void Insert(int position, const std::string& name) = 0;
    virtual void Select(int position) = 0;
};

// CAD_AutoScaleDrawing modes: fit exactly, or choose a standard scale of the
// scale type (0 any).
inline constexpr int kAutoScaleFit = -1;
inline constexpr int kAutoScaleStandard = 0;

// Paper and world lengths of a factor in the drawing's length unit u: below
// 1 paper = u and world = u / factor (a factor at or below 1e-12 counts as
// 1), else world = u and paper = factor x u. 1, or 0 for a factor that is no
// finite number (paper = world = u).
int CAD_ScaleSplit(const KtTblDrawing& drawing, double factor, double* paper, double* world);
// The length in inches of one unit of the drawing's length unit.
double CAD_ScaleUnitLength(const KtTblDrawing& drawing);
// The name of a standard row with that factor, "1 = 1" for a zero factor,
// else "paper = world" as lengths in the drawing's units. The drawing: the
// active one when none is named.
std::string Scale_ToName(double factor);
std::string Scale_ToName(const KtTblDrawing& drawing, double factor);
// The combined index of the first custom scale, then standard row, whose
// factor equals factor within 1e-12; 0 when none does.
int CAD_FindCustomScale(double factor);
// Adds a custom scale (a new key with "Name" and "Factor") and selects it in
// the list, inserting it after the custom scales the list shows when it is
// not there yet. 1, or 0 when the list of custom scales is full.
int CAD_AddCustomScale(KtScaleListBox* list, const char* name, double factor);
// The number of custom scales the scale table lists grows by delta; the
// bars show it.
void CAD_AdjustCustomScaleCount(int delta);
// Changes the drawing's scale to s. With apply the scale-dependent drawing
// variables follow, and (unless variablesOnly) the markers' sizes and the
// texts' heights in one undo step "Change Scale" that also holds the old
// scale and variables. 0 when s equals the scale within 1e-12 (nothing is
// touched), else 1.
extern "C" int CAD_CmdScaleData(KtDwg* drawing, double s, int apply, int variablesOnly);
// The automatic fit (mode kAutoScaleFit) or standard scale (other modes: a
// scale type) of the drawing's extent on its sheet: the factor and the
// origin that centres the extent; shown in the Scales page's fields when a
// page is given. The drawing's scale is not changed.
void CAD_AutoScaleDrawing(KtDwg* drawing, PfWindow* page, KtGePoint2d* origin, double* factor, int mode);
// The scale of a name: the custom scales first (case counts), then the
// standard rows (case ignored); (1.0, -1) when none has it.
extern "C" KtScaleRecord* Scale_FromName(KtScaleRecord* result, KtApp* app, const char* name);
// The same, showing one unit of paper (an inch, or a millimetre in metric
// programs) and its world length in the two fields.
KtScaleRecord* CAD_ScaleNameToFields(KtScaleRecord* result, PfWindow* dialog, const char* name, int pageItem,
    int worldItem);
// One unit of paper in inches: an inch in US programs, a millimetre else.
double CAD_ScalePaperUnit();
