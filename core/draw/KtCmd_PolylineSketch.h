#pragma once
// The freehand polyline (227): the pointer's path is recorded while the
// left button is held, a vertex every SketchUnit pixels of travel, and on
// release a smooth polyline fitted through it is added. A drag that
// reaches MaxVertices adds what it has drawn and goes on from its last
// point; everything one drag adds is one undo step. The right button adds
// the raw path instead.
#include "core/draw/KtCmd_Poly.h"

class KtCmd_PolylineSketch : public KtCmd_Poly {
public:
    int Init(unsigned wParam, long lParam) override;
    void Start() override;
    void LBDown(KtEvent* event) override;
    void LBDrag(KtEvent* event) override;
    void LBUp(KtEvent* event) override;
    void RBUp(KtEvent* event) override;
    KtProperty* GetPolyProps(KtEvent* event, KtProperty* record) override;

private:
    // The fitted trace added as polylines of at most the maximum each,
    // every part in the drag's one undo step; the trace then starts again.
    void AddFitted(KtEvent* event);
    // Opens the drag's one undo step unless it is open.
    void OpenDragStep();
    // The buffer's polyline added, in the drag's undo step.
    bool AddPart(KtEvent* event);
    // Restart, and ready for the next press whatever the command's style.
    void RestartStroke();

    // The drag's undo step is open: every further part joins it.
    bool m_dragStep = false;
};
