#pragma once
// The isometric projection of a drawing's current selection onto the top,
// left or right face of an isometric drawing: entities that convert for a
// transform are replaced by what they convert to, and every entity that
// allows it is transformed by the face's matrix about an origin. One undo
// step, under a progress window.
#include <memory>
#include <string>

class KtDwg;
class KtGeMatrix2d;
class KtGeMatrix3d;
class KtGePoint3d;

// The progress window the projection shows; the program's views install
// the one they show, so that it runs on the user-interface thread.
class KtTranProgress {
public:
    virtual ~KtTranProgress() = default;
    virtual void SetPercent(int percent) = 0;
};
using KtTranProgressMaker = std::unique_ptr<KtTranProgress> (*)(const std::string& title);
// Installs maker (null: no window is shown) and answers the one before.
KtTranProgressMaker KtSetTranProgressMaker(KtTranProgressMaker maker);

// The face's 2D matrix embedded in 3D about origin: z is kept, then the
// origin's z is added (T(o) * M * T(-o.x, -o.y, 0)).
KtGeMatrix3d CAD_TranIsometricMatrix(const KtGeMatrix2d& face, const KtGePoint3d& origin);
// Projects drawing's selection by face about origin in the undo step named
// commandId; the progress window's title is message 9918 for every face.
void CAD_TranIsometric(KtDwg* drawing, int commandId, const KtGeMatrix2d& face, const KtGePoint3d& origin);
