// A view's life: construction for a window, a bitmap or a print job, copies,
// the window it asks for its shape, plan-view boxes, the scene stack of
// earlier views, the view's extents and its record in the drawing file.
#include "core/render/KtView.h"

#include <cmath>
#include <new>

#include "resources/lexifile/LexifileStringIds.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/stream/KtFileException.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "core/util/CAD_Msg.h"
#include "geometry/primitives/KtTransform.h"

namespace {

// Stays null until KtSetViewApp is called, so a reader has to test it first, as the KtView
// constructor does. Nothing here deletes the object it points to.
KtViewApp* g_viewApp = nullptr;

int MaxViews()
{
    // A zero or negative setting falls back to 16, so callers can cast the result to size_t
    // without getting a huge array size.
    const int n = KtIni::GetIndex(kMaxViews);
    return n > 0 ? n : 16;
}

void ShowOutOfMemory()
{
    // The message kind sits above the low eight bits of the flag word, hence the shift by 8.
    CAD_MsgDispatch(CADMSG_BOX | CADMSG_ERROR | (KtMsgKind_Error << 8), kIdsOutOfMemory);
}

} // namespace

void KtSetViewApp(KtViewApp* app)
{
    g_viewApp = app;
}

KtViewApp* KtGetViewApp()
{
    return g_viewApp;
}

// ---- KtScene --------------------------------------------------------------

KtScene::KtScene(uint32_t flags, const KtGeBox2d* box, KtView* view) : m_sceneFlags(flags), m_pViewCopy(view)
{
    // A null box leaves m_rect at its default. The scene owns the view it is given and deletes it
    // through m_pViewCopy.
    if (box)
        m_rect = *box;
}

// The held view is copied deeply, so two scenes never share one. This cannot recurse through scene
// stacks, because a copied KtView starts with an empty stack.
KtScene::KtScene(const KtScene& other)
    : m_sceneFlags(other.m_sceneFlags), m_rect(other.m_rect),
      m_pViewCopy(other.m_pViewCopy ? std::make_unique<KtView>(*other.m_pViewCopy) : nullptr)
{
}

KtScene& KtScene::operator=(const KtScene& other)
{
    if (this != &other) {
        m_sceneFlags = other.m_sceneFlags;
        m_rect = other.m_rect;
        m_pViewCopy = other.m_pViewCopy ? std::make_unique<KtView>(*other.m_pViewCopy) : nullptr;
    }
    return *this;
}

// KtScene owns a KtView and KtView owns KtScenes, so the destructor is defined here, where both
// types are complete.
KtScene::~KtScene() = default;

// ---- Construction and copies -----------------------------------------------

KtView::KtView(KtViewDrawing* drawing, uint32_t flags, PfWindow* window, cairo_t* dc, KtViewWindow* viewWindow)
{
    m_pView = viewWindow;
    m_hWnd = window;
    m_flags = flags | kMade;
    if (KtViewApp* app = KtGetViewApp(); app && app->IsPaletteDisplay())
        m_flags |= kPalette;
    m_hDC = dc;
    m_pDwg = drawing;
    m_projection = Is3D() ? kPerspective : kParallel;
    double aspect = 2.0;
    // GetAspect leaves its argument alone when there is no window and fails on an empty client
    // area. The 2.0 then stands until UpdateAspect finds a usable window.
    m_aspect = GetAspect(aspect) ? aspect : 2.0;
    KtGeBox2d initial = drawing ? drawing->SheetBox() : KtGeBox2d(0, 0, 10, 10);
    initial.Normalize(0.0);
    // The setting is a whole percentage: 5 becomes 0.05. Dividing by 100.0 rather than 100 keeps
    // the fraction.
    initial.Enlarge(KtIni::GetIndex(kEnlargePercentage) / 100.0);
    SetView2d(CRect(0, 0, 100, 100), initial, dc);
    // A view whose scene array cannot be made still gets the defaults below
    // and works, without a scene stack.
    if (!(m_flags & kNoScenes) && !MakeSceneArray(static_cast<size_t>(MaxViews())))
        ShowOutOfMemory();
    m_onePixel = 1.0;
    m_longSpan = 8300.0;
    m_devOrigin = CPoint(0, 0);
    m_devCorner = CPoint(0, 0);
    m_mapState = 0;
    m_renderFlags = 0;
    if (Is3D()) {
        m_renderType = KtIni::GetIndex(kRenderType);
        m_renderEngine = KtIni::GetIndex(kRenderEngine);
        // Render types 0 and 1 leave bit 0x01 clear; others set it. With the two bits added below,
        // type 1 gives 0x18 and type 2 gives 0x19.
        m_renderFlags = (m_renderType != 0 && m_renderType != 1) ? 0x01 : 0;
        m_renderFlags |= 0x10 | 0x08;
    } else {
        // A view that is not 3D ignores the render settings and takes these fixed values.
        m_renderType = 8;
        m_renderEngine = 0;
    }
    // The three turn steps are fractions of one angle in radians: atan(0.5) is about 0.464, or
    // 26.6 degrees, for Z, half of that (13.3) for Y and a quarter (6.6) for X.
    const double turn = std::atan(0.5);
    m_turnY = turn / 2;
    m_turnX = turn / 4;
    m_turnZ = turn;
    m_zoom = 1.0;
}

std::unique_ptr<KtView> KtView::CreateObject()
{
    // With flags of 0 and no drawing, the new view starts on the 10 by 10 default sheet and still
    // gets a scene array.
    return std::make_unique<KtView>(nullptr, 0u, nullptr, nullptr, nullptr);
}

KtView::KtView(const KtView& other)
{
    CopyFrom(other);
}

KtView& KtView::operator=(const KtView& other)
{
    if (this != &other) {
        ClearScenes();
        CopyFrom(other);
    }
    return *this;
}

KtView::~KtView() = default;

// Shared by the copy constructor and assignment. The copy refers to the same window, drawing and
// device context as the source, while the scene array is made afresh. A new member has to be added
// here, or in CopyCamera if it also belongs to what a scene restores.
void KtView::CopyFrom(const KtView& other)
{
    m_pView = other.m_pView;
    m_hWnd = other.m_hWnd;
    m_flags = other.m_flags | kMade;
    m_renderType = other.m_renderType;
    m_renderEngine = other.m_renderEngine;
    m_renderFlags = other.m_renderFlags;
    m_mapState = other.m_mapState;
    m_pDwg = other.m_pDwg;
    m_hDC = other.m_hDC;
    m_autoScroll = other.m_autoScroll;
    m_stepForward = other.m_stepForward;
    m_stepSide = other.m_stepSide;
    m_stepVertical = other.m_stepVertical;
    m_turnY = other.m_turnY;
    m_turnX = other.m_turnX;
    m_turnZ = other.m_turnZ;
    m_planeUC = other.m_planeUC;
    CopyCamera(other);
    // The copy's scenes are its own: it starts with an empty stack.
    m_sceneCount = 0;
    m_sceneTop = kNoScene;
    m_scenes.clear();
    m_hasSceneArray = false;
    if (!(other.m_flags & kNoScenes) && !MakeSceneArray(static_cast<size_t>(MaxViews())))
        ShowOutOfMemory();
}

// Fills the array with empty slots; scenes are created later by New. On failure the array is empty
// and m_hasSceneArray is false, which turns New, Last, Next and SetSceneStackSize into no-ops.
bool KtView::MakeSceneArray(size_t size)
{
    try {
        m_scenes.clear();
        m_scenes.resize(size);
        m_hasSceneArray = true;
        return true;
    } catch (const std::bad_alloc&) {
        m_scenes.clear();
        m_hasSceneArray = false;
        return false;
    }
}

// Drops the slots as well as the scenes but leaves m_hasSceneArray as it was, so that flag alone
// does not prove there is a slot to write to.
void KtView::ClearScenes()
{
    m_scenes.clear();
    m_sceneCount = 0;
    m_sceneTop = kNoScene;
}

// Copies the viewing state only: window, drawing, flags, render settings and scene stack stay
// untouched. That lets ShowScene bring back an earlier camera without losing the stack it came
// from, and lets Load_CAD3D commit a record it has checked.
void KtView::CopyCamera(const KtView& o)
{
    m_box2d = o.m_box2d;
    m_sceneBox = o.m_sceneBox;
    m_clipBox2d = o.m_clipBox2d;
    m_deviceRect = o.m_deviceRect;
    m_onePixel = o.m_onePixel;
    m_longSpan = o.m_longSpan;
    m_eye = o.m_eye;
    m_target = o.m_target;
    m_box2WC = o.m_box2WC;
    m_devOrigin = o.m_devOrigin;
    m_devCorner = o.m_devCorner;
    m_scale2d = o.m_scale2d;
    m_projection = o.m_projection;
    m_aspect = o.m_aspect;
    m_viewAngle = o.m_viewAngle;
    m_spareAngle1 = o.m_spareAngle1;
    m_spareAngle2 = o.m_spareAngle2;
    m_obliqueAngle = o.m_obliqueAngle;
    m_obliqueScale = o.m_obliqueScale;
    m_roll = o.m_roll;
    m_front = o.m_front;
    m_back = o.m_back;
    m_projPlane = o.m_projPlane;
    m_clipFront = o.m_clipFront;
    m_clipBack = o.m_clipBack;
    m_frustum = o.m_frustum;
    m_view = o.m_view;
    m_viewInv = o.m_viewInv;
    m_proj = o.m_proj;
    m_projInv = o.m_projInv;
    m_offset = o.m_offset;
    m_zoom = o.m_zoom;
    m_devCentre = o.m_devCentre;
    m_devHalf = o.m_devHalf;
    // Has to come last, once the view and projection matrices are both in place.
    ComposeMatrices();
}

// ---- The window -------------------------------------------------------------

bool KtView::ClientRect(CRect& rect) const
{
    return m_pView && m_pView->GetClientRect(rect);
}

KtDC* KtView::GetKtDC() const
{
    return m_pView ? m_pView->GetKtDC() : nullptr;
}

void KtView::InvalidateView(const CRect* rect, bool erase, bool update)
{
    if (!m_pView)
        return;
    // The bitmap is marked stale only for a request without a rectangle, and only if the window
    // has a KtDC.
    if (!rect && m_pView->GetKtDC())
        m_pView->InvalidateBitmap();
    m_pView->Invalidate(rect, erase);
    if (update)
        m_pView->UpdateWindow();
}

// Returns 1 with width over height, or 0 if there is no usable window. The argument is unchanged
// without a window but becomes 2.0 for an empty client area, so callers should go by the result.
// The empty test also prevents a division by zero.
int KtView::GetAspect(double& aspect) const
{
    if (!m_pView)
        return 0;
    CRect client;
    if (!m_pView->GetClientRect(client) || client.Width() <= 0 || client.Height() <= 0) {
        aspect = 2.0;
        return 0;
    }
    // The cast avoids integer division: 800 by 600 gives 1.333, not 1.
    aspect = static_cast<double>(client.Width()) / client.Height();
    return 1;
}

void KtView::UpdateAspect()
{
    double aspect = 0;
    // A window without a usable size keeps the previous m_aspect; the frustum is updated either
    // way.
    if (GetAspect(aspect))
        m_aspect = aspect;
    UpdateFrustum();
}

void KtView::Split()
{
    if (m_pView)
        m_pView->SplitPanes();
}

void KtView::Unsplit()
{
    if (m_pView)
        m_pView->UnsplitPanes();
}

// A null box changes nothing and only redraws. With a box, record decides whether the result goes
// on the scene stack; ShowScene passes false so that stepping through old views does not add new
// ones.
void KtView::Set2d(const KtGeBox2d* box, int command, bool record)
{
    if (box) {
        m_box2d = *box;
        m_sceneBox = *box;
        CRect client;
        if (ClientRect(client))
            SetView2d(client, m_box2d, nullptr);
        if (m_pView) {
            m_pView->ResetScrollPos(command);
            m_pView->InvalidateRuler();
        }
        // Recording comes after m_sceneBox is set, because New(1) stores that member. The top of
        // the stack is therefore the view now shown, not the one just left.
        if (record)
            New(1);
    }
    InvalidateView(nullptr, true, true);
}

// ---- The scene stack ---------------------------------------------------------

const KtScene* KtView::Scene(int index) const
{
    // Gives null both for an index outside the array and for a slot that holds no scene yet.
    return index >= 0 && index < static_cast<int>(m_scenes.size()) ? m_scenes[static_cast<size_t>(index)].get() : nullptr;
}

// Pushes the current view. Bit 0x01 stores just the scene box, which is enough for a plan view;
// without it the scene keeps a whole copy of this view.
void KtView::New(uint32_t flags)
{
    if (!m_hasSceneArray || (m_flags & kNoScenes))
        return;
    // A changed setting resizes the array through SetSceneStackSize; the
    // array's own size is the bound here.
    const int n = static_cast<int>(m_scenes.size());
    // The array can be empty although m_hasSceneArray is set, as after ClearScenes.
    if (n <= 0)
        return;
    if (m_sceneTop == kNoScene) {
        m_sceneTop = 0;
        m_sceneCount = 1;
    } else {
        ++m_sceneTop;
        m_sceneCount = std::max(m_sceneCount, m_sceneTop + 1);
    }
    // When the array is full the oldest scene is dropped and the rest move down one. With 16 slots
    // and the top at 15, the top becomes 16, slot 0 is erased, an empty slot is appended and the
    // top returns to 15.
    if (m_sceneTop >= n) {
        m_scenes.erase(m_scenes.begin());
        m_scenes.emplace_back();
        m_sceneTop = n - 1;
        m_sceneCount = n;
    }
    auto& slot = m_scenes[static_cast<size_t>(m_sceneTop)];
    // The copied view is handed to the scene, which owns it from then on. Its own scene stack is
    // empty, so stored scenes do not nest.
    if (flags & 0x01)
        slot = std::make_unique<KtScene>(flags, &m_sceneBox, nullptr);
    else
        slot = std::make_unique<KtScene>(flags, nullptr, new KtView(*this));
}

// Moves the top to the given index, which Last and Next have already checked, and restores what is
// stored there. The result is 1 even for an empty slot: it tells that the position moved, not that
// anything was drawn.
int KtView::ShowScene(int top)
{
    m_sceneTop = top;
    const KtScene* scene = Scene(m_sceneTop);
    if (!scene)
        return 1;
    if (Is3D() && scene->GetViewPtr()) {
        CopyCamera(*scene->GetViewPtr());
        UpdateMatrices();
        Update(kCmdRedraw, 0x8000 | ((scene->Flags() & 0x08) ? 0x4000 : 0));
    } else if (!Is3D()) {
        // A copy of the rectangle, so Set2d does not work on memory owned by the stack.
        const KtGeBox2d box = scene->GetRect();
        Set2d(&box, kCmdPreviousView, false);
    }
    return 1;
}

int KtView::Last()
{
    if (!m_hasSceneArray || (m_flags & kNoScenes))
        return 0;
    // Slot 0 is the oldest view, so there is nothing before it; the user hears a beep and the
    // position stays.
    if (m_sceneTop == kNoScene || m_sceneTop == 0) {
        CAD_MsgDispatch(CADMSG_BEEP, kMsgIdLiteral, "");
        return 0;
    }
    return ShowScene(m_sceneTop - 1);
}

int KtView::Next()
{
    if (!m_hasSceneArray || (m_flags & kNoScenes))
        return 0;
    // The limit is m_sceneCount, not the array size, since slots past the count were never filled.
    // With 3 scenes and the top at 2, Next beeps even if the array has 16 slots.
    if (m_sceneTop == kNoScene || m_sceneTop + 1 >= m_sceneCount) {
        CAD_MsgDispatch(CADMSG_BEEP, kMsgIdLiteral, "");
        return 0;
    }
    return ShowScene(m_sceneTop + 1);
}

// Resizes the stack while keeping the scenes around the current one. oldSize serves only to detect
// an unchanged setting; the real size is read from the array.
void KtView::SetSceneStackSize(int newSize, int oldSize)
{
    if (newSize == oldSize || newSize <= 0 || !m_hasSceneArray)
        return;
    const int have = static_cast<int>(m_scenes.size());
    if (newSize > have) {
        try {
            // Growing appends empty slots, so the top and count stay valid. If the allocation
            // fails, the vector is left as it was.
            m_scenes.resize(static_cast<size_t>(newSize));
        } catch (const std::bad_alloc&) {
            ShowOutOfMemory();
        }
        return;
    }
    std::vector<std::unique_ptr<KtScene>> kept;
    try {
        // The smaller array is allocated before any scene is moved, so a failure here leaves the
        // stack whole.
        kept.resize(static_cast<size_t>(newSize));
    } catch (const std::bad_alloc&) {
        ShowOutOfMemory();
        return;
    }
    const int top = m_sceneTop == kNoScene ? 0 : m_sceneTop;
    // Picks the first scene to keep, with the current one near the middle where possible. For 16
    // scenes, top 10 and new size 8, it is min(8, 6) = 6: scenes 6 to 13 stay. With top 15 it is
    // min(8, 11) = 8, so the range ends at the last scene. The outer max stops it from going below
    // 0.
    const int first = std::max(0, std::min(m_sceneCount - newSize, top - newSize / 2));
    for (int i = first; i < have && i - first < newSize; ++i)
        kept[static_cast<size_t>(i - first)] = std::move(m_scenes[static_cast<size_t>(i)]);
    if (m_sceneTop != kNoScene) {
        // The top moves down with its scene: in the example with top 10 and first 6 it becomes 4.
        m_sceneTop -= first;
        if (m_sceneTop < 0 || m_sceneTop >= newSize)
            m_sceneTop = std::clamp(m_sceneTop, 0, newSize - 1);
    }
    m_sceneCount = std::min(m_sceneCount, newSize);
    // After the swap, kept holds the old array, and the scenes left behind in it are deleted on
    // return.
    m_scenes.swap(kept);
}

// ---- Extents -------------------------------------------------------------------

bool KtView::GetSheetExtent(KtGeExtent& extent) const
{
    KtGeBox2d sheet = m_pDwg ? m_pDwg->SheetBox() : KtGeBox2d(0, 0, 10, 10);
    sheet.Normalize(1e-6);
    extent.set(AcGePoint3d(sheet.Min().x, sheet.Min().y, 0), AcGePoint3d(sheet.Max().x, sheet.Max().y, 0));
    return true;
}

// Falls back to the sheet when there is no drawing or the drawing reports no extent, so the result
// is always true. The flag matters only for a plan view; the 3D branch does not use it.
bool KtView::GetExtent(KtGeExtent& extent, bool flag) const
{
    if (m_pDwg) {
        if (!Is3D()) {
            KtGeBox2d box;
            if (m_pDwg->GetExtent(box, flag)) {
                box.Normalize(1e-6);
                extent.set(AcGePoint3d(box.Min().x, box.Min().y, 0), AcGePoint3d(box.Max().x, box.Max().y, 0));
                return true;
            }
        } else if (m_pDwg->GetListExtent(extent)) {
            return true;
        }
    }
    return GetSheetExtent(extent);
}

// ---- The file record -------------------------------------------------------------

void KtView::Save_CAD3D(KtSaveContext& out) const
{
    out.WriteBox2d(m_box2d);
    out.WriteBox2d(m_sceneBox);
    out.WriteDouble(m_onePixel);
    out.WriteDouble(m_longSpan);
    out.WriteBox2d(m_clipBox2d);
    // The record has two slots for this box and both get the same value. Dropping one would shift
    // all that follows.
    out.WriteBox2d(m_clipBox2d);
    out.WriteBox2d(m_box2WC);
    out.WritePoint(m_devOrigin);
    out.WritePoint(m_devCorner);
    out.WritePoint2d(m_scale2d);
    out.WriteInt(m_projection);
    out.WritePoint3d(m_eye);
    out.WritePoint3d(m_target);
    out.WriteDouble(m_aspect);
    out.WriteAngle(m_viewAngle);
    out.WriteAngle(m_spareAngle1);
    out.WriteAngle(m_spareAngle2);
    out.WriteAngle(m_obliqueAngle);
    out.WriteDouble(m_obliqueScale);
    out.WriteAngle(m_roll);
    out.WriteDouble(m_front);
    out.WriteDouble(m_back);
    out.WriteDouble(m_projPlane);
    out.WriteInt(m_clipFront);
    out.WriteInt(m_clipBack);
    out.WriteBox3d(m_frustum);
    out.WriteMatrix3d(m_view);
    out.WriteMatrix3d(m_viewInv);
    out.WriteMatrix3d(m_proj);
    out.WriteMatrix3d(m_projInv);
    out.WriteVector2d(m_devCentre);
    out.WriteScale2d(m_devHalf);
    out.WriteVector2d(m_offset);
    out.WriteDouble(m_zoom);
}

namespace {

bool Finite(double v)
{
    return std::isfinite(v);
}

// One NaN or infinite entry is enough to reject the matrix.
bool FiniteMatrix(const AcGeMatrix3d& m)
{
    for (const auto& row : m.entry)
        for (double v : row)
            if (!std::isfinite(v))
                return false;
    return true;
}

} // namespace

void KtView::Load_CAD3D(KtLoad& in)
{
    // Read into a copy first: a damaged record leaves this view as it was.
    KtView v(*this);
    // Since v began as a copy of this view, state that is not in the record, such as m_deviceRect,
    // keeps its present value when CopyCamera copies it back.
    in.ReadBox2d(v.m_box2d);
    in.ReadBox2d(v.m_sceneBox);
    in.ReadDouble(v.m_onePixel);
    in.ReadDouble(v.m_longSpan);
    in.ReadBox2d(v.m_clipBox2d);
    // Reads the second slot into the same member, so the later value is the one that counts.
    in.ReadBox2d(v.m_clipBox2d);
    in.ReadBox2d(v.m_box2WC);
    in.ReadPoint(v.m_devOrigin);
    in.ReadPoint(v.m_devCorner);
    in.ReadPoint2d(v.m_scale2d);
    in.ReadInt(v.m_projection);
    in.ReadPoint3d(v.m_eye);
    in.ReadPoint3d(v.m_target);
    in.ReadDouble(v.m_aspect);
    in.ReadAngle(v.m_viewAngle);
    in.ReadAngle(v.m_spareAngle1);
    in.ReadAngle(v.m_spareAngle2);
    in.ReadAngle(v.m_obliqueAngle);
    in.ReadDouble(v.m_obliqueScale);
    in.ReadAngle(v.m_roll);
    in.ReadDouble(v.m_front);
    in.ReadDouble(v.m_back);
    in.ReadDouble(v.m_projPlane);
    in.ReadInt(v.m_clipFront);
    in.ReadInt(v.m_clipBack);
    in.ReadBox3d(v.m_frustum);
    in.ReadMatrix3d(v.m_view);
    in.ReadMatrix3d(v.m_viewInv);
    in.ReadMatrix3d(v.m_proj);
    in.ReadMatrix3d(v.m_projInv);
    in.ReadVector2d(v.m_devCentre);
    in.ReadScale2d(v.m_devHalf);
    in.ReadVector2d(v.m_offset);
    in.ReadDouble(v.m_zoom);
    const double doubles[] = {v.m_onePixel, v.m_longSpan, v.m_aspect, v.m_obliqueScale, v.m_front, v.m_back,
                              v.m_projPlane, v.m_zoom, v.m_devHalf.sx, v.m_devHalf.sy};
    bool ok = true;
    for (double d : doubles)
        ok = ok && Finite(d);
    ok = ok && FiniteMatrix(v.m_view) && FiniteMatrix(v.m_viewInv) && FiniteMatrix(v.m_proj) && FiniteMatrix(v.m_projInv);
    // Reached only if the values checked above are finite, because && stops early. A singular
    // matrix has no inverse, so it could not map points back.
    ok = ok && !v.m_view.isSingular() && !v.m_proj.isSingular();
    if (!ok)
        throw KtFileException(PfFileCause::InvalidFile, 0, in.GetName().c_str(), "The view record holds no usable view.");
    // The only step that changes this view. An exception from a read or from the check above
    // leaves before it.
    CopyCamera(v);
}

void KtView::SetPlaneUC(const AcGePlane& plane)
{
    // The rubber band is drawn against the plane: it is taken away and drawn
    // again exactly when this view's window shows one.
    if (m_pView && m_pView->ShowsRubberBand()) {
        // Must run while m_planeUC still holds the old plane, the one the visible band was drawn
        // against.
        m_pView->Unrubberband();
        m_planeUC = plane;
        m_pView->Rubberband();
        return;
    }
    m_planeUC = plane;
}
