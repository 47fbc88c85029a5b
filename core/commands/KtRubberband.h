#pragma once
// What a command's rubber band draws: the geometry record the command fills
// as the mouse moves, the labels that give a segment's length and angle or a
// rectangle's size, and the walk over the views a figure is drawn into.
//
// Figures are drawn in XOR through each view's drawing context with draw
// flag 0x80, so drawing the same figure twice takes it away again.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "geometry/ge/AcGeCircArc.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGeEllipArc.h"
#include "geometry/primitives/KtGePoint.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/records/KtGeDimension.h"
#include "geometry/records/KtGeFont.h"
#include "geometry/records/KtGeInsert.h"

class KtDbEntity;
class KtDwg;
class KtGeHedron;
class KtView;

// Rubber-band kinds (the value given to SetRubberband).
inline constexpr int kRbLine = 0;
inline constexpr int kRbConstruction = 1;
inline constexpr int kRbPoly = 2;
inline constexpr int kRbMarker = 3;
inline constexpr int kRbArc = 4;
inline constexpr int kRbCircle = 5;
inline constexpr int kRbLinearDim = 6;
inline constexpr int kRbAngularDim = 7;
inline constexpr int kRbBox = 8;
inline constexpr int kRbCorners = 9;
inline constexpr int kRbEntityBox = 10;
inline constexpr int kRbDiametralDim = 11;
inline constexpr int kRbOrdinateDim = 12;
inline constexpr int kRbSymbol = 13;
inline constexpr int kRbSelection = 14;
inline constexpr int kRbUser = 15;
inline constexpr int kRbHedron = 16;
inline constexpr int kRbNothing = 17;
inline constexpr int kRbGripCube = 18;
inline constexpr int kRbArc3d = 19;
inline constexpr int kRbCircle3d = 20;

// Draw flags (ORed with the flags of SetRubberband).
inline constexpr uint32_t kRbRadiusLines = 0x1;
inline constexpr uint32_t kRbHorizontal = 0x10;
inline constexpr uint32_t kRbVertical = 0x20;
inline constexpr uint32_t kRbMovingPoint = 0x800;
inline constexpr uint32_t kRbLastSegment = 0x1000;
inline constexpr uint32_t kRbSizeLabel = 0x4000;
inline constexpr uint32_t kRbOnlyThisView = 0x100000;
inline constexpr uint32_t kRbDotted = 0x200000;
inline constexpr uint32_t kRbThroughMatrix = 0x400000;
inline constexpr uint32_t kRbDeviceRect = 0x1000000;
inline constexpr uint32_t kRbErase = 0x20000000;
inline constexpr uint32_t kRbNoLabels = 0x40000000;

// Label alignment: bits 0x6 horizontal, bits 0x18 vertical.
inline constexpr unsigned kLabelLeft = 0x0;
inline constexpr unsigned kLabelRight = 0x2;
inline constexpr unsigned kLabelCentre = 0x6;
inline constexpr unsigned kLabelTop = 0x0;
inline constexpr unsigned kLabelBaseline = 0x8;
inline constexpr unsigned kLabelBottom = 0x18;

// One label of the rubber band. The font's height is in device pixels.
struct KtDragLabel {
    char text[256] = {};
    KtGePoint3d point;
    int enabled = 0;
    KtGeFont font = KtGeFont().SetHeight(12.0).SetWidth(12.0);
    unsigned align = kLabelCentre | kLabelBaseline;
};

// The geometry the rubber band draws; each kind reads its own fields.
struct KtRubberbandGeometry {
    AcGeLineSeg3d line;          // 0
    KtGePoint3d pointA, pointB;  // 1
    KtGeMarker marker;           // 3
    int markerType = 0;
    KtGePoly poly;               // 2; its buffer is the polyline input buffer
    KtGeCircArc2d arc;           // 4, 5
    AcGeCircArc3d arc3d;         // 19
    KtGeCircArc2d arc2;          // free for commands
    AcGeCircArc3d circle3d;      // 20
    KtGeEllipArc3d ellipse;      // free for commands
    KtGeDMA angular;             // 7
    KtGeDML linear;              // 6
    KtGeDMD diametral;           // 11
    KtGeDMO ordinate;            // 12
    KtGeBox3d box;               // 8
    KtGePoint3d corners[4];      // 9
    KtDbEntity* entity = nullptr; // 10 an entity, 13 a symbol definition
    KtGeInsert insert;           // free for commands
    KtGeHedron* hedron = nullptr; // 16
};

// The views a figure is drawn into, walked once. Every walk keeps its own
// place, so one may run inside another.
class KtDrawViewIteration {
public:
    KtDrawViewIteration() = default;
    explicit KtDrawViewIteration(std::vector<KtView*> views) : m_views(std::move(views)) {}
    // The next view, null when done.
    KtView* Next() { return m_next < m_views.size() ? m_views[m_next++] : nullptr; }

private:
    std::vector<KtView*> m_views;
    std::size_t m_next = 0;
};

// The views to draw into: only view with flags 0x100000, else every view of
// the document view belongs to.
KtDrawViewIteration CAD_FirstDrawView(KtView* view, unsigned long flags);
// Every view of the drawing's document.
KtDrawViewIteration CAD_FirstDwgDrawView(KtDwg* drawing, unsigned long flags);
// The next view of the walk, null when done.
KtView* CAD_NextDrawView(KtDrawViewIteration& iteration);

// The unit normal of the plane in which the polyline's arc segments bulge
// while it is drawn in view: for a single segment the plane through it that
// holds the UCS normal of view's drawing, for a planar polyline its own
// plane, else the UCS normal; always turned to the UCS normal's side.
AcGeVector3d CAD_GeoBulgeNormal(KtView* view, const KtGePoly& poly);
