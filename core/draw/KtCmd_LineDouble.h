#pragma once
// The wall command (218): a chain of legs clicked along a reference line,
// each leg built as two parallel line entities (the faces) at the drawing's
// WallWidth, placed by WallOffsetMethod and WallOffsetDistance, and joined
// to the faces of the leg before at the corner. The faces of the last leg
// are kept by their UIDs and found again at every click: once an undo or a
// delete took one of them, the next leg starts a new wall.
#include <cstdint>

#include "core/draw/KtCmd_Line.h"
#include "core/util/KtStatus.h"

class KtDbLine;
class KtDwg;

// How a wall lies against its reference line (WallOffsetMethod).
inline constexpr int kWallMethodLeft = 0;
inline constexpr int kWallMethodCenter = 1;
inline constexpr int kWallMethodRight = 2;
inline constexpr int kWallMethodUser = 3;

// The two faces of the wall along reference, from the drawing's wall
// variables: face 1 at the centre offset plus half the width to the right
// of the line looking from its start to its end, face 2 at the centre
// offset minus half the width; each point keeps its Z. 1, or 0 when a face
// lies on the reference line. The faces are set in either case.
int CalcWallSides(const KtDwg* dwg, const AcGeLineSeg3d& reference, AcGeLineSeg3d& face1, AcGeLineSeg3d& face2);

class KtCmd_LineDouble : public KtCmd_Line {
public:
    KtCmd_LineDouble();
    void Restart() override;
    void Start() override;
    int DrawRubberbandUser(KtDC* dc, uint32_t flags, void* data) override;
    void Move(KtEvent* event) override;
    void LBUp(KtEvent* event) override;

    // Joins the faces of a new leg to those of the last one: both are cut
    // or extended to the corners, the last leg's entities changed in the
    // drawing. KT_STATUS_OK when the leg may be built; the status of
    // message 8812, nothing changed, for a U-turn (after the warning sound)
    // or a corner sharper than WallMinAngle (silently).
    virtual KtStatus JoinWall(KtView* view, AcGeLineSeg3d& face1, AcGeLineSeg3d& face2);

    bool IsNewChain() const { return m_newChain; }
    // The faces of the last leg as the next join sees them.
    const AcGeLineSeg3d& LastFace(int index) const { return m_face[index == 0 ? 0 : 1]; }

private:
    // The last leg's face entities found again; false (and the next leg a
    // new wall) once either is gone or is no line.
    bool FindFaces(KtDbLine*& face1, KtDbLine*& face2);

    bool m_newChain = true;
    std::uint32_t m_faceUid[2] = {0, 0};
    AcGeLineSeg3d m_face[2];
};
