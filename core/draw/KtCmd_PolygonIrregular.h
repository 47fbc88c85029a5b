#pragma once
// The free polygon (246): clicks add vertices of a closed polygon, the
// right button or Escape adds it, and the next one begins.
#include "core/draw/KtCmd_PolylineSingle.h"

// The poly flags of a free polygon: closed, a shape of these commands.
inline constexpr uint32_t kFreePolygonFlags = KtGePoly::kClosed | kPolyFlagShape;

class KtCmd_PolygonIrregular : public KtCmd_PolylineSingle {
public:
    int Init(unsigned wParam, long lParam) override;
    void Start() override;
    void Switch(KtEvent* event) override;
    KtProperty* GetPolyProps(KtEvent* event, KtProperty* record) override;
    // The single polyline's user rubber band is not the polygon's.
    int DrawRubberbandUser(KtDC* dc, uint32_t flags, void* data) override { return KtCmd::DrawRubberbandUser(dc, flags, data); }

protected:
    // Buffers 2 and 4 for the polyline, vertex data cleared, and with points
    // entered the pointer in the pointer-vertex slot.
    void SwitchToShapeBuffers(KtEvent* event);
};

// Whether a vertex of poly has a start width, end width or bulge.
bool KtPolyHasVertexStyle(const KtGePoly& poly);
