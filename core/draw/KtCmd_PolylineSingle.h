#pragma once
// The single polyline (224): clicks add vertices, the right button or
// Escape adds the open polyline, and the next one begins. Also what the
// free polygon, the cloud and the freehand command share with it: the
// prompt while the pointer moves, the re-entry after a change of drawing
// kind and the width every vertex takes.
#include "core/draw/KtCmd_Poly.h"

class KtDC;
class KtDwg;
class KtProperty;

// The drawing's defaults into record; and when the polyline carries no
// vertex data yet and SegmentStartWidth is a width, every vertex takes it
// as start and end width. record, or null without one.
KtProperty* KtPolyStartWidthProps(KtDwg* dwg, KtGePoly& poly, KtProperty* record);

// The number of vertices a vertex-by-vertex polyline may have: MaxVertices,
// within what the application's buffers hold.
unsigned KtFreePolyMaximum();

class KtCmd_PolylineSingle : public KtCmd_RubberbandPoly {
public:
    int Init(unsigned wParam, long lParam) override;
    void Start() override;
    void Move(KtEvent* event) override;
    void Switch(KtEvent* event) override;
    int DrawRubberbandUser(KtDC* dc, uint32_t flags, void* data) override;
    KtProperty* GetPolyProps(KtEvent* event, KtProperty* record) override;

protected:
    // The input state again after a change of drawing kind: events, the
    // maximum, the prompt, the key flags, and the pointer's position as the
    // pointer point (false when it has none).
    bool SwitchInput(KtEvent* event, KtGePoint3d& pointer);
};
