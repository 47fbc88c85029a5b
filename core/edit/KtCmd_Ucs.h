#pragma once
// The user coordinate system's commands: the UCS edit bar (1603), the UCS
// from three points (1608) and the UCS of a picked entity or of the picked
// face of a solid (1609, 1611); the two functions that keep the bar's
// fields up to date; and the one road by which these and the bar's controls
// make a frame the drawing's UCS.
#include <optional>

#include "core/commands/KtCmd.h"
#include "geometry/primitives/KtGeMatrix.h"
#include "geometry/primitives/KtGePoint.h"

class KtDwg;

// Sets the number of a data control of the UCS bar when the edit bar shows
// the set of command 1603.
void UpdateUcsBarControl(int controlId, double value);
// Sets the bar's origin field to the origin of the active drawing's UCS
// with AbsoluteUCSChanges on, else to (0, 0, 0).
void UpdateUcsBarOrigin();

// The frame of three points: the first the origin, X towards the second, Z
// the normal of the plane turning from the second towards the third, Y
// completing a right-handed frame. None when a point is no number, the
// second equals the first or the third lies on their line.
std::optional<KtGeMatrix3d> KtUcsFromThreePoints(const KtGePoint3d& origin, const KtGePoint3d& onX,
    const KtGePoint3d& inPlane);

// Makes matrix the drawing's UCS through KtDwg::SetUCS. A matrix that is no
// frame is refused. In a 2D program the UCS stands on the grid (the views
// put it back there as they paint), so the grid's origin and angle take the
// frame's; a frame the grid cannot show (tilted out of the plan, mirrored,
// or turned on an isometric grid) is refused. A refusal sounds the warning
// and changes nothing; false then.
bool KtUcsApply(KtDwg& dwg, const KtGeMatrix3d& matrix);

// What follows every change of the UCS from the bar's commands: the rotation
// fields back to 0, the origin field refreshed and every view redrawn.
void KtUcsBarAfterChange();

// Command 1603: fills the edit bar with the UCS controls; no input of its own.
class KtCmd_UcsEdit : public KtCmd {
public:
    int Init(unsigned wParam, long lParam) override;
};

// Command 1608: origin, a point on X and a point in the XY plane.
class KtCmd_Ucs3Point : public KtCmd {
public:
    int Init(unsigned wParam, long lParam) override;
    void Start() override;
    void Move(KtEvent* event) override;
    void LBUp(KtEvent* event) override;
    int DrawRubberbandUser(KtDC* dc, std::uint32_t flags, void* data) override;

private:
    void Prompt();
};

// Commands 1609 and 1611: the UCS of the entity (or solid face) a click
// picks; the command waits for the next pick after each.
class KtCmd_UcsEntity : public KtCmd {
public:
    int Init(unsigned wParam, long lParam) override;
    void Start() override;
    void LBUp(KtEvent* event) override;
};
