// KtDwg::RenderDrawing: every entity of the drawing drawn into a prepared
// context in one pass, honouring hidden, not-printed and background layers,
// stoppable with Escape, with the 3D glyphs the flags ask for.
#include "core/document/KtDwg.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/document/KtEntPtrArray.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbList.h"
#include "core/render/CAD_Background.h"
#include "core/render/KtDC.h"
#include "core/render/KtLight.h"
#include "core/render/KtView.h"
#include "core/tables/KtTblEntList.h"
#include "core/tables/KtTblLayer.h"
#include "core/tables/KtTblPalette.h"
#include "core/tables/KtTblPen.h"
#include "geometry/ge/AcGeCircArc.h"
#include "platform/PfUi.h"

namespace {

constexpr unsigned kRenderPreDrawArg = 0x1;
constexpr unsigned kRenderErase = 0x2;
constexpr unsigned kRenderBackground = 0x4;
constexpr unsigned kRenderTriad = 0x8;
constexpr unsigned kRenderLights = 0x20;
constexpr unsigned kRenderCamera = 0x40;
constexpr uint32_t kRnfSetAside = 0x200;
constexpr uint32_t kLightNoGlyph = 0x1;
constexpr int kBackLayerColorDefault = 15;
constexpr int kBackLayerColorNone = -1;
constexpr int kBackLayerColorMax = 15;
constexpr double kGroundHalf = 10000;
constexpr double kStarAxis = 20;
// Half-lengths along each coordinate, so a diagonal arm reaches 10 times the square root of 3,
// about 17.3, just short of the axis arm's 20.
constexpr double kStarDiagonal = 10;
constexpr double kCubeHalf = 5;
constexpr COLORREF kXAxisColorDefault = 255;
constexpr COLORREF kZAxisColorDefault = 16711680;
// The key map is read at most this often: a read asks the display server,
// which for a large drawing would cost more than the drawing itself. An
// animated bar has a new frame no more often either.
constexpr auto kEscapePoll = std::chrono::milliseconds(50);

// Draws entities one at a time and carries what must last between them: the layer last set up,
// whether it is skipped, the stop state and the entities kept for the end. One object serves one
// RenderDrawing call, since a stop is never reset.
class RenderPass {
public:
    RenderPass(KtDwg& dwg, KtDC& dc) : m_dc(dc), m_layers(dwg.GetLayerPtr())
    {
        const int back = KtGetDCApp().Setting("BackLayerColor", kBackLayerColorDefault);
        // Settings from -1 to 15 are taken, and -1 turns the override off; 16 or -2 falls back to
        // 15.
        m_backColour = back >= kBackLayerColorNone && back <= kBackLayerColorMax ? back : kBackLayerColorDefault;
    }

    bool Abandoned() const { return m_abandoned; }

    void Entity(KtDbEntity* entity)
    {
        if (!entity || m_abandoned)
            return;
        // Tested before the layer work, so a stop leaves this entity undrawn and each later call
        // returns at once.
        if (EscapeHeld()) {
            m_abandoned = true;
            return;
        }
        const int32_t layer = entity->Layer();
        // Layer state is worked out only when the layer changes, so a run of entities on one layer
        // costs one lookup. Without a layer table nothing is skipped or recoloured here.
        if (layer != m_lastLayer && m_layers) {
            m_lastLayer = layer;
            uint32_t flags = 0;
            // The flags are the first four bytes of the layer's row. A layer with no row keeps
            // flags 0, so it is drawn without the override.
            if (const void* data = m_layers->GetHandleDataPtr(layer))
                std::memcpy(&flags, data, sizeof flags);
            if ((flags & KtLayer::kBackground) && m_backColour != kBackLayerColorNone)
                m_dc.SetGlobalColor(m_backColour);
            else
                m_dc.ClearGlobalColor();
            if (layer != m_dc.GetLayer())
                m_dc.SetLayer(layer);
            // A masked layer is left out for every context, a further layer only when printing.
            // The result is kept for the following entities of the same layer.
            m_skip = (flags & KtLayer::kMasked) || ((flags & KtLayer::kFurther) && m_dc.IsPrinting());
        }
        if (!m_skip)
            entity->Render(&m_dc, 0);
    }

    // Entities of list in order; those the renderer wants last are kept.
    void List(KtDbList* list)
    {
        if (!list)
            return;
        for (KtDbEntity* entity : list->Entities()) {
            if (m_abandoned)
                return;
            if (entity && (entity->GetRNF() & kRnfSetAside))
                m_setAside.Add(entity);
            else
                Entity(entity);
        }
    }

    // The kept entities go over everything else, under the same layer
    // rules: leaving them out would lose them from the picture.
    void SetAside()
    {
        for (KtDbEntity* entity : m_setAside)
            Entity(entity);
        m_setAside.RemoveAll();
    }

private:
    bool EscapeHeld()
    {
        const auto now = std::chrono::steady_clock::now();
        // The first call asks whatever the clock says. After a test at 0 ms, calls at 10 and 49 ms
        // answer false without asking, and one at 50 ms asks again.
        if (m_polled && now - m_lastPoll < kEscapePoll)
            return false;
        m_polled = true;
        m_lastPoll = now;
        // A long operation under way owns the abort: its test keeps a stop
        // reported and moves its bar on.
        const int process = KtGetDCApp().ProcessAborted();
        // A negative answer means no operation is under way, and only then is the key itself read;
        // 0 means one is running and not stopped.
        if (process >= 0)
            return process != 0;
        return PfGetUi().IsEscapeDown();
    }

    KtDC& m_dc;
    KtTblSort* m_layers;
    int m_backColour = kBackLayerColorDefault;
    int32_t m_lastLayer = -1;
    bool m_skip = false;
    bool m_abandoned = false;
    bool m_polled = false;
    std::chrono::steady_clock::time_point m_lastPoll;
    KtEntPtrArray m_setAside;
};

// The pen of the drawing's colour row nearest to rgb, width and style 0,
// set and realised in the context.
void UsePen(KtDwg& dwg, KtDC& dc, int colourRow)
{
    auto* pens = dynamic_cast<KtTbl_PEN*>(dwg.GetPenPtr());
    if (!pens)
        return;
    // A negative colour row counts as row 0. When the merge gives no pen, the context keeps the
    // one it has.
    const int pen = pens->Merge(std::max(colourRow, 0), 0, 0);
    if (pen < 0)
        return;
    dc.SetPen(pen, 0, 0);
    dc.RealizePen(0);
}

void UseColour(KtDwg& dwg, KtDC& dc, COLORREF rgb) { UsePen(dwg, dc, KtTbl_COLOR::FindClosestRow(&dwg, rgb)); }

KtGePoint3d Offset(const AcGePoint3d& p, double dx, double dy, double dz)
{
    return KtGePoint3d(p.x + dx, p.y + dy, p.z + dz);
}

void DrawLightGlyphs(KtDwg& dwg, KtDC& dc)
{
    KtTbl_LIGHT* lights = dwg.GetLightPtr();
    if (!lights)
        return;
    const int rows = lights->GetCount();
    for (int row = 0; row < rows; ++row) {
        KtLight* light = lights->GetLight(row);
        // Only point lights that are on and lack the no-glyph bit are marked; a position that is
        // not finite is passed over before any line is drawn.
        if (!light || !(light->m_state & kLightStateOn) || (light->m_flags & kLightNoGlyph)
            || light->Kind() != KtLight::kPoint)
            continue;
        const AcGePoint3d p = static_cast<KtLight_Point*>(light)->m_position;
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            continue;
        UseColour(dwg, dc, light->m_colors[0]);
        const double a = kStarAxis, d = kStarDiagonal;
        dc.DrawLine(Offset(p, -a, 0, 0), Offset(p, a, 0, 0), 0);
        dc.DrawLine(Offset(p, 0, -a, 0), Offset(p, 0, a, 0), 0);
        dc.DrawLine(Offset(p, 0, 0, -a), Offset(p, 0, 0, a), 0);
        // Each vector is drawn from its negative to itself, so four lines reach all eight corner
        // directions; the first runs from (-10, -10, -10) to (10, 10, 10) about the light.
        const double diagonals[4][3] = {{d, d, d}, {d, d, -d}, {-d, d, d}, {-d, d, -d}};
        for (const auto& v : diagonals)
            dc.DrawLine(Offset(p, -v[0], -v[1], -v[2]), Offset(p, v[0], v[1], v[2]), 0);
        UsePen(dwg, dc, 0);
        const double h = kCubeHalf;
        const double corners[4][2] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
        for (double z : {-h, h}) {
            dc.LineStripBegin(Offset(p, corners[0][0], corners[0][1], z), 1, 0);
            for (int i = 1; i < 4; ++i)
                dc.LineStripPoint(Offset(p, corners[i][0], corners[i][1], z), 0);
            dc.LineStripEnd(0);
        }
        for (const auto& c : corners)
            dc.DrawLine(Offset(p, c[0], c[1], -h), Offset(p, c[0], c[1], h), 0);
    }
}

void AxisCircles(KtDC& dc, const KtGePoint3d& centre, double radius)
{
    for (const AcGeVector3d& normal : {AcGeVector3d(1, 0, 0), AcGeVector3d(0, 1, 0), AcGeVector3d(0, 0, 1)})
        dc.DrawCircle(AcGeCircArc3d(centre, normal, radius), 0);
}

void DrawCameraGlyph(KtDwg& dwg, KtDC& dc)
{
    KtView* current = KtGetDCApp().CurrentView();
    if (!current)
        return;
    const KtGePoint2d grid = dwg.GridLines();
    // The glyph scales with the finer grid direction: a 10 by 20 grid gives s = 2, so cross arms
    // of 2 and circles of radius 1 at the target and 0.5 at the eye.
    const double s = 0.2 * std::min(grid.x, grid.y);
    if (!std::isfinite(s) || !(s > 0))
        return;
    UseColour(dwg, dc, COLORREF(KtGetDCApp().Setting("XAxisColor", int(kXAxisColorDefault))));
    const KtGePoint3d target = current->TargetPoint();
    dc.DrawLine(Offset(target, -s, 0, 0), Offset(target, s, 0, 0), 0);
    dc.DrawLine(Offset(target, 0, -s, 0), Offset(target, 0, s, 0), 0);
    dc.DrawLine(Offset(target, 0, 0, -s), Offset(target, 0, 0, s), 0);
    AxisCircles(dc, target, s / 2);
    KtView* rendered = dc.GetView();
    // Drawn in the current view itself, the glyph is the target mark alone; the eye and the view
    // volume are added only when another view is being rendered.
    if (!rendered || rendered == current)
        return;
    // Both clip settings are 0 in the rendered view while the eye and the volume are drawn, and
    // are restored at the end. A return added in between would leave the view changed.
    const int front = rendered->ClipFront(), back = rendered->ClipBack();
    rendered->SetClipFront(0);
    rendered->SetClipBack(0);
    const KtGePoint3d eye = current->EyePoint();
    AxisCircles(dc, eye, s / 4);
    dc.DrawLine(eye, target, 0);
    UseColour(dwg, dc, COLORREF(KtGetDCApp().Setting("ZAxisColor", int(kZAxisColorDefault))));
    const double xy[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    KtGePoint3d near[4], far[4];
    for (int i = 0; i < 4; ++i) {
        // The corners of the view volume are mapped back from the current view's normalised
        // square, -1 to 1 in x and y, at z 0 and z -1.
        current->MapXYZ_NCtoWC(KtGePoint3d(xy[i][0], xy[i][1], 0), near[i]);
        current->MapXYZ_NCtoWC(KtGePoint3d(xy[i][0], xy[i][1], -1), far[i]);
    }
    for (const KtGePoint3d* square : {near, far}) {
        dc.LineStripBegin(square[0], 1, 0);
        for (int i = 1; i < 4; ++i)
            dc.LineStripPoint(square[i], 0);
        dc.LineStripEnd(0);
    }
    for (int i = 0; i < 4; ++i)
        dc.DrawLine(near[i], far[i], 0);
    rendered->SetClipFront(front);
    rendered->SetClipBack(back);
}

} // namespace

int KtDwg::RenderDrawing(KtDC* dc, unsigned flags)
{
    if (!dc)
        return 0;
    RenderPass pass(*this, *dc);
    if (flags & kRenderErase)
        dc->Erase(flags);
    if (flags & kRenderBackground)
        dc->DrawBackground();
    // Nothing returns between here and PostDraw, so the two stay paired even when Escape stops the
    // pass.
    dc->PreDraw(int(flags & kRenderPreDrawArg));
    const bool is3D = KtGetDCApp().Is3D();
    // A context whose view shows no drawing gets no ground and no glyphs.
    const bool hasDrawing = dc->GetView() && dc->GetView()->Drawing();
    if ((flags & kRenderTriad) && is3D && KtGetDCApp().Setting("DisplayTriad", 1))
        dc->DrawOriginTriad(1);
    const double z = zGround();
    if (hasDrawing && ShowGround() && !CAD_IsBackgroundFileOn() && std::isfinite(z)) {
        const double g = kGroundHalf;
        dc->DrawSolid(KtGePoint3d(-g, -g, z), KtGePoint3d(-g, g, z), KtGePoint3d(g, g, z), KtGePoint3d(g, -g, z),
            crGround(), 0);
    }
    // The static list goes under the main one. Entities kept from either list wait until both are
    // done, so they lie over the main list too.
    if (flags & kRenderBackground)
        pass.List(GetListStatic());
    pass.List(GetListMain());
    pass.SetAside();
    if (is3D && hasDrawing) {
        if (flags & kRenderLights)
            DrawLightGlyphs(*this, *dc);
        if (flags & kRenderCamera)
            DrawCameraGlyph(*this, *dc);
    }
    dc->PostDraw();
    return pass.Abandoned() ? 0 : 1;
}
