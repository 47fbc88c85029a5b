/*
 * Keeps a rectangle on the sheet and draws the drawing's own model through it. The scene is held
 * by name and looked up anew on each use, so SceneRow, SceneBox, FitScale and EffectiveScale form
 * one chain that the drawing, the scale fields and the inquiry all lean on. Render picks a
 * placeholder, a sheet-coloured box or the full picture; for the last, DrawModel changes the clip,
 * the matrix stack and the hatch scale for a while, and guard objects put them back. The setters
 * open a KtEntityChange before they touch a field. A face near the end offers the same operations
 * to the viewport command once KtViewportInstall has run.
 */
#include "core/draw/KtDbViewport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/app/CAD_Get.h"
#include "core/document/KtDwg.h"
#include "core/document/KtDwgEntityHost.h"
#include "core/draw/KtViewportFace.h"
#include "core/entities/KtControlBarFace.h"
#include "core/entities/KtCtlData.h"
#include "core/entities/KtCurveAids.h"
#include "core/entities/KtCurveServices.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtHit.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/draw/KtCmd_Poly.h"
#include "core/render/KtDC.h"
#include "core/render/KtView.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "core/tables/KtTblScene.h"
#include "core/util/CAD_Fmt.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/primitives/KtGeMatrix.h"
#include "platform/PfArchive.h"
#include "platform/PfDrawTarget.h"
#include "platform/PfServiceSlots.h"
#include "resources/lexifile/LexifileStringIds.h"

const KtDbClass KtDbViewport::classKtDbViewport{"KtDbViewport", KtDbViewport::kType, &KtDbViewport::CreateObject};

namespace {

// Objects at namespace scope are initialised in their order of definition within a source file, so
// the class object above is complete when this registration takes it. Keep the two in this order.
const KtDbClassRegistration registration(KtDbViewport::classKtDbViewport);

constexpr unsigned kRenderKeepClear = 0x8;
constexpr unsigned kRenderSheetBox = 0x40;
constexpr unsigned kRenderRubberband = 0x80;
constexpr unsigned kRenderOpaqueFill = 0x400;
// Makes DrawModel stop at its diagonal cross even when scene and scale are usable.
constexpr unsigned kRenderNoModel = 0x800;
// Serves twice: as the side a box must exceed to count as having area, and as the length a typed
// scale value must exceed to be accepted.
constexpr double kBoxTolerance = 1e-6;
constexpr std::uint32_t kFmtPaperLength = 0x4020103;
constexpr std::uint32_t kFmtFixedPrecision = 1;
constexpr std::uint32_t kInquiryRows = 223;
constexpr int kLabelCustomView = 9905;
constexpr int kLabelScale = 9884;
constexpr int kCtlTransparent = 3624;
constexpr int kCtlFixedScale = 3625;
constexpr int kCtlScene = 3095;
constexpr int kCtlPageScale = 2443;
constexpr int kCtlWorldScale = 2444;
constexpr int kCtlScaleMessage = 3099;
constexpr unsigned kCtlAfterGap = 128;
const double kHalfTurn = std::acos(-1.0);

bool Finite(const KtGeBox2d& b)
{
    return std::isfinite(b.Min().x) && std::isfinite(b.Min().y) && std::isfinite(b.Max().x) &&
           std::isfinite(b.Max().y);
}

// The finite test is needed because an infinite side would pass the comparisons. A box with
// swapped corners has a negative side and counts as having no area, so boxes are normalised before
// they come here.
bool HasArea(const KtGeBox2d& b)
{
    return Finite(b) && b.Max().x - b.Min().x > kBoxTolerance && b.Max().y - b.Min().y > kBoxTolerance;
}

bool UsableScale(double s) { return std::isfinite(s) && s > 0.0; }

// Null when there is no active drawing or when it is of another kind than KtDwg; callers have to
// test it.
KtDwg* ActiveDwg() { return dynamic_cast<KtDwg*>(KtTblDrawing::Active()); }

// Puts back the drawing's hatch scale and the view's culling box however the
// model drawing ends.
class ModelDrawingState {
public:
    // Takes the present values, so it must be built before the first change. View and target may
    // each be null; nothing is then read from them or put back.
    ModelDrawingState(KtDwg& dwg, KtView* view, PfDrawTarget* target)
        : m_dwg(dwg), m_hatch(dwg.HatchScale()), m_view(view), m_target(target)
    {
        if (m_view)
            m_cull = m_view->GetClipBox2WC();
        if (m_target)
            m_clip = m_target->ClipBox();
    }
    ~ModelDrawingState()
    {
        m_dwg.SetHatchScale(m_hatch);
        if (m_view)
            m_view->SetClipBox2WC(m_cull);
        if (m_target)
            m_target->SetClipRect(m_clip);
    }
    // A copy would put the same values back a second time, at the end of its own life.
    ModelDrawingState(const ModelDrawingState&) = delete;
    ModelDrawingState& operator=(const ModelDrawingState&) = delete;
    double Hatch() const { return m_hatch; }

private:
    KtDwg& m_dwg;
    double m_hatch;
    KtView* m_view;
    KtGeBox2d m_cull;
    PfDrawTarget* m_target;
    PfRect m_clip;
};

// Pops the model transformation however the model drawing ends.
class PushedMatrix {
public:
    PushedMatrix(KtDC& dc, const KtGeMatrix3d& m) : m_dc(dc) { m_dc.push(m); }
    ~PushedMatrix() { m_dc.pop(); }
    PushedMatrix(const PushedMatrix&) = delete;
    PushedMatrix& operator=(const PushedMatrix&) = delete;

private:
    KtDC& m_dc;
};

} // namespace

// ---- Construction ---------------------------------------------------------------------------

KtDbViewport::KtDbViewport()
{
    // Without an active drawing the member defaults stay: scale 1.0 and scale type 0.
    if (KtDwg* dwg = ActiveDwg()) {
        m_scale = dwg->DrawingScale();
        m_scaleType = dwg->DrawingScaleType();
    }
}

// The delegated constructor reads scale and scale type from the active drawing; the drawing passed
// in decides the scene name, the pen and the list the viewport joins.
KtDbViewport::KtDbViewport(KtDwg& drawing, const KtGeBox2d& rectangle, int sceneRow) : KtDbViewport()
{
    Place(drawing, rectangle, sceneRow);
}

KtDbViewport::KtDbViewport(KtDwg& drawing, const KtGeBox2d& rectangle, int sceneRow, double scale) : KtDbViewport()
{
    // Both fields are set before Place, which hands the viewport to the drawing and reports it as
    // added; by then it must be complete.
    m_fixedScale = 1;
    m_scale = scale;
    Place(drawing, rectangle, sceneRow);
}

// The base is built empty and filled by CopyData inside CopyFrom. CopyFrom is virtual, but a call
// from a constructor runs this class's own version.
KtDbViewport::KtDbViewport(const KtDbViewport& other) : KtDbEntity() { CopyFrom(other); }

KtDbViewport::~KtDbViewport() = default;

void KtDbViewport::CopyFrom(const KtDbViewport& other)
{
    KtDbEntity::CopyData(other);
    m_box = other.m_box;
    m_scene = other.m_scene;
    m_scaleType = other.m_scaleType;
    m_scale = other.m_scale;
    m_fixedScale = other.m_fixedScale;
    m_transparent = other.m_transparent;
    m_reserved = other.m_reserved;
}

std::unique_ptr<KtDbEntity> KtDbViewport::Copy() const { return std::make_unique<KtDbViewport>(*this); }

const KtDbClass& KtDbViewport::GetRuntimeClass() const { return classKtDbViewport; }

std::int32_t KtDbViewport::GetTYPE(KtSaveContext&) const { return kType; }

// Fills in scene and rectangle, then pen and layer, and only then joins the drawing's list, so the
// entity enters it with its final properties. Success shows only in GetDwg() being non-null
// afterwards, which is what the face's Create tests.
void KtDbViewport::Place(KtDwg& drawing, const KtGeBox2d& rectangle, int sceneRow)
{
    // The scene's name is the row's in the drawing it is placed in.
    if (KtTbl* scenes = drawing.GetScenePtr(); scenes && sceneRow >= 0)
        m_scene = scenes->GetRowName(sceneRow);
    else
        m_scene.clear();
    // GetCorners, HasArea and DrawModel take Min as the lower left corner, so each place that sets
    // m_box normalises it.
    m_box = rectangle;
    m_box.Normalize(kBoxTolerance);
    KtDwgAddDrawing add(drawing);
    KtProperty property = add.CurrentProperty();
    if (KtDbDrawing* host = add.EntityHost()) {
        // When the merge yields no row, the pen of the current property stays in use.
        const std::int32_t pen = host->Merge(drawing.PenColor(), drawing.PenWidth(), drawing.PenStyle());
        if (pen != KtDbDrawing::kNoRow)
            property.SetPen(pen);
        property.SetLayer(host->CurrentLayer());
        SetProperty(property);
        AddToDwg(host, nullptr, 0);
    }
    // Called whether or not the viewport was added; a null entity stands for the case that it was
    // not.
    KtPolyEntityAdded(drawing, add, GetDwg() ? this : nullptr);
}

// Null for a viewport that is in no drawing yet or whose host is of another kind. The scene
// lookup, SplitScale and DrawModel then fall back to the active drawing.
KtDwg* KtDbViewport::Drawing() const
{
    if (auto* host = dynamic_cast<KtDwgEntityHost*>(GetDwg()))
        return &host->Drawing();
    return nullptr;
}

// The shown scale must be read while m_fixedScale is still 0, because afterwards EffectiveScale
// simply returns m_scale. Turning the fixing off leaves m_scale alone, but it no longer counts
// until the viewport is fixed again.
void KtDbViewport::SetFixedScale(bool on)
{
    KtEntityChange change(*this);
    if (on && !m_fixedScale) {
        // Fixing a fitted viewport keeps the scale it shows.
        const double shown = EffectiveScale();
        if (UsableScale(shown))
            m_scale = shown;
    }
    m_fixedScale = on ? 1 : 0;
}

void KtDbViewport::SetTransparent(bool on)
{
    KtEntityChange change(*this);
    m_transparent = on ? 1 : 0;
}

// ---- Scene and scale ------------------------------------------------------------------------

int KtDbViewport::GetCorners(KtGePoint3d p[4]) const
{
    p[0] = KtGePoint3d(m_box.Min().x, m_box.Min().y, 0);
    p[1] = KtGePoint3d(m_box.Min().x, m_box.Max().y, 0);
    p[2] = KtGePoint3d(m_box.Max().x, m_box.Max().y, 0);
    p[3] = KtGePoint3d(m_box.Max().x, m_box.Min().y, 0);
    return 1;
}

// Stores the name, not the row number. Any negative row clears it, kNoScene as well as -1.
void KtDbViewport::SetScene(int row)
{
    KtEntityChange change(*this);
    KtDwg* dwg = ActiveDwg();
    KtTbl* scenes = dwg ? dwg->GetScenePtr() : nullptr;
    if (row < 0 || !scenes)
        m_scene.clear();
    else
        m_scene = scenes->GetRowName(row);
}

int KtDbViewport::SceneRow() const
{
    KtDwg* dwg = Drawing();
    if (!dwg)
        dwg = ActiveDwg();
    KtTbl* scenes = dwg ? dwg->GetScenePtr() : nullptr;
    if (!scenes || m_scene.empty())
        return kNoScene;
    int row = kNoScene;
    // A negative row counts as not found too, so callers need to compare with kNoScene only.
    if (!scenes->ParseName(m_scene.c_str(), &row) || row < 0)
        return kNoScene;
    return row;
}

// The zero box is the one answer for every failure. HasArea rejects it, so FitScale then gives 1
// and DrawModel draws its cross.
KtGeBox2d KtDbViewport::SceneBox() const
{
    const int row = SceneRow();
    if (row == kNoScene)
        return KtGeBox2d(0, 0, 0, 0);
    KtDwg* dwg = Drawing() ? Drawing() : ActiveDwg();
    auto* scenes = dynamic_cast<KtTbl_SCENE*>(dwg ? dwg->GetScenePtr() : nullptr);
    KtGeBox2d box;
    if (!scenes || !scenes->GetRowRect(row, box))
        return KtGeBox2d(0, 0, 0, 0);
    // The corners must be in order first, since HasArea treats a negative side as no area.
    box.Normalize(0.0);
    // A scene without width or height has nothing to fit: none.
    if (!HasArea(box))
        return KtGeBox2d(0, 0, 0, 0);
    return box;
}

double KtDbViewport::FitScale(const KtGeBox2d& scene, int* fittedByWidth) const
{
    if (fittedByWidth)
        *fittedByWidth = 0;
    if (!HasArea(scene))
        return 1.0;
    const double W = m_box.Max().x - m_box.Min().x, H = m_box.Max().y - m_box.Min().y;
    const double w = scene.Max().x - scene.Min().x, h = scene.Max().y - scene.Min().y;
    // H * w / h is the width the scene takes when scaled to the full height. A 200 by 100
    // rectangle and a 40 by 50 scene give 80, which fits, so the scale is 100 / 50 = 2. A 100 by
    // 20 scene would need 500, so the width governs: 200 / 100 = 2. A tie counts as governed by
    // height.
    if (W >= H * w / h)
        return H / h;
    if (fittedByWidth)
        *fittedByWidth = 1;
    return W / w;
}

// The fit is a ratio of lengths as they stand in the drawing, so the drawing's own scale has to be
// multiplied in to get paper over world. With a fit of 2 and a drawing scale of 0.01 the result is
// 0.02, that is 1 to 50. DrawModel divides a fixed scale by the drawing scale to go the other way.
double KtDbViewport::EffectiveScale() const
{
    if (m_fixedScale)
        return m_scale;
    KtDwg* dwg = ActiveDwg();
    return FitScale(SceneBox()) * (dwg ? dwg->DrawingScale() : 1.0);
}

// Leaves 1 and 1 when there is no drawing or the scale is not usable, so callers have two lengths
// to show in every case.
void KtDbViewport::SplitScale(double& paper, double& world) const
{
    paper = 1, world = 1;
    const double scale = EffectiveScale();
    KtDwg* dwg = Drawing() ? Drawing() : ActiveDwg();
    if (!dwg || !UsableScale(scale))
        return;
    KtDrawScaleSplit(*dwg, scale, paper, world);
}

// Keeps the world length and changes the paper length: with 1 = 50 shown, typing 2 stores 2 / 50 =
// 0.04. SplitScale has to run before m_fixedScale is set, or a fitted viewport would be split by
// its stored scale instead of the one it shows. Lengths up to 1e-6 are ignored as well.
void KtDbViewport::SetPageScale(double value)
{
    if (!std::isfinite(value) || value <= kBoxTolerance)
        return;
    double paper = 1, world = 1;
    SplitScale(paper, world);
    KtEntityChange change(*this);
    m_fixedScale = 1;
    if (world > 0 && std::isfinite(value / world))
        m_scale = value / world;
}

// The counterpart of SetPageScale: the paper length stays, so with 1 = 50 shown, typing 20 stores
// 1 / 20 = 0.05. The early test also keeps the divisor away from zero.
void KtDbViewport::SetWorldScale(double value)
{
    if (!std::isfinite(value) || value <= kBoxTolerance)
        return;
    double paper = 1, world = 1;
    SplitScale(paper, world);
    KtEntityChange change(*this);
    m_fixedScale = 1;
    if (std::isfinite(paper / value))
        m_scale = paper / value;
}

void KtDbViewport::ShowPageScale(KtCtlData& field) const
{
    double paper = 1, world = 1;
    SplitScale(paper, world);
    field.SetNumber(paper, 0, 0, false);
}

void KtDbViewport::ShowWorldScale(KtCtlData& field) const
{
    double paper = 1, world = 1;
    SplitScale(paper, world);
    field.SetNumber(world, 0, 0, false);
}

// ---- Geometry --------------------------------------------------------------------------------

bool KtDbViewport::GetExtent(KtGeExtent& extent)
{
    KtGePoint3d c[4];
    GetCorners(c);
    extent.SetToEmpty();
    for (const KtGePoint3d& p : c)
        extent += p;
    extent.SetDirty(false);
    return true;
}

// For these commands the viewport can be selected whatever flag says; for others the base class
// decides.
int KtDbViewport::IsSelectable(std::int32_t commandId, int flag)
{
    if (commandId == 418 || commandId == 419 || commandId == 420 || commandId == 423 || commandId == 468)
        return 1;
    return KtDbEntity::IsSelectable(commandId, flag);
}

// Mode 0 tests the rectangle against the polygon, every other mode against the box alone.
int KtDbViewport::RegionTest2D(int mode, const KtGeBox2d& box, const KtGePoly& poly, KtView*)
{
    if (mode != 0)
        return box.IsInOut(m_box);
    return KtGetCurveServices().BoxRegionTest(m_box, poly);
}

int KtDbViewport::RegionTest3D(int, const KtGeBox3d&, const KtGePoly&, KtView*) { return -1; }

int KtDbViewport::IsOnFence(KtTransform&, const KtGePoint3d* points, int count, KtView*)
{
    return points && m_box.IsOverlapWithFence(points, count) ? 1 : 0;
}

// Tests the sides one by one in the order of GetCorners; the remainder by 4 leads the last side
// from corner 3 back to corner 0.
int KtDbViewport::isHit(KtHit& hit)
{
    KtGePoint3d c[4];
    GetCorners(c);
    // Left, top, right, bottom: the inside is not hit.
    for (int i = 0; i < 4; ++i)
        if (hit.isOn(c[i], c[(i + 1) % 4], 0, 0))
            return 1;
    return 0;
}

int KtDbViewport::TransformBy(const KtGeMatrix3d& m)
{
    KtEntityChange change(*this);
    const KtGePoint3d centre((m_box.Min().x + m_box.Max().x) / 2, (m_box.Min().y + m_box.Max().y) / 2, 0);
    // The rectangle stays axis-parallel: the rotation is taken out.
    const KtGeMatrix3d flat = KtGeMatrix3d::withoutRotation(m, centre, KtGeAngle(kHalfTurn));
    // With the rotation gone, two opposite corners are enough to fix the rectangle. They may come
    // out in swapped order, hence the normalising after it.
    const KtGePoint3d a(flat * KtGePoint3d(m_box.Min().x, m_box.Min().y, 0));
    const KtGePoint3d b(flat * KtGePoint3d(m_box.Max().x, m_box.Max().y, 0));
    m_box = KtGeBox2d(a.x, a.y, b.x, b.y);
    m_box.Normalize(kBoxTolerance);
    // The base class gets the same reduced matrix as the rectangle, not m, so that both undergo
    // one and the same change.
    KtDbEntity::TransformBy(flat);
    SetExtentDirty();
    return 1;
}

// This can change the viewport: when the scene table exists but is empty, a leftover scene name is
// cleared as a regular edit. Without a drawing or a table the name is kept, since nothing shows
// that the scene is gone.
void KtDbViewport::AddControls(KtControlBarFace* bar, int how)
{
    KtDwg* dwg = ActiveDwg();
    KtTbl* scenes = dwg ? dwg->GetScenePtr() : nullptr;
    if (bar && scenes && scenes->GetCount() > 0) {
        bar->AddControl(kCtlScene, 0, false);
        bar->AddControl(kCtlTransparent, kCtlAfterGap, false);
        bar->AddControl(kCtlFixedScale, kCtlAfterGap, false);
        bar->AddControl(kCtlPageScale, 0, false);
        bar->AddControl(kCtlWorldScale, 0, false);
        bar->AddMessage(kCtlScaleMessage, 0, false);
    } else if (scenes && scenes->GetCount() <= 0 && !m_scene.empty()) {
        KtEntityChange change(*this);
        m_scene.clear();
    }
    KtDbEntity::AddControls(bar, how);
}

// ---- Drawing ----------------------------------------------------------------------------------

void KtDbViewport::DrawOutline(KtDC* dc, unsigned flags) const
{
    KtGePoint3d c[4];
    GetCorners(c);
    dc->LineStripBegin(c[0], 1, flags);
    for (int i = 1; i < 4; ++i)
        dc->LineStripPoint(c[i], flags);
    dc->LineStripEnd(flags);
}

// Draws an upward arrow and the frame, without looking at scene or scale. For a rectangle from (0,
// 0) to (80, 40) the shaft runs from (40, 0) to (40, 20), and the head's two strokes end at (30,
// 15) and (50, 15), a quarter of the way to the lower corners.
void KtDbViewport::DrawPlaceholder(KtDC* dc, unsigned flags) const
{
    KtGeBox2d b = m_box;
    b.Normalize(kBoxTolerance);
    const KtGePoint3d bottom((b.Min().x + b.Max().x) / 2, b.Min().y, 0);
    const KtGePoint3d centre((b.Min().x + b.Max().x) / 2, (b.Min().y + b.Max().y) / 2, 0);
    dc->MoveTo(bottom, flags);
    dc->LineTo(centre, flags, 0);
    dc->MoveTo(centre, flags);
    dc->LineTo(KtGePoint3d(centre.x + (b.Min().x - centre.x) / 4, centre.y + (b.Min().y - centre.y) / 4, 0), flags, 0);
    dc->MoveTo(centre, flags);
    dc->LineTo(KtGePoint3d(centre.x + (b.Max().x - centre.x) / 4, centre.y + (b.Min().y - centre.y) / 4, 0), flags, 0);
    DrawOutline(dc, flags);
}

// The outline comes after the solid, which would otherwise cover it. The transparent setting plays
// no part here.
void KtDbViewport::DrawSheetBox(KtDC* dc, unsigned flags) const
{
    KtGePoint3d c[4];
    GetCorners(c);
    dc->DrawSolid(c[0], c[1], c[2], c[3], CAD_GetSheetColor(), flags);
    DrawOutline(dc, flags);
}

// The fill must come first, since outline and model are drawn over it. A metafile gets no fill,
// and a printed sheet gets white instead of the screen's sheet colour.
void KtDbViewport::DrawFull(KtDC* dc, unsigned flags)
{
    if (!m_transparent && !dc->IsMetafile()) {
        KtGePoint3d c[4];
        GetCorners(c);
        const unsigned long fill = dc->IsPrinting() ? 0xFFFFFFul : CAD_GetSheetColor();
        dc->DrawSolid(c[0], c[1], c[2], c[3], fill, flags | kRenderOpaqueFill);
    }
    DrawOutline(dc, flags);
    DrawModel(dc, flags);
}

// Works in three stages: leave when there is nothing to show, narrow the clipping to the visible
// part of the rectangle, then draw the drawing's main list through a matrix that maps the scene
// onto the rectangle.
void KtDbViewport::DrawModel(KtDC* dc, unsigned flags)
{
    const KtGeBox2d scene = SceneBox();
    KtDwg* dwg = Drawing() ? Drawing() : ActiveDwg();
    const bool onScreen = !dc->IsPrinting() && !dc->IsMetafile();
    // The scale in the drawing's own lengths: a fixed 0.02 in a drawing at 0.01 gives 2. Without a
    // drawing it becomes 0, which UsableScale rejects below.
    const double s = m_fixedScale ? (dwg ? m_scale / dwg->DrawingScale() : 0.0) : FitScale(scene);
    // No scene, a scene without area or a scale that is no number: the
    // diagonal cross says there is nothing to show.
    if (!HasArea(scene) || (flags & kRenderNoModel) || !dwg || !UsableScale(s) || !HasArea(m_box)) {
        // The cross is a hint for the screen only; prints and metafiles show just the frame.
        if (onScreen) {
            dc->DrawLine(KtGePoint3d(m_box.Min().x, m_box.Max().y, 0), KtGePoint3d(m_box.Max().x, m_box.Min().y, 0),
                         flags);
            dc->DrawLine(KtGePoint3d(m_box.Max().x, m_box.Max().y, 0), KtGePoint3d(m_box.Min().x, m_box.Min().y, 0),
                         flags);
        }
        return;
    }
    KtView* view = dc->GetView();
    KtDbList* list = dwg->GetListMain();
    if (!view || !list)
        return;
    KtGeBox2d visible = view->GetClipBox2WC();
    visible.Normalize(0.0);
    const double l = std::max(m_box.Min().x, visible.Min().x), b = std::max(m_box.Min().y, visible.Min().y);
    const double r = std::min(m_box.Max().x, visible.Max().x), t = std::min(m_box.Max().y, visible.Max().y);
    // Boxes that are apart or merely touch have no common area, so the model is not walked at all.
    if (!(l < r) || !(b < t))
        return;
    const KtGeBox2d clip(l, b, r, t);
    CPoint d0, d1;
    if (!dc->MapXYZ_WCtoDC(KtGePoint2d(l, t), d0) || !dc->MapXYZ_WCtoDC(KtGePoint2d(r, b), d1))
        return;
    KtDCHolder holder(dc);
    PfDrawTarget* target = holder.Get();
    // Must stand before the clip changes below; it also covers the early return for an empty
    // device rectangle.
    ModelDrawingState state(*dwg, view, target);
    if (target) {
        const PfRect old = target->ClipBox();
        // The device axes may run either way, so the two mapped corners are sorted first. The
        // result is cut with the clip already set, never widened: with an old clip from 0 to 100
        // and corners at 20 and 150, x runs from 20 to 100.
        const int x0 = std::max(old.x, std::min(d0.x, d1.x)), y0 = std::max(old.y, std::min(d0.y, d1.y));
        const int x1 = std::min(old.Right(), std::max(d0.x, d1.x)), y1 = std::min(old.Bottom(), std::max(d0.y, d1.y));
        if (x1 <= x0 || y1 <= y0)
            return;
        target->SetClipRect(PfRect{x0, y0, x1 - x0, y1 - y0});
    }
    view->SetClipBox2WC(clip);
    const KtGePoint3d centre((m_box.Min().x + m_box.Max().x) / 2, (m_box.Min().y + m_box.Max().y) / 2, 0);
    const KtGePoint3d sceneCentre((scene.Min().x + scene.Max().x) / 2, (scene.Min().y + scene.Max().y) / 2, 0);
    // The scene's centre moves to the rectangle's, then the scene is scaled
    // about it.
    KtGeMatrix3d model = KtGeMatrix3d::scaling(s, centre);
    KtGeMatrix3d move;
    move.setToTranslation(AcGeVector3d(centre.x - sceneCentre.x, centre.y - sceneCentre.y, 0));
    // Multiplying from the right makes the move act first. With rectangle centre (100, 50), scene
    // centre (10, 10) and s = 2, the point (15, 10) moves to (105, 50) and is then scaled to (110,
    // 50).
    model.postMultBy(move);
    // Declared after state, so it is destroyed first: the matrix is popped before hatch scale and
    // clips are put back, also when an entity throws.
    PushedMatrix pushed(*dc, model);
    // Hatch patterns have to grow with the model. The factor is applied to the saved value.
    dwg->SetHatchScale(state.Hatch() * s);
    // The list is the drawing's own and can contain this very viewport. The added flag makes
    // Render return at once for it; without it the drawing would call itself endlessly.
    const unsigned modelFlags = (flags & ~kRenderKeepClear) | kRenderInViewport;
    // The model's entities realise their own pens and patterns, not what the
    // frame left; and the frame's drawing after them does the same.
    dc->Reset();
    for (KtDbEntity* e : KtDbList::Range(*list))
        if (e)
            e->Render(dc, modelFlags);
    dc->Reset();
}

// A rubberband or 3D view takes precedence over the sheet box flag, and the full picture is what
// remains. Nothing to draw is not a failure: a null dc, a nested viewport and a refused PreRender
// also return OK.
KtStatus KtDbViewport::Render(KtDC* dc, unsigned flags)
{
    if (!dc || (flags & kRenderInViewport) || !PreRender(dc, flags))
        return KT_STATUS_OK;
    kt_curves::SetCurvePen(*this, dc, flags);
    dc->SetPattern(0, 0);
    KtView* view = dc->GetView();
    if ((flags & kRenderRubberband) || (view && view->Is3D()))
        DrawPlaceholder(dc, flags);
    else if (flags & kRenderSheetBox)
        DrawSheetBox(dc, flags);
    else
        DrawFull(dc, flags);
    RenderDBA(dc, flags);
    return KT_STATUS_OK;
}

// ---- Record ------------------------------------------------------------------------------------

void KtDbViewport::Save_CAD3D(KtSaveContext& ctx)
{
    KtDbEntity::Save_CAD3D(ctx);
    ctx.WriteBox2d(m_box);
    ctx.WriteString(m_scene);
    ctx.WriteInt(m_scaleType);
    ctx.WriteDouble(m_scale);
    ctx.WriteInt(m_fixedScale);
    ctx.WriteInt(m_transparent);
    ctx.WriteInt(m_reserved);
}

// The rectangle is read into a local and checked before m_box is touched, because a rectangle
// without finite corners cannot be used by any later step and ends the load.
void KtDbViewport::Load_CAD3D(KtLoad& load)
{
    KtDbEntity::Load_CAD3D(load);
    KtGeBox2d box;
    load.ReadBox2d(box);
    if (!Finite(box))
        throw PfArchiveError(PfArchiveCause::BadValue, "viewport rectangle is not a number");
    m_box = box;
    m_box.Normalize(kBoxTolerance);
    m_scene = load.ReadString();
    m_scaleType = load.ReadInt();
    // A scale that is no number or not above zero is kept as it came and
    // shows no model.
    m_scale = load.ReadDouble();
    // Any nonzero value becomes 1, so the flags are written back as 0 or 1.
    m_fixedScale = load.ReadInt() != 0 ? 1 : 0;
    m_transparent = load.ReadInt() != 0 ? 1 : 0;
    // Kept exactly as read, so that saving writes the same value again.
    m_reserved = load.ReadInt();
    // When merging, the rectangle is carried into the target drawing by the load's transformation.
    // This has to follow the reading of the box; the stored scale is not altered.
    if (load.GetLoadFlags() & KtLoad::kLoadMerge)
        TransformBy(load.GetTransform());
    SetExtentDirty();
}

// ---- Inquiry -------------------------------------------------------------------------------------

void KtDbViewport::Inquire(KtDlg_InquireProperties* d)
{
    if (!d)
        return;
    int row = d->AddLabelRow(kLabelCustomView, m_scene, 0);
    double paper = 1, world = 1;
    SplitScale(paper, world);
    char p[32] = "", w[32] = "";
    // Lengths in the current drawing's units.
    CAD_FmtNumber(kFmtPaperLength, kFmtFixedPrecision, paper, p, sizeof p);
    CAD_FmtNumber(kFmtPaperLength, kFmtFixedPrecision, world, w, sizeof w);
    // Each length has at most 31 characters, so with the separator and the closing zero the text
    // needs no more than 66 bytes.
    char text[72];
    std::snprintf(text, sizeof text, "%s = %s", p, w);
    row = d->AddLabelRow(kLabelScale, text, row);
    d->AddPropertyRows(this, row, kInquiryRows);
}

// ---- The viewport behind the viewport command and its controls --------------------------------

// What the viewport command and its controls ask of a viewport.
class KtDbViewportFace final : public KtViewportFace {
public:
    // Only a usable scale that differs from the drawing's own makes a fixed viewport. In a drawing
    // at 0.01, a scale of 0.02 is fixed, while 0.01, zero or a value that is no number gives a
    // fitted one.
    KtDbEntity* Create(KtDwg& drawing, const KtGeBox2d& frame, int scene, double scale, int scaleType) override
    {
        std::unique_ptr<KtDbViewport> made;
        if (UsableScale(scale) && std::fabs(scale - drawing.DrawingScale()) > 1e-12)
            made = std::make_unique<KtDbViewport>(drawing, frame, scene, scale);
        else
            made = std::make_unique<KtDbViewport>(drawing, frame, scene);
        (void)scaleType; // the constructors take the drawing's own
        // Place could not add the viewport to the drawing; the unique_ptr deletes it on return.
        if (!made->GetDwg())
            return nullptr;
        // The drawing's list owns the viewport from here on.
        return made.release();
    }
    bool IsViewport(const KtDbEntity& e) const override { return dynamic_cast<const KtDbViewport*>(&e) != nullptr; }
    int Scene(const KtDbEntity& e) const override { return V(e).SceneRow(); }
    void SetScene(KtDbEntity& e, int row) override { V(e).SetScene(row); }
    double PaperLength(const KtDbEntity& e) const override
    {
        double paper = 1, world = 1;
        V(e).SplitScale(paper, world);
        return paper;
    }
    void SetPaperLength(KtDbEntity& e, double length) override { V(e).SetPageScale(length); }
    double WorldLength(const KtDbEntity& e) const override
    {
        double paper = 1, world = 1;
        V(e).SplitScale(paper, world);
        return world;
    }
    void SetWorldLength(KtDbEntity& e, double length) override { V(e).SetWorldScale(length); }
    bool Transparent(const KtDbEntity& e) const override { return V(e).IsTransparent(); }
    void SetTransparent(KtDbEntity& e, bool on) override { V(e).SetTransparent(on); }
    bool FixedScale(const KtDbEntity& e) const override { return V(e).IsFixedScale(); }
    void SetFixedScale(KtDbEntity& e, bool on) override { V(e).SetFixedScale(on); }

private:
    // Callers must make sure with IsViewport first: the reference cast throws std::bad_cast for
    // another entity. Dropping const lets one helper serve readers and setters; the setters of
    // this face start from a non-const entity.
    static KtDbViewport& V(const KtDbEntity& e) { return const_cast<KtDbViewport&>(dynamic_cast<const KtDbViewport&>(e)); }
};

namespace {

KtDbViewportFace g_face;

// The function asks for the face each time it is called, so it reports what is installed at that
// moment, not at start-up.
const PfServiceSlotEntry kViewportSlot("viewport entity of the viewport command",
                                       [] { return PfServiceImplementation(KtGetViewportFace()); });

} // namespace

void KtViewportInstall() { KtSetViewportFace(&g_face); }

// Removes the face only if it is still this one, so a face installed later by someone else stays
// in place.
void KtViewportUninstall()
{
    if (KtGetViewportFace() == &g_face)
        KtSetViewportFace(nullptr);
}
