#pragma once
// The stretch command: what lies inside the drawing's marquee moves by the
// vector of two points, what lies outside stays, and what crosses it is
// reshaped by each entity's own stretch (a line moves the end inside). It
// works on the marquee the selection commands leave on the drawing; without
// one it first starts the irregular marquee. Each stretch is one undo step,
// and the marquee moves with a stretch in 2D so that the next one works on
// the stretched region.
#include <cstddef>

#include "core/edit/KtCmd_Transform.h"

class KtDwg;
class KtEvent;
class KtView;

class KtCmd_TransformStretch : public KtCmd_Transform {
public:
    // The base's Init (0 when it refuses); without a marquee the irregular
    // marquee command is posted to run first. 1.
    int Init(unsigned wParam, long lParam) override;
    // Both buttons, two points, the from-point prompt.
    void Start() override;
    // Back from the marquee command: on with a marquee, else the end.
    int Pop(unsigned wParam, long lParam) override;
    // The from point, then the to point and the stretch.
    void LBUp(KtEvent* event) override;

    // The stretch of drawing's marquee region by the two saved points, in
    // view (the region tests' view); copy adds stretched copies instead.
    // Answers the number of entities stretched (0 also without a marquee).
    static std::size_t StretchMarquee(KtDwg* drawing, KtView* view, const KtGePoint3d& from, const KtGePoint3d& to,
                                      bool copy);
};
