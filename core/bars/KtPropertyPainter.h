#pragma once
// The property dropper (310), which makes a property of the selected entity
// current, and the property painter (118), which takes one entity's
// properties and paints them onto others: picked one by one, or caught in a
// dragged box (from right to left every entity the box meets, from left to
// right only those wholly inside). The source is never painted onto itself.
//
// The painter's source is held by its drawing and UID, never by its
// address: it is looked up again at every use, so that a source deleted or
// undone meanwhile sends the painter back to choosing a source instead of
// reading freed memory.
#include <cstdint>

#include "core/commands/KtCmd.h"
#include "core/entities/KtDbEntityAids.h"
#include "geometry/primitives/KtGePoint.h"
#include "resources/kt2/Kt2CommandIds.h"
#include "resources/lexifile/LexifileStringIds.h"

class KtDbDrawing;
class KtDbEntity;
class KtDwg;
class KtGeBox2d;

// The prompts of the painter are the string table's kIdsSelectSourceEntity
// (50143) and kIdsSelectTargetEntityDragToSelectRegion (50144).
// The cursors of the dropper and the painter (choosing the source, painting,
// dragging a box).
inline constexpr int kCursorDropper = 32;
inline constexpr int kCursorPainterSource = 36;
inline constexpr int kCursorPainterTarget = 37;
inline constexpr int kCursorPainterDrag = 2;
// The dropper's buttons: take the layer, the pen colour, the line style, the
// pen width, the fill.
// (311 is the command table's kCmdTakeLayer.)
inline constexpr int kCmdTakePenColor = 312;
inline constexpr int kCmdTakeLineStyle = 313;
inline constexpr int kCmdTakePenWidth = 314;
inline constexpr int kCmdTakeFill = 315;
// The region modes of a painter's box: inside, plus crossing for a box
// dragged from right to left, plus wholly-inside otherwise.
inline constexpr int kPainterRegionInside = 0x1;
inline constexpr int kPainterRegionCrossing = 0x20;
inline constexpr int kPainterRegionWhollyInside = 0x10;

// A painter's source: the entity's drawing and UID, and the properties it
// gave when it was picked (the record's source pointer is left null).
struct KtPainterSource {
    KtDbDrawing* drawing = nullptr; // compared, never followed
    std::uint32_t uid = 0;
    KtMatchProperty record;
    bool held = false;

    // The source entity in drawing (searched through groups), or null when
    // it is no longer there or drawing is not the source's.
    KtDbEntity* Resolve(KtDwg* drawing) const;
    // Takes entity as the source: its drawing, UID, MPF and properties.
    void Take(KtDbEntity& entity, KtDbDrawing* drawing);
    void Clear() { *this = KtPainterSource(); }
};

// The application's painter source: the last one any painter picked.
KtPainterSource& KtPainterSourceRecord();

// The region mode of a box from first to second corner.
int KtPainterRegionMode(const KtGePoint3d& first, const KtGePoint3d& second);

// Paints entity with record's properties (nothing for the record's source):
// erased from the views, given the properties, drawn again, the document
// marked modified. False when nothing was painted.
bool CAD_PaintEntity(KtDbEntity* entity, KtMatchProperty& record);

// Paints record onto every entity of drawing that the box from first to
// second accepts by KtPainterRegionMode, in one undo step of the painter,
// skipping source. Answers the number painted; a box that is not finite
// paints nothing.
int KtPainterPaintBox(KtDwg* drawing, const KtGePoint3d& first, const KtGePoint3d& second, KtMatchProperty& record,
                      KtDbEntity* source);

// Paints the application's painter source onto the entities of selection set
// 0 of drawing in one undo step of the painter, skipping the source itself.
// Answers the number painted: 0 without a drawing, without a source, or when
// the source is gone (the record is then cleared).
int KtPropertyPainterPaintSelection(KtDwg* drawing);

// ---- The dropper -----------------------------------------------------------------------

class KtCmd_Dropper : public KtCmd {
public:
    KtCmd_Dropper();
    // The edit bar's buttons for the selection; cursor 32.
    int Init(unsigned wParam, long lParam) override;
    // A button's property is taken from the selection by the property bar's
    // control of it.
    void Command(int id, unsigned wParam, long lParam) override;
    // Whether the dropper offers the fill (the first selected entity is a
    // closed polyline).
    static bool OffersFill(KtDwg* drawing);
};

// ---- The painter -----------------------------------------------------------------------

class KtCmd_PropertyPainter : public KtCmd {
public:
    KtCmd_PropertyPainter();
    void Start() override;
    // While a source is held: back to choosing one; otherwise the end.
    void End(unsigned wParam, long lParam) override;
    void LBDown(KtEvent* event) override;
    void LBDrag(KtEvent* event) override;
    void LBUp(KtEvent* event) override;

    // ---- The steps of a click, as LBUp takes them ----
    // entity becomes the source (a group's hit member is passed in, not the
    // group); the edit bar shows its switches.
    void ChooseSource(KtDbEntity* entity);
    // Paints entity; a source gone meanwhile sends the painter back to
    // choosing one. False when nothing was painted.
    bool PaintTarget(KtDbEntity* entity);
    // Paints the box from first to second; answers the number painted, -1
    // when the source was gone.
    int PaintBox(const KtGePoint3d& first, const KtGePoint3d& second);

    bool HoldsSource() const { return m_source.held; }
    const KtPainterSource& Source() const { return m_source; }
    unsigned Prompt() const { return m_prompt; }

private:
    // The source in the command's drawing; null (and the painter back to
    // choosing a source) when it is gone.
    KtDbEntity* LiveSource();

    KtPainterSource m_source;
    KtGePoint3d m_first, m_second;
    bool m_dragged = false;
};
