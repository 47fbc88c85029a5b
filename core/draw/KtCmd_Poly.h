#pragma once
// The base of every interactive command that ends in a polyline or polygon
// entity, and its vertex-by-vertex variant with a segment following the
// pointer. The rubber-band polyline's points and vertex data are the
// application's shared work buffers (CAD_AppGetBufPtr), never allocated per
// command or per point: the shape commands use buffers 2 and 4, the
// vertex-by-vertex commands 3 and 5.
#include <cstdint>
#include <string>

#include "core/commands/KtCmd.h"

class KtDwgAddDrawing;
class KtProperty;

// The application's work buffers the polylines use.
inline constexpr int kPolyBufShapePoints = 2;
inline constexpr int kPolyBufInputPoints = 3;
inline constexpr int kPolyBufShapeVertices = 4;
inline constexpr int kPolyBufInputVertices = 5;

// Poly options, set by a command's Init before the base Init runs.
inline constexpr uint32_t kPolyOptBulge = 0x1;       // each new vertex takes SegmentBulge
inline constexpr uint32_t kPolyOptWidthsQuiet = 0x10; // typed widths do not set vertex data
inline constexpr uint32_t kPolyOptStartWidth = 0x20; // GetPolyProps spreads SegmentStartWidth
inline constexpr uint32_t kPolyOptFreeShape = 0x41;  // free polygon, cloud, single polyline

// Poly flags these commands set beside KtGePoly's own.
inline constexpr uint32_t kPolyFlagShape = 0x400;

// Event flags of a polyline's finish: a finish made by the command itself
// (Escape, a change of command), and the mark that the command has ended.
inline constexpr uint32_t kEvtPolyFinish = 0x800;
inline constexpr uint32_t kEvtPolyEnded = 0x2000;

// Rubber-band flag of a closed figure.
inline constexpr uint32_t kRbClosed = 0x80;

// The work buffers' room: the vertices a polyline of the buffers n (points)
// and m (vertex data) can hold besides the vertex following the pointer.
unsigned KtPolyBufferVertices(int pointsBuffer, int verticesBuffer);

// The press of a shape command becomes its first point once the pointer
// has gone this many pixels from it, whatever the drag radius setting.
inline constexpr long kPolyStartDragPixels = 5;
// Whether event lies kPolyStartDragPixels or more from the press (x, y).
bool KtPolyStartDragReached(const KtEvent& event, int pressX, int pressY);

// The shape commands' modifier keys: held when the event says so or the
// command host reports the key down.
bool KtPolyShiftHeld(const KtEvent* event);
bool KtPolyCtrlHeld(const KtEvent* event);

// The turn keys of the fixed segment and the marker: + and - on the keypad
// turn by step one way and the other, F5 by step (Shift: back); with Ctrl,
// + and - are taken and turn nothing. Whether the key is one of them; turn
// is the signed step, 0 when nothing turns.
bool KtPolyTurnKey(const KtEvent* event, double step, double& turn);

// What follows a shape command's add through add: with an entity added the
// drawing is marked changed and the entity joins the automatic selection;
// either way the entity host remembers entity (null: none) as the last added.
void KtPolyEntityAdded(KtDwg& dwg, KtDwgAddDrawing& add, KtDbEntity* entity);

// Restarts command for its next shape once one is added: the command
// base's Restart, and a new Start where the command's style leaves the
// entered points (Restart starts only some commands again).
void KtRestartShape(KtCmd& command);

class KtCmd_Poly : public KtCmd {
public:
    KtCmd_Poly();

    void Start() override;
    KtDbEntity* AddEntity(KtEvent* event, unsigned flags) override;
    void SetMaxSave(unsigned count) override { m_maxPoints = count; }
    unsigned GetMaxSave() override { return m_maxPoints; }
    void LBDown(KtEvent* event) override;
    void LBDrag(KtEvent* event) override;

    // The properties the new entity takes: null for the drawing's current
    // ones (the base), else record filled.
    virtual KtProperty* GetPolyProps(KtEvent* event, KtProperty* record);
    // Message 8656 "%lu vertices" (empty for 0) on the edit bar's message
    // control, and whether Delete may remove the last vertex.
    virtual void ShowVertexCount(unsigned count);

    uint32_t GetPolyOptions() const { return m_polyOptions; }
    void SetPolyOptions(uint32_t options) { m_polyOptions = options; }
    const KtGePoly& GetPoly() const { return m_rubber.poly; }
    // The text ShowVertexCount showed last.
    const std::string& VertexCountText() const { return m_vertexText; }

protected:
    // Points the rubber-band polyline at two work buffers, empty.
    void UsePolyBuffers(int pointsBuffer, int verticesBuffer);
    // With join set, AddEntity puts its polyline into the undo step open
    // now (the parts of one gesture), else into a step of its own.
    void SetJoinUndoStep(bool join) { m_joinUndoStep = join; }

    unsigned m_maxPoints = 0;
    uint32_t m_polyOptions = 0;
    std::string m_vertexText;
    bool m_joinUndoStep = false;
};

class KtCmd_RubberbandPoly : public KtCmd_Poly {
public:
    void Start() override;
    void End(unsigned flags, long argument) override;
    int KeyUp(KtEvent* event) override;
    void Move(KtEvent* event) override;
    void LBDown(KtEvent* event) override { KtCmd::LBDown(event); }
    void LBDrag(KtEvent* event) override { KtCmd::LBDrag(event); }
    void LBUp(KtEvent* event) override;
    void RBUp(KtEvent* event) override;

protected:
    // The widths and bulge the drawing gives vertex index now.
    void TakeSegmentStyle(unsigned index);
    // Appends point as a vertex; false when the buffers are full.
    bool AppendVertex(const KtGePoint3d& point);
    // Drops the last vertex.
    void DropVertex();
};
