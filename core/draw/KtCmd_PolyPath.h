#pragma once
// The base of the commands that draw a path as a polyline whose shape the
// user picks while drawing: a single line, an open polyline, a closed
// polygon, a semicircle, a circle, or an open or closed spline or fitted
// curve. It remembers the shape in the drawing's poly-type variables (the
// nine-row table 29 for a closable command, the five-row table 122
// otherwise), draws the rubber band in that shape and turns the entered
// vertices into the path's points. The deriving command sets closable,
// closed and the path type before it calls Init.
#include <cstdint>

#include "core/draw/KtCmd_Poly.h"
#include "geometry/primitives/KtGePointArray.h"

class KtDC;
class KtProperty;

class KtCmd_PolyPath : public KtCmd_RubberbandPoly {
public:
    // The path shapes.
    enum ePathType : uint32_t {
        kPathPolyline = 0,
        kPathSpline = 1,
        kPathFitted = 2,
        kPathSemicircle = 4,
        kPathCircle = 5,
        kPathLine = 6,
    };
    // The shape controls' notice: Command(kCmdShapeChanged, kShapeNotice, row of table 29).
    static constexpr int kCmdShapeChanged = 90;
    static constexpr unsigned kShapeNotice = 29;
    // Points of a semicircle path: half a turn in steps of 6 degrees.
    static constexpr int kSemicirclePoints = 31;

    int Init(unsigned wParam, long lParam) override;
    void Start() override;
    int DrawRubberbandUser(KtDC* dc, uint32_t flags, void* data) override;
    void Move(KtEvent* event) override;
    void LBUp(KtEvent* event) override;
    void Command(int id, unsigned wParam, long lParam) override;
    void Switch(KtEvent* event) override;
    KtProperty* GetPolyProps(KtEvent* event, KtProperty* record) override;

    // The current shape into the drawing's poly-type variable.
    virtual void SetPolyType();
    // The flags and segment bulge of the polygon being drawn.
    virtual void SetPolyFlags();
    // The user rubber band with the shape's flags.
    virtual void SetRubberbandFlags();
    // The path's points (the entered vertices and the one following the
    // pointer) into array, emptied first; their number.
    virtual int PathPoints(KtGePoint3dArray& array);

    // The shape of a row of table 29 (0-8): path type and closed.
    static bool ShapeOfRow(int row, uint32_t& pathType, bool& closed);

    bool closable = false;
    bool closed = false;
    uint32_t pathType = kPathPolyline;

protected:
    // The rubber-band flags of the current shape.
    uint32_t RubberbandFlags() const;
};
