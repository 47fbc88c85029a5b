#pragma once
// The channel trim: two parallel channel lines (taken as infinite lines)
// and a picked curve, which loses the part between them. The geometric cores
// only answer what remains; the entity operations replace the entity in the
// drawing by it.
//
// A core's answer: 0 nothing to do (the curve lies outside the channel or
// only touches it), 1 one piece remains (out1), 2 two pieces remain (out1
// from the curve's start to the gap, out2 from the gap to its end), 3 the
// whole curve lies inside the channel.
//
// The entity operations run inside the caller's undo step and are all or
// nothing: the pieces are added first and the source is deleted only when
// every piece is in the drawing; any failure leaves the drawing as it was.
// They answer non-zero when the drawing was changed. A successful call may
// have deleted the entity it was given (only a polyline can survive,
// changed in place).
class AcGeLineSeg3d;
class KtDbEntity;
class KtDwg;
class KtGeCircArc2d;
class KtGeEllipArc3d;
class KtGePoint3d;

// True when the point lies between the two lines or on either of them (the
// product of its sides, CAD_GeoSideOfLine, is zero or less).
bool CAD_GeoBetweenLines(const KtGePoint3d& p, const AcGeLineSeg3d& line1, const AcGeLineSeg3d& line2);

int CAD_GeoChannelSeg(const AcGeLineSeg3d& seg, const AcGeLineSeg3d& line1, const AcGeLineSeg3d& line2,
    AcGeLineSeg3d* out1, AcGeLineSeg3d* out2);
// Of the inside pieces the crossings cut, the one next to the pick point is
// removed.
int CAD_GeoChannelArc(const KtGeCircArc2d& arc, const AcGeLineSeg3d& line1, const AcGeLineSeg3d& line2,
    const KtGePoint3d& pick, KtGeCircArc2d* out1, KtGeCircArc2d* out2);
// Which ends of the arc lie strictly inside the channel: bit 1 the start,
// bit 2 the end. An end on a channel line is judged by the arc point 0.01
// radians further into the arc.
int CAD_GeoArcEndsInChannel(const KtGeCircArc2d& arc, const AcGeLineSeg3d& line1, const AcGeLineSeg3d& line2);
int CAD_GeoChannelEllipArc(const KtGeEllipArc3d& arc, const AcGeLineSeg3d& line1, const AcGeLineSeg3d& line2,
    const KtGePoint3d& pick, KtGeEllipArc3d* out1, KtGeEllipArc3d* out2);

// By the entity's type: line, arc, circle, polyline (open, regular,
// closed), ellipse; 0 for any other kind.
int CAD_TrimChannel(KtDwg* dwg, KtDbEntity* entity, const AcGeLineSeg3d* line1, const AcGeLineSeg3d* line2,
    const KtGePoint3d* pick);
int CAD_TrimChannelLine(KtDwg* dwg, KtDbEntity* entity, const AcGeLineSeg3d* line1, const AcGeLineSeg3d* line2);
int CAD_TrimChannelArc(KtDwg* dwg, KtDbEntity* entity, const AcGeLineSeg3d* line1, const AcGeLineSeg3d* line2,
    const KtGePoint3d* pick);
// A circle crossed by the channel becomes one arc: the picked side of the
// channel is cut out. A circle the channel holds whole is deleted.
int CAD_TrimChannelCircle(KtDwg* dwg, KtDbEntity* entity, const AcGeLineSeg3d* line1, const AcGeLineSeg3d* line2,
    const KtGePoint3d* pick);
int CAD_TrimChannelEllipse(KtDwg* dwg, KtDbEntity* entity, const AcGeLineSeg3d* line1, const AcGeLineSeg3d* line2,
    const KtGePoint3d* pick);
// Only the segment nearest the pick is trimmed. A closed polyline becomes
// one open polyline running from one side of the cut round to the other; an
// open one cut in a middle segment becomes two polylines with the same
// property, the widths at the cut interpolated along the segment. A closed
// polyline with holes, and one without room for the two vertices a cut may
// add (CAD_TrimChannelPolyRoom), are left alone.
int CAD_TrimChannelPoly(KtDwg* dwg, KtDbEntity* entity, const AcGeLineSeg3d* line1, const AcGeLineSeg3d* line2,
    const KtGePoint3d* pick);
// The vertices a channel cut may add to a polyline (the closed one opened at
// the cut repeats a vertex, the cut adds another).
inline constexpr int kChannelPolyRoom = 2;
// True when a polyline of count vertices has room for a channel cut under
// the MaxVertices setting.
bool CAD_TrimChannelPolyRoom(long long count);
