#pragma once
// What the entities' common drawing, picking, snapping, grip and bar code
// asks of the layers above them: the drawing context and its view, the snap
// record with its finders, grips and the event that moves them, the
// match-properties record, the control set of a bar, and the application's
// answers (active drawing, views, 3D mode, field values, macro filter).
//
// The drawing context, views, bars, snap finders and the application live in
// higher layers. Each of them implements the class or interface here (or
// installs one) once it exists; until then every call answers the do-nothing
// value written beside it, so an entity draws nothing, snaps nowhere and
// fills no bar rather than failing.
#include <cstdint>
#include <string>
#include <vector>

#include "base/hv/HvArray.h"
#include "core/render/KtDC.h"
#include "core/entities/KtControlBarFace.h"
#include "core/entities/KtDbFields.h"
#include "core/entities/KtEvent.h"
#include "core/entities/KtGrip.h"
#include "core/entities/KtProperty.h"
#include "core/entities/KtSnap.h"
#include "geometry/ge/AcGeCircArc.h"
#include "geometry/ge/AcGePlane.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGeMatrix.h"
#include "geometry/primitives/KtGePoint.h"
#include "platform/PfArray.h"
#include "platform/PfGdiTypes.h"

class AcGeCircArc3d;
class KtDbDrawing;
class KtDbEntity;
class KtGeBox2d;
class KtGeCircArc2d;
class KtGeEllipArc3d;
class KtGeExtent;
class KtGeFont;
class KtGeHedron;
class KtGeMaterial;
class KtGePoly;
class KtDocumentView;
class KtView;

// ---- Drawing context -----------------------------------------------------------

// Render flag bits that the common drawing code reads or passes on.
inline constexpr unsigned kRenderHighlighted = 0x4;
inline constexpr unsigned kRenderInsideView = 0x8;  // wholly inside: no clipping needed
inline constexpr unsigned kRenderAllLayers = 0x20;
inline constexpr unsigned kRenderErase = 0x40;
inline constexpr unsigned kRenderRubberband = 0x80; // XOR rubber band
inline constexpr unsigned kRenderPanes = 0x100;     // drawing at once into the panes
inline constexpr unsigned kRenderIgnoreLayers = 0x800;

// Results of KtDC::IsClippedWC.
inline constexpr int kClipInside = 0;
inline constexpr int kClipPartly = 1;
inline constexpr int kClipOutside = 2;

// One view window of a drawing's document as the drawing aids see it: its
// view, whether it shows a view record and can be drawn into now, and its
// drawing context.
class KtDocumentView {
public:
    // View record flag: the view is not drawn into at once.
    static constexpr std::uint32_t kViewRecordHidden = 0x100;
    // Window state flag: the window can be drawn into.
    static constexpr std::uint32_t kWindowDrawable = 0x1000;

    virtual ~KtDocumentView() = default;

    // The world size of one device pixel.
    virtual double onePixel() const { return 0.0; }
    virtual KtDbDrawing* GetDrawing() const { return nullptr; }
    // The view's drawing context; null while it has none.
    virtual KtDC* DrawingContext() { return nullptr; }
    virtual bool HasViewRecord() const { return false; }
    virtual std::uint32_t ViewRecordFlags() const { return 0; }
    virtual std::uint32_t WindowState() const { return 0; }
};

// ---- Snapping --------------------------------------------------------------------

// The per-kind snap routines of the command framework. The caller flags are
// the snap engine's (quiet, hover, lock inside the nearest snap), handed on
// unchanged.
class KtSnapFinders {
public:
    virtual ~KtSnapFinders() = default;
    // One kind's finder (endpoint, jump, midpoint, perpendicular, centre,
    // tangent, quadrant): device starts at the cursor and receives the point
    // found, world its world point; false when the entity has none.
    virtual bool Find(int /*kind*/, KtView* /*view*/, PfPoint& /*device*/, KtGePoint3d& /*world*/,
                      KtDbEntity* /*entity*/, unsigned long /*flags*/)
    {
        return false;
    }
    // The nearest point on the entity, into a fresh record at the cursor
    // (device and snapped world point); the 3D form for a program in 3D.
    virtual bool SnapToEntity(KtView* /*view*/, KtSnap& /*snap*/, KtDbEntity* /*entity*/, unsigned long /*flags*/)
    {
        return false;
    }
    virtual bool SnapToEntity3D(KtView* /*view*/, KtSnap& /*snap*/, KtDbEntity* /*entity*/,
                                unsigned long /*flags*/)
    {
        return false;
    }
    // The face finder: KtSnap::kFace for a face point, another non-zero kind
    // for a centre point, 0 when it found nothing.
    virtual int FindFace(KtView* /*view*/, PfPoint& /*device*/, KtGePoint3d& /*world*/, KtDbEntity* /*entity*/,
                         unsigned long /*flags*/, std::uint32_t /*modes*/)
    {
        return 0;
    }
};

// Installs the finders (null: none) and returns the ones installed before.
KtSnapFinders* KtSetSnapFinders(KtSnapFinders* finders);
// The installed finders, else ones that find nothing.
KtSnapFinders& KtGetSnapFinders();

// ---- Match properties ------------------------------------------------------------

// The properties one entity passes to others, by group.
class KtMatchProperty {
public:
    // Groups (which-bits; also the bits of KtDbEntity::MPF).
    static constexpr std::uint32_t kLayer = 0x1;
    static constexpr std::uint32_t kColor = 0x2;
    static constexpr std::uint32_t kWidth = 0x4;
    static constexpr std::uint32_t kPolyWidth = 0x8;
    static constexpr std::uint32_t kStyle = 0x10;
    static constexpr std::uint32_t kPattern = 0x20;
    static constexpr std::uint32_t kFont = 0x40;
    static constexpr std::uint32_t kFlags = 0x80;
    static constexpr std::uint32_t kPen = kColor | kWidth | kStyle;
    // The pattern method whose scale and angle travel with it.
    static constexpr std::int32_t kPatternHatch = 2;

    std::uint32_t which = 0;
    KtDbEntity* source = nullptr; // where the values were read
    KtProperty property;          // the source's whole property record
    std::int32_t layer = 0;
    std::int32_t colour = 0;
    std::int32_t width = 0;
    std::int32_t style = 0;
    double styleScale = 1.0;
    double polyWidth = 0.0;
    std::int32_t patternMethod = 0;
    std::int32_t patternIndex = 0;
    double hatchScale = 15.0;
    KtGeAngle hatchAngle;
    std::int32_t flags = 0;
    KtGeFont textFont; // the font group of a text: face row, effects, height, width factor
};

// What match properties asks of a polyline entity beyond the base protocol
// (GetPOLY): the width it reports and storing its geometry back.
class KtDbPolyWidth {
public:
    // Polyline record flags: a constant width, and widths per vertex.
    static constexpr std::uint32_t kConstantWidth = 0x8 | 0x10;
    static constexpr std::uint32_t kVertexWidths = 0x20;

    virtual ~KtDbPolyWidth() = default;
    virtual double GetWidth() const = 0;
    // Stores the geometry (copied) as a recorded change.
    virtual void SetPOLY(const KtGePoly& poly) = 0;
};

// ---- The application ----------------------------------------------------------------

// The drawing variables of field values drawn on the drawing.
// Named as the drawing's variables.
struct KtDbaVariables {
    bool DBAutoFields = false;      // the drawing adds automatic fields
    double DBVisibleHeight = 0.0;   // text height
    double TextAspect = 1.0;        // text width factor
    std::int32_t DBVisibleFont = 0; // font row
    std::int32_t DBVisibleColor = 0; // colour row; negative: contrasting with the sheet
};

// The drawing's switches of what match properties may change, named as the
// drawing's variables.
struct KtMatchSwitches {
    bool ChangeLayer = false;
    bool ChangeColor = false;
    bool ChangeWidth = false;
    bool ChangeStyle = false;
    bool ChangePattern = false;
};

// Second application flag word: the application draws field values itself.
inline constexpr std::uint32_t kAppFlag2RenderDBA = 0x2000000;

class KtEntityAidsHost {
public:
    virtual ~KtEntityAidsHost() = default;

    virtual KtDbDrawing* ActiveDrawing() { return nullptr; }
    // The views of the document that holds the drawing.
    virtual std::vector<KtDocumentView*> DocumentViews(KtDbDrawing* /*drawing*/) { return {}; }
    // A progress window is up and the user asked to stop.
    virtual bool ProgressAborted() { return false; }
    virtual bool Is3D() { return false; }
    virtual std::uint32_t AppFlags2() { return 0; }
    // The application's own drawing of a symbol insert; false: the insert
    // draws its definition's entities.
    virtual bool RenderSymbol(KtDC* /*dc*/, KtDbDrawing* /*drawing*/, KtDbEntity* /*insert*/) { return false; }
    // The left or right mouse button is held down in the context's view, as
    // its window recorded from its own events.
    virtual bool ViewMouseButtonDown(KtDC* /*dc*/) { return false; }
    // The application's marker table: the name and the unit box of a marker
    // type's row (either output may be null); false while the type has no
    // row with a shape.
    virtual bool MarkerRow(std::int32_t /*type*/, std::string* /*name*/, KtGeBox2d* /*unitBox*/) { return false; }
    // The marker type of a row name; false when no row carries it.
    virtual bool ParseMarker(const std::string& /*name*/, std::int32_t& /*type*/) { return false; }
    // The application's own drawing of an entity's field values.
    virtual void RenderDBA(KtDC* /*dc*/, unsigned /*flags*/, KtDbEntity* /*entity*/) {}
    // The sheet colour (RGB, red in the low byte): until the views answer,
    // white, the window colour of the desktop.
    virtual std::uint32_t SheetColor() { return 0xFFFFFF; }
    virtual bool IsLayerMasked(KtDbDrawing* /*drawing*/, std::int32_t /*layer*/) { return false; }
    // The field answers the program installed (KtFieldAnswers.h), else none.
    virtual KtDbaVariables DbaVariables(KtDbDrawing* drawing);
    virtual KtMatchSwitches MatchSwitches(KtDbDrawing* /*drawing*/) { return {}; }
    // The row of a field name in the drawing's table of field display
    // names (0: the field is not shown); -1 when the name is no row.
    virtual std::int32_t ParseFieldRow(KtDbDrawing* /*drawing*/, const std::string& /*name*/) { return -1; }
    // Completes an entity's field values with the drawing's automatic fields
    // (none without the field answers).
    virtual void CompleteEntityFields(KtDbDrawing* drawing, KtDbEntity* entity,
                                      std::vector<KtDbFieldExchangeItem>& items);
    // One field value as text (at most 255 bytes are drawn); its own text
    // without the field answers.
    virtual std::string FormatFieldValue(KtDbDrawing* drawing, const KtDbFieldExchangeItem& item,
                                         KtDbEntity* entity);
    virtual bool MacroRunning() { return false; }
    // The running macro's entity filter takes entities of that type code.
    virtual bool IsEntityBit(std::int32_t /*type*/) { return false; }
    // The drawing's selection slots hold an entity.
    virtual bool HasSelection(KtDbDrawing* /*drawing*/) { return false; }
};

// Installs the host (null: none) and returns the one installed before.
KtEntityAidsHost* KtSetEntityAidsHost(KtEntityAidsHost* host);
// The installed host, else one that gives the do-nothing answers.
KtEntityAidsHost& KtGetEntityAidsHost();
