#pragma once
// The camera of one view of a drawing: what part of the drawing a window (or
// a window-less bitmap or print view) shows and how, the mappings between
// local, world, eye, normalised, device and user coordinates, clipping to the
// view volume, the scene stack of earlier views and the view's file record.
//
// World coordinates are inches; eye coordinates have the eye at the origin
// looking down -z, x right and y up; normalised x and y run from -1 to 1
// across the view, depth from 0 at the front plane to -1 at the back plane;
// device coordinates are the client area's pixels, y downwards. Matrices act
// on column vectors.
#include <cstdint>
#include <memory>
#include <vector>

#include "base/hv/HvArray.h"
#include "core/render/KtViewHosts.h"
#include "core/render/KtViewTypes.h"
#include "geometry/ge/AcGePlane.h"
#include "geometry/ge/AcGeScale.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/primitives/KtGeMatrix.h"
#include "geometry/primitives/KtGePoint.h"
#include "geometry/primitives/KtGePointArray.h"

class KtGePolygon;
class KtLoad;
class KtSaveContext;
class KtView;

// One entry of a view's scene stack: a plan-view box (flags 0x01) or a copy
// of the whole view; 0x08 restoring it does not remap the device viewport.
class KtScene {
public:
    KtScene() = default;
    // Copies box when given and takes ownership of view.
    KtScene(uint32_t flags, const KtGeBox2d* box, KtView* view);
    KtScene(const KtScene& other);
    KtScene& operator=(const KtScene& other);
    virtual ~KtScene();
    static std::unique_ptr<KtScene> CreateObject() { return std::make_unique<KtScene>(); }

    uint32_t Flags() const { return m_sceneFlags; }
    const KtGeBox2d& GetRect() const { return m_rect; }
    KtView* GetViewPtr() const { return m_pViewCopy.get(); }

private:
    uint32_t m_sceneFlags = 0;
    KtGeBox2d m_rect;
    std::unique_ptr<KtView> m_pViewCopy;
};

class KtView {
public:
    // View flags (m_flags).
    static constexpr uint32_t kClipActive = 0x02;
    static constexpr uint32_t k3D = 0x04;
    static constexpr uint32_t kMade = 0x10;
    static constexpr uint32_t kIgnorePixelAspect = 0x40;
    static constexpr uint32_t kPalette = 0x400;
    static constexpr uint32_t kNoDirectDrawing = 0x8000;
    static constexpr uint32_t kOrthoTop = 0x20000;
    static constexpr uint32_t kOrthoFront = 0x40000;
    static constexpr uint32_t kOrthoSide = 0x80000;
    static constexpr uint32_t kOrthoAny = 0xE0000;
    static constexpr uint32_t kNoScenes = 0x100000;
    // Map state (m_mapState).
    static constexpr uint32_t kMapped2d = 0x01;
    static constexpr uint32_t kMapped3d = 0x02;
    // Projection kinds that the operations set.
    static constexpr int kPerspective = 0;
    static constexpr int kParallel = 7;
    static constexpr int kOblique = 19;
    // No scene is current.
    static constexpr int32_t kNoScene = static_cast<int32_t>(0x80000000u);
    // Device coordinates are clamped to these.
    static constexpr double kDeviceMin = -16777200.0;
    static constexpr double kDeviceMax = 16777200.0;
    // Command ids the view passes on.
    static constexpr int kCmdFitSelection = 318;
    static constexpr int kCmdZoom = 321;
    static constexpr int kCmdPreviousView = 323;
    static constexpr int kCmdFitExtent = 324;
    static constexpr int kCmdRedraw = 327;
    static constexpr int kCmdNone = static_cast<int>(0x80000000u);
    // The planes of the view volume.
    enum eEdge { kLeft = 0, kRight = 1, kBottom = 2, kTop = 3, kFront = 4, kBack = 5 };

    // drawing, window, surface and view window may each be null.
    KtView(KtViewDrawing* drawing = nullptr, uint32_t flags = 0, PfWindow* window = nullptr, cairo_t* dc = nullptr,
        KtViewWindow* viewWindow = nullptr);
    KtView(const KtView& other);
    KtView& operator=(const KtView& other);
    virtual ~KtView();
    // A view with no drawing, no window and no flags.
    static std::unique_ptr<KtView> CreateObject();

    // ---- Camera and projection --------------------------------------------
    bool IsPerspective() const { return m_projection < 7; }
    bool IsParallel() const { return m_projection >= 7 && m_projection <= 18; }
    bool IsOblique() const { return m_projection >= 19; }
    int Projection() const { return m_projection; }
    bool Is3D() const { return (m_flags & k3D) != 0; }
    uint32_t IsOrthoView() const { return m_flags & kOrthoAny; }
    const KtGePoint3d& EyePoint() const { return m_eye; }
    const KtGePoint3d& TargetPoint() const { return m_target; }
    AcGeVector3d ViewDirection() const { return m_target - m_eye; }
    KtGeAngle ViewAngle() const { return m_viewAngle; }
    KtGeAngle RollAngle() const { return m_roll; }
    double ViewFront() const { return m_front; }
    double ViewBack() const { return m_back; }
    double ViewLeft() const { return m_frustum.Min().x; }
    double ViewRight() const { return m_frustum.Max().x; }
    double ViewBottom() const { return m_frustum.Min().y; }
    double ViewTop() const { return m_frustum.Max().y; }
    const KtGeBox3d& ViewFrustum() const { return m_frustum; }
    double Aspect() const { return m_aspect; }
    double onePixel() const { return m_onePixel; }
    // Entities smaller than this many pixels both ways are drawn as the
    // diagonal of their box, one line an entity: a picture of a whole
    // drawing a few hundred pixels wide (the file's preview) shows its many
    // small entities so. 0 (the default): every entity is drawn whole.
    double SpeckPixels() const { return m_speckPixels; }
    void SetSpeckPixels(double pixels) { m_speckPixels = pixels; }
    const KtGeBox2d& GetBox2WC() const { return m_box2WC; }
    const KtGeBox2d& GetClipBox2WC() const { return m_clipBox2d; }
    // The culling box, set for a while by what draws a part of the drawing
    // into a part of the view and put back by it.
    void SetClipBox2WC(const KtGeBox2d& box) { m_clipBox2d = box; }

    void SetViewAngle(KtGeAngle angle);
    void SetRollAngle(KtGeAngle angle) { m_roll = angle; }
    void SetViewFront(double front);
    void SetViewBack(double back);

    void SetView(const KtGePoint3d& eye, const KtGePoint3d& target);
    void SetPolarView(const KtGePoint3d& target, double distance, KtGeAngle azimuth, KtGeAngle elevation,
                      double front, double back, KtGeAngle lens);
    int Flip();
    void SetParallel();
    void SetPerspective();
    void SetOblique();
    void UpdateFrustum();
    void UpdateMatrices();
    KtGeMatrix3d ViewMatrix() const;
    KtGeMatrix3d ProjectionMatrix() const;
    void MakePyramid(KtGePoint3d points[5]) const;
    void Motion(const AcGeVector3d& v, int mode);
    void Motion(double x, double y, double z, int mode) { Motion(AcGeVector3d(x, y, z), mode); }
    void Rotation(KtGeAngle angle, const AcGeVector3d& axis, int mode);
    void Zoom(double factor, const KtGePoint3d* centre, int flag);
    void SetView(const KtGeExtent& extent, int command);
    void MakeOrthoView(uint32_t kind);
    void Update(int command, uint32_t flags);
    void GetExtent_EC(const KtGeExtent& extent, KtGeBox2d& box) const;
    void GetExtent_NC(const KtGeExtent& extent, KtGeBox2d& box) const;

    // ---- Coordinate mapping -------------------------------------------------
    void MapXYZ_LCtoWC(const KtGePoint3d& p, KtGePoint3d& out) const;
    void MapXYZ_LCtoWC(KtGePoint3d& p) const;
    void MapXYZ_WCtoEC(const KtGePoint3d& p, KtGePoint3d& out) const;
    void MapXYZ_ECtoWC(const KtGePoint3d& p, KtGePoint3d& out) const;
    void MapXYZ_LCtoEC(const KtGePoint3d& p, KtGePoint3d& out) const;
    void MapXYZ_ECtoNC(const KtGePoint3d& p, KtGePoint3d& out) const;
    void MapXYZ_ECtoNC(const KtGePoint3d& p, KtGePoint2d& out) const;
    void MapXYZ_NCtoEC(const KtGePoint3d& p, KtGePoint3d& out) const;
    void MapXYZ_NCtoEC(const KtGePoint2d& p, KtGePoint3d& out) const;
    void MapXYZ_WCtoNC(const KtGePoint3d& p, KtGePoint3d& out) const;
    void MapXYZ_WCtoNC(const KtGePoint3d& p, KtGePoint2d& out) const;
    void MapXYZ_NCtoWC(const KtGePoint3d& p, KtGePoint3d& out) const;
    void MapXYZ_NCtoWC(const KtGePoint2d& p, KtGePoint3d& out) const;
    int MapXYZ_NCtoDC(const KtGePoint2d& p, CPoint& out) const;
    void MapXYZ_DCtoNC(const CPoint& p, KtGePoint2d& out) const;
    int MapXYZ_ECtoDC(const KtGePoint3d& p, CPoint& out) const;
    void MapVector_WCtoNC(const AcGeVector3d& v, AcGeVector2d& out) const;
    bool MapXYZ_WCtoDC(const AcGePoint3d& p, CPoint& out, unsigned flags) const;
    bool MapXYZ_WCtoDC(const KtGePoint2d& p, CPoint& out, unsigned flags) const;
    int MapXYZ_WCtoDC(const KtGePoint2d& p, KtGePoint2d& out, unsigned flags) const;
    // count world points to device points in one pass; each answer as the
    // one-point form gives it (false leaves its device point as it was).
    void MapXYZ_WCtoDC(const AcGePoint3d* points, std::size_t count, CPoint* out, bool* visible) const;
    bool MapXYZ_LCtoDC(const AcGePoint3d& p, CPoint& out, unsigned flags) const;
    bool MapXYZ_LCtoDC(const KtGePoint2d& p, CPoint& out, unsigned flags) const;
    void MapXYZ_DCtoWC(const CPoint& p, KtGePoint3d& out, unsigned flags) const;
    void MapXYZ_DCtoLC(const CPoint& p, KtGePoint3d& out) const;
    void MapXYZ_DCtoUC(const KtGePoint3d& point, const AcGeVector3d& normal, const CPoint& p, KtGePoint3d& out) const;

    int SetView2d(const CRect& rect, KtGeBox2d& box, cairo_t* dc);
    // SetView2d of the view's own window box (first the scene box, when
    // fromScene): the window box and the clip box are widened to the
    // rectangle's shape, so that everything the window shows is drawn.
    int SetOwnView2d(const CRect& rect, bool fromScene);
    int Mapping(const CRect& rect);
    int MapToViewport(const CRect* rect);
    void GetScaleWD(double& x, double& y) const;
    double GetPixelAspect(cairo_t* dc) const;
    double GetPick() const;

    // ---- Clipping -----------------------------------------------------------
    int IsClippedWC(const KtGePoint3d& p) const;
    int IsClippedWC(const KtGeBox3d& box) const;
    int IsClippedEC(const KtGePoint3d& p) const;
    int IsClippedDC(const CPoint& p, bool screen) const;
    bool ClipEdgeEC(eEdge plane, const KtGePoint3d& p, const AcGeVector3d& v, double& t0, double& t1) const;
    int ClipLineEC(KtGePoint3d& p0, KtGePoint3d& p1) const;
    int ClipLineECtoNC(KtGePoint3d& p0, KtGePoint3d& p1) const;
    int ClipLineWC(KtGePoint3d& p0, KtGePoint3d& p1) const;
    int ClipLineLCtoDC(const KtGePoint3d& p0, const KtGePoint3d& p1, CPoint& d0, CPoint& d1) const;
    // The clipped polygon goes to out (which grows as needed); the answer is
    // its point count, 0 when fewer than 3 points remain.
    int ClipPolygon(const KtGePoint3d* points, int count, std::vector<KtGePoint3d>& out) const;
    int ClipFace(const KtGePoint3d* points, uint32_t edges, int count, std::vector<KtGePoint3d>& out,
                 std::vector<bool>* outEdges) const;
    int ClipFace2d(const KtGePoint2d* points, uint32_t edges, int count, std::vector<KtGePoint2d>& out,
                   std::vector<bool>* outEdges) const;
    int ClipPolygon2d(const HvIntArray& rings, const KtGePoint3d* points, int count, HvIntArray& outRings,
                      KtGePoint2dArray& out) const;
    int ClipPolygonEC(const KtGePoint3d* points, int count, KtGePoint3dArray& out) const;
    int ClipPolygonECtoNC(const KtGePoint3d* points, int count, KtGePoint2dArray& out) const;
    int ClipPolygonECtoNC(const KtGePolygon& in, KtGePolygon& out) const;
    void DrawLine(const AcGePoint3d& p0, const AcGePoint3d& p1, cairo_t* dc, uint32_t unused) const;
    void DrawLine(const AcGePoint2d& p0, const AcGePoint2d& p1, cairo_t* dc, uint32_t unused) const;
    void DrawBox(const KtGeBox3d& box, cairo_t* dc, uint32_t unused) const;
    void DrawPolyline(const AcGePoint3d* points, int count, bool closed, cairo_t* dc, uint32_t unused) const;

    // ---- Life, window and scenes --------------------------------------------
    void CopyCamera(const KtView& other);
    KtDC* GetKtDC() const;
    void InvalidateView(const CRect* rect, bool erase, bool update);
    int GetAspect(double& aspect) const;
    void UpdateAspect();
    void Split();
    void Unsplit();
    void Set2d(const KtGeBox2d* box, int command, bool record);
    void New(uint32_t flags);
    int Last();
    int Next();
    void SetSceneStackSize(int newSize, int oldSize);
    bool GetExtent(KtGeExtent& extent, bool flag) const;
    bool GetSheetExtent(KtGeExtent& extent) const;
    // The record in the native file: 964 bytes. Reading refuses non-finite
    // values and singular matrices with a file error, the view unchanged.
    void Save_CAD3D(KtSaveContext& out) const;
    void Load_CAD3D(KtLoad& in);
    AcGePlane PlaneUC() const { return m_planeUC; }
    void SetPlaneUC(const AcGePlane& plane);

    // ---- State read by the drawing context, renderers and view window -------
    uint32_t Flags() const { return m_flags; }
    void SetFlags(uint32_t flags) { m_flags = flags; }
    uint32_t MapState() const { return m_mapState; }
    int RenderType() const { return m_renderType; }
    int RenderEngine() const { return m_renderEngine; }
    void SetRenderType(int type) { m_renderType = type; }
    void SetRenderEngine(int engine) { m_renderEngine = engine; }
    uint32_t RenderFlags() const { return m_renderFlags; }
    void SetRenderFlags(uint32_t flags) { m_renderFlags = flags; }
    uint32_t AutoScroll() const { return m_autoScroll; }
    void SetAutoScroll(uint32_t bits) { m_autoScroll = bits; }
    const KtGeMatrix3d& ViewMatrixSet() const { return m_view; }
    const KtGeMatrix3d& ProjectionMatrixSet() const { return m_proj; }
    const KtGeBox2d& Box2d() const { return m_box2d; }
    const KtGeBox2d& SceneBox() const { return m_sceneBox; }
    const CRect& DeviceRect() const { return m_deviceRect; }
    double LongSpan() const { return m_longSpan; }
    double ZoomFactor() const { return m_zoom; }
    const AcGeVector2d& Offset() const { return m_offset; }
    void SetOffset(const AcGeVector2d& offset) { m_offset = offset; }
    KtGeAngle ObliqueAngle() const { return m_obliqueAngle; }
    double ObliqueScale() const { return m_obliqueScale; }
    void SetObliqueAngle(KtGeAngle a) { m_obliqueAngle = a; }
    void SetObliqueScale(double s) { m_obliqueScale = s; }
    int ClipFront() const { return m_clipFront; }
    int ClipBack() const { return m_clipBack; }
    void SetClipFront(int on) { m_clipFront = on; }
    void SetClipBack(int on) { m_clipBack = on; }
    void SetAspect(double aspect) { m_aspect = aspect; }
    double ProjectionPlane() const { return m_projPlane; }
    int SceneCount() const { return m_sceneCount; }
    int SceneTop() const { return m_sceneTop; }
    int SceneCapacity() const { return static_cast<int>(m_scenes.size()); }
    const KtScene* Scene(int index) const;
    KtViewDrawing* Drawing() const { return m_pDwg; }
    KtViewWindow* ViewWindow() const { return m_pView; }
    PfWindow* Window() const { return m_hWnd; }
    cairo_t* Surface() const { return m_hDC; }
    // The drawing context stores its canvas here while it holds one.
    void SetSurface(cairo_t* dc) { m_hDC = dc; }
    KtGeAngle StepTurnY() const { return m_turnY; }
    KtGeAngle StepTurnX() const { return m_turnX; }
    KtGeAngle StepTurnZ() const { return m_turnZ; }
    double StepForward() const { return m_stepForward; }
    double StepSide() const { return m_stepSide; }
    double StepVertical() const { return m_stepVertical; }

private:
    void CopyFrom(const KtView& other);
    // Mode 0: forward before the view matrix, mode 1 after it (the inverse
    // the other way round); other modes change nothing.
    void ChangeViewMatrices(const KtGeMatrix3d& forward, const KtGeMatrix3d& backward, int mode);
    // Projection kind, zoom 1 and no pan offset, then frustum and matrices.
    void ResetProjection(int kind);
    // Steps the scene stack to index top and shows that scene.
    int ShowScene(int top);
    bool ClientRect(CRect& rect) const;
    bool MakeSceneArray(size_t size);
    void ClearScenes();
    bool Map2dClamped(double wx, double wy, CPoint& out, unsigned flags) const;
    void ObliqueTerms(double& cx, double& cy) const;
    void FitParallel(const KtGeExtent& extent, int command);
    void FitPerspective(const KtGeExtent& extent, int command);
    void CollectCorners(const KtGeExtent& extent, int command, std::vector<KtGePoint3d>& eyeCorners,
                        double* lastZSize) const;
    void StrokeSegments(const std::vector<std::pair<CPoint, CPoint>>& segments, cairo_t* dc) const;
    // The product of projection and view matrix, kept with them, through
    // which world points reach normalised coordinates in one step.
    void ComposeMatrices()
    {
        m_viewProj = m_proj * m_view;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                m_projPairs.entry[r][c][0] = m_projPairs.entry[r][c][1] = m_proj.entry[r][c];
        const auto& m = m_proj.entry;
        m_projPairs.depthOnly = m[2][0] == 0.0 && m[2][1] == 0.0 && m[3][0] == 0.0 && m[3][1] == 0.0;
    }
    bool MapWorldToDevice(const AcGePoint3d& p, CPoint& out) const;

    KtViewWindow* m_pView = nullptr;
    PfWindow* m_hWnd = nullptr;
    uint32_t m_flags = 0;
    int32_t m_renderType = 8;
    int32_t m_renderEngine = 0;
    uint32_t m_renderFlags = 0;
    uint32_t m_mapState = 0;
    KtViewDrawing* m_pDwg = nullptr;
    cairo_t* m_hDC = nullptr;
    int32_t m_sceneCount = 0;
    int32_t m_sceneTop = kNoScene;
    std::vector<std::unique_ptr<KtScene>> m_scenes;
    bool m_hasSceneArray = false;
    uint32_t m_autoScroll = 0;
    double m_stepForward = 800.0, m_stepSide = 400.0, m_stepVertical = 400.0;
    KtGeAngle m_turnY, m_turnX, m_turnZ;
    KtGeBox2d m_box2d;
    KtGeBox2d m_sceneBox;
    KtGeBox2d m_clipBox2d;
    CRect m_deviceRect{0, 0, 100, 100};
    double m_onePixel = 1.0;
    double m_speckPixels = 0.0;
    double m_longSpan = 8300.0;
    KtGePoint3d m_eye{0, 0, 100};
    KtGePoint3d m_target{0, 0, 0};
    KtGeBox2d m_box2WC;
    CPoint m_devOrigin;
    CPoint m_devCorner;
    KtGePoint2d m_scale2d{1.0, -1.0};
    int32_t m_projection = kParallel;
    double m_aspect = 2.0;
    KtGeAngle m_viewAngle{0.5235987755982988};
    KtGeAngle m_spareAngle1, m_spareAngle2;
    KtGeAngle m_obliqueAngle;
    double m_obliqueScale = 1.0;
    KtGeAngle m_roll;
    double m_front = 1.0;
    double m_back = 20000.0;
    double m_projPlane = 20000.0;
    int32_t m_clipFront = 1, m_clipBack = 1;
    KtGeBox3d m_frustum{0, 0, 0, 0, 0, 0};
    KtGeMatrix3d m_view, m_viewInv, m_proj, m_projInv;
    KtGeMatrix3d m_viewProj;
    // m_proj with every entry twice, side by side, so that both ends of a
    // segment go through the projection at once (ClipLineECtoNC); kept with
    // m_proj by ComposeMatrices.
    struct ProjectionPairs {
        alignas(16) double entry[4][4][2] = {{{1, 1}, {0, 0}, {0, 0}, {0, 0}},
                                             {{0, 0}, {1, 1}, {0, 0}, {0, 0}},
                                             {{0, 0}, {0, 0}, {1, 1}, {0, 0}},
                                             {{0, 0}, {0, 0}, {0, 0}, {1, 1}}};
        // Clip-space z and w depend on the eye depth alone, as in every
        // projection the view sets up.
        bool depthOnly = true;
    };
    ProjectionPairs m_projPairs;
    AcGeVector2d m_offset{0, 0};
    double m_zoom = 1.0;
    AcGeVector2d m_devCentre{0, 0};
    AcGeScale2d m_devHalf{1, 1};
    AcGePlane m_planeUC;
};
