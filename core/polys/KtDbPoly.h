#pragma once
// The polyline entity: open polylines, closed polygons with holes, circles
// given by two points, regular polygons, spline and fitted curves. Each
// segment is a line or an arc (a bulge) and may carry widths and be hidden;
// the poly lies in the plane of its normal and may be extruded along it.
//
// Geometry comes in through SetPOLY or Set and goes out through GetPOLY,
// GetPolyPtr or Get. Every change of points, flags, widths, thickness or
// normal ends in ClearCache, so the caches (planarity, extent, curve points,
// face list, hedron) always describe the current geometry. The vertex array
// always has as many records as there are points, or is absent.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/hv/HvArray.h"
#include "core/entities/KtDbEntity.h"
#include "geometry/ge/AcGeVector.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/primitives/KtGeMatrix.h"
#include "geometry/primitives/KtGePoint.h"
#include "geometry/primitives/KtGePointArray.h"
#include "geometry/primitives/KtGeVertex.h"

class AcGeCircArc3d;
class AcGeLineSeg3d;
class KtGeCircArc2d;
class KtGeFacelist2d;
class KtGePolygon;
class KtGeInstance;
class KtHatchLine;
class KtHatchPattern;

class KtDbPoly : public KtDbEntity {
public:
    // Poly flags.
    static constexpr std::uint32_t kClosed = 0x1;
    static constexpr std::uint32_t kCircle = 0x4;
    static constexpr std::uint32_t kSpline = 0x8;
    static constexpr std::uint32_t kFitted = 0x10;
    static constexpr std::uint32_t kHasVertexData = 0x20;
    static constexpr std::uint32_t kCircumscribed = 0x100;
    static constexpr std::uint32_t kInscribed = 0x200;
    static constexpr std::uint32_t kRegular = kCircumscribed | kInscribed;
    static constexpr std::uint32_t kOpened = 0x400;
    static constexpr std::uint32_t kSegmentHighlight = 0x10000;
    static constexpr std::uint32_t kHedronFailed = 0x40000000;
    static constexpr std::uint32_t kCacheMark = 0x80000000;
    // Vertex flags beyond those of KtGeVertex.
    static constexpr std::uint32_t kVertexMarked = 0x2;
    static constexpr std::uint32_t kVertexSelected = 0x8;
    // Entity type codes and the class.
    static constexpr std::int32_t kTypeOpen = 4;
    static constexpr std::int32_t kTypeRegular = 5;
    static constexpr std::int32_t kTypeClosed = 6;
    static constexpr std::int32_t kTypeCurve = 7;
    static constexpr std::int32_t kClass = 3;
    // Mode bit of the property record that draws the current segment.
    static constexpr std::uint32_t kModeSegmentHighlight = 0x10;
    static constexpr int kEditRows = 4;
    // "Memory allocation failed." (8662) as an error.
    static constexpr KtStatus kStatusNoMemory = 0x21D60020;
    // The grip commands of the edit bar.
    static constexpr int kCmdSelectAll = 57;
    static constexpr int kCmdDivide = 66;
    static constexpr int kCmdHide = 72;
    static constexpr int kCmdUnhide = 73;
    static constexpr int kCmdDelete = 81;
    static constexpr int kCmdOpen = 82;
    static constexpr int kCmdClose = 83;
    static constexpr int kCmdExtend = 84;
    static constexpr int kCmdGrip = 85; // handled by the grip machinery
    static constexpr int kCmdEditVertices = 157;
    static constexpr int kCmdRemoveSegment = 599;
    static constexpr int kCmdSegmentMove = 600;
    // The edit-bar controls a grip offers.
    static constexpr int kCtlVertex = 3011;
    static constexpr int kCtlVerticesAlign = 3012;
    static constexpr int kCtlVerticesSetX = 3013;
    static constexpr int kCtlVerticesSetY = 3014;
    static constexpr int kCtlVerticesSetZ = 3015;
    static constexpr int kCtlSegBulge = 3016;
    static constexpr int kCtlSegWidth = 3017;
    static constexpr int kCtlSegHide = 3018;
    static constexpr int kCtlMessage = 2374;

    // What a hatch line piece of the poly's fill is tested against, for the
    // hatch-line walk that calls TestSegment or TestPoint with every piece:
    // a click (kind 1, a KtHit), a window (kind 2, a KtGeBox2d) or a fence
    // (kind 3, an open KtGePoly). True when the piece touches it.
    struct _HatchLineTest {
        static constexpr int kHit = 1;
        static constexpr int kWindow = 2;
        static constexpr int kFence = 3;
        int kind = 0;
        KtHit* hit = nullptr;
        const KtGeBox2d* window = nullptr;
        const KtGePoly* fence = nullptr;
        bool TestSegment(const KtGePoint3d& p, const KtGePoint3d& q) const;
        bool TestPoint(const KtGePoint3d& p) const;
    };

    static const KtDbClass classKtDbPoly;
    static std::unique_ptr<KtDbEntity> CreateObject() { return std::make_unique<KtDbPoly>(); }
    static const KtDbClass& GetThisClass() { return classKtDbPoly; }
    static const KtDbClass& GetRuntimeClassFromOutsideDLL() { return classKtDbPoly; }

    // The poly type 1 to 8 of a flag word: spline 5/6, fitted 7/8, circle
    // 3/4, else 1/2 (the second when closed), tested in that order.
    static std::int32_t PolyFlagToType(std::uint32_t flags);
    // The entity type code of a flag word (4 to 7).
    static std::int32_t TypeOfFlags(std::uint32_t flags);

    KtDbPoly();
    KtDbPoly(const KtDbPoly& other);
    KtDbPoly& operator=(const KtDbPoly& other);
    ~KtDbPoly() override;

    // ---- Geometry in and out --------------------------------------------------
    KtStatus SetPOLY(const KtGePoly& poly);
    KtStatus Set(const KtGePolygon& polygon);
    // Without buffers the record borrows the entity's arrays. With buffers
    // of its own, its count on entry is how many records they hold: a poly
    // with more vertices is refused (false, the record as it was).
    bool GetPOLY(KtGePoly& poly) const override;
    void GetPolyPtr(KtGePoly& poly) const;
    void Get(KtGePolygon& polygon) const;
    bool GetPolyArrays(KtGePoint3d*& points, KtGeVertex*& vertices) override;
    bool HasVertexData() const { return (m_flags & kHasVertexData) && !m_vertices.empty(); }
    bool IsClosed() const { return (m_flags & kClosed) != 0; }
    std::uint32_t VertexCount() const { return m_count; }
    std::int32_t PolyType() const { return m_polyType; }
    const KtGePoint3d* Points() const { return m_points.empty() ? nullptr : m_points.data(); }
    const KtGeVertex* Vertices() const { return HasVertexData() ? m_vertices.data() : nullptr; }
    // Segment index: from point index to the next vertex of its loop (at a
    // loop's end of a closed poly back to the loop's first point) with the
    // bulge stored at its start; 1 for an index of a point (not the last of
    // an open poly), 0 otherwise with nothing written. An index without a
    // next vertex leaves segment as it was.
    int GetSegment(int index, AcGeLineSeg3d& segment, double& bulge) const;
    // The vertex index's segment runs to; -1 when there is none.
    int NextVertex(int index) const;
    // Nonzero with the segment's arc when it bulges.
    int GetBulge(int index, KtGeCircArc2d& arc) const;
    // The segment's arc in the poly's plane: 1 when the vertex starts an
    // arc to a next vertex of a planar poly and the arc was made; 0 with the
    // arc untouched otherwise.
    int GetBulge(int index, AcGeCircArc3d& arc) const;
    double thickness() const { return m_thickness; }
    void setThickness(double t);
    double Width() const { return m_width; }
    void SetWidth(double w);
    // Moves vertex index to point unless that makes a zero-length segment
    // with a neighbour (allowed beside a selected neighbour when force is
    // 0) or an arc that cannot be made; 1 when moved, else 0.
    int SetPolyPt(int index, const KtGePoint3d& point, int force);
    // The opacity (0 to 100) of a planner transparency field's text: 100
    // less the percent, which is read as a whole number and held to 0..100;
    // an empty or unreadable text is no transparency.
    static int OpacityOfTransparency(const std::string& text);
    // The point tolerance the cached curve points were made for (-1: none).
    double curveTolerance() const { return m_curveTolerance; }
    int currentSeg() const { return m_currentSeg; }
    void setCurrentSeg(int segment) { m_currentSeg = segment; }
    bool isPlanar() const;
    bool isClockwise() const;
    // The cached wide outline at the detail level, built when it has no
    // points or was built for another level; dropped with every change.
    KtGeFacelist2d* GetFaceList(unsigned level);

    // ---- Base operations, in slot order -----------------------------------------
    const KtDbClass& GetRuntimeClass() const override { return classKtDbPoly; }
    bool IsGeometryValid() override;
    std::string GetEntityName() const override;
    std::int32_t GetTYPE() const override { return Type(); }
    using KtDbEntity::GetTYPE;
    std::int32_t Type() const override { return TypeOfFlags(m_flags); }
    std::int32_t Class() const override { return kClass; }
    int IsSelectable(std::int32_t commandId, int flag) override;
    int RegionTest2D(int mode, const KtGeBox2d& box, const KtGePoly& poly, KtView* view) override;
    int RegionTest3D(int mode, const KtGeBox3d& box, const KtGePoly& poly, KtView* view) override;
    int IsOnFence(KtTransform& transform, const KtGePoint3d* points, int count, KtView* view) override;
    KtStatus Render(KtDC* dc, unsigned renderFlags) override;
    void AppendContextMenu_Edit(int how, KtCmd* cmd) override;
    KtSet* ConvertTo(const KtDbClass* cls, std::uint32_t flags) override;
    KtSet* Convert(int code, std::uint32_t flags) override;
    int CanExplode() override;
    KtSet* Explode(std::uint32_t flags) override;
    KtSet* ConvertForTransform(int how) override;
    KtStatus RubberbandGripEdit(KtDC* dc, int how) const override;
    int GetGripPoints(KtGripArray& grips, std::uint32_t flags) const override;
    int isHit(KtHit& hit) override;
    int TransformBy(const KtGeMatrix3d& m) override;
    int Stretch2D(const KtStretch& stretch, KtSet& set) override;
    int Stretch3D(KtView* view, const KtStretch& stretch, KtSet& set) override;
    KtGeMatrix3d ECSMatrix() const override;
    AcGeVector3d normal() const override { return m_normal; }
    void setNormal(const AcGeVector3d& n) override;
    int CanExtrude() override { return 1; }
    KtSet* ExtrudeBy(const KtGeMatrix3d& m) override;
    void AddControls(KtControlBarFace* control, int how) override;
    const KtGeHedron* GetHedron() const override;
    void GetFieldPosition(KtGePoint3d& position) override;
    int HasMaterial() const override;
    void SetProperty(const KtProperty& property) override;
    void SetPen(std::int32_t pen, bool record) override;
    bool GetExtent(KtGeExtent& extent) override;
    void SetExtentDirty() override;
    void ClearCache() override;
    int TrimChannelMath(const AcGeLineSeg3d& a, const AcGeLineSeg3d& b, const KtGePoint3d& point) override;
    std::unique_ptr<KtDbEntity> Copy() const override { return std::make_unique<KtDbPoly>(*this); }
    int DoubleClick() override;
    int GetAbout(KtGePoint3d& point) const override;
    KtSet* Flatten(const AcGePlane& plane) const override;
    bool Is3D() const override;
    void Save_CAD3D(KtSaveContext& ctx) override;
    void Load_CAD3D(KtLoad& load) override;
    int gripMove(KtView* view, KtGripArray& grips, KtEvent& event) override;
    int gripMove(KtView* view, KtGrip& grip, KtEvent& event) override;
    void gripCommand(KtView* view, KtGripArray& grips, unsigned command) override;
    void gripCommand(KtView* view, KtGrip& grip, unsigned command) override;
    void gripSelect(KtView* view, KtGrip* grip, KtEvent& event, int how) override;
    std::uint32_t MPF() override;
    void Inquire(KtDlg_InquireProperties* dialog) override;
    int EditDlgID() override;
    EDITDLGDATA* EditDlgDataPtr() override;
    int EditDlgDataCount() override { return kEditRows; }
    void EditDlgSetData() override;
    // The bulge within MaxBulge either way, as the segment's bulge control
    // takes it.
    int EditDlgDataValidate(PfWindow* dialog, EDITDLGDATA* item) override;
    void EditDlgApply() override;

    // ---- Added operations, in slot order ------------------------------------------
    virtual void Highlight(int segment, int flag);
    using KtDbEntity::Highlight;
    virtual std::uint32_t PolyFlags() const { return m_flags; }
    virtual void SetPolyFlags(std::uint32_t flags);
    virtual int NumberHoles() const;
    virtual void HideAllEdges();
    virtual void HideHoleEdges();
    virtual void ClearCurvePts();
    // The generated points of a spline or fitted curve, cached from the
    // outline's centreline on first use; none for other polys.
    virtual const KtGePoint3d* GetCurvePts(double tolerance, std::uint32_t& count);
    virtual void DeleteFaceList();
    // Every segment has one width, stored in width when given: a curve by
    // its overall width (not zero), any other poly only by its vertex
    // records (without them, false).
    virtual bool IsConstantWC(double* width = nullptr) const;

protected:
    KtGeHedron* CreateHedron() const override;

    // Whether the hatch lines laid over outline (the poly's own plane) meet
    // test: angle (radians) and scale take the place of the fill's hatch
    // rotation and scale. Only a hatch fill (method 2) is tested.
    bool IsHitHatch(KtGePoly& outline, double angle, double scale, const KtView* view, _HatchLineTest& test);
    bool IsHitHatchPattern(KtHatchPattern* pattern, HvIntArray& counts, KtGePoint2dArray& points, double angle,
        double scale, const KtView* view, _HatchLineTest& test);
    bool IsHitHatchLine(KtHatchLine* line, HvIntArray& counts, KtGePoint2dArray& points, double angle, double scale,
        _HatchLineTest& test);
    bool IsHitHatchSeg(KtHatchLine* line, AcGeVector2d& direction, double phase, double x1, double x2, double y,
        KtGeMatrix2d toWorld, double scale, _HatchLineTest& test);
    bool IsHitHatchPart(HvIntArray& counts, KtGePoint2dArray& points, KtGeInstance& family, _HatchLineTest& test);
    // The hatch test of this poly with its own angle and scale; false when
    // it has no hatch fill or no outline to lay it over.
    bool HitsOwnHatch(const KtView* view, _HatchLineTest& test);
    void CopyData(const KtDbPoly& other);

    // The grip commands (the grip's id is checked by gripCommand).
    void gripCmd_OnSelectAll(KtView* view, KtGrip& grip);
    void gripCmd_OnHide(KtView* view, KtGrip& grip);
    void gripCmd_OnUnhide(KtView* view, KtGrip& grip);
    void gripCmd_OnDelete(KtView* view, KtGrip& grip);
    void gripCmd_OnOpen(KtView* view, KtGrip& grip);
    void gripCmd_OnExtend(KtView* view, KtGrip& grip);
    void gripCmd_OnClose(KtView* view, KtGrip& grip);
    void gripCmd_OnDivide(KtView* view, KtGrip& grip);
    void gripCmd_OnRemoveSegment(KtView* view, KtGrip& grip);

private:
    // The points the arrays agree on.
    std::uint32_t PointCount() const;
    // The first index of the loop that holds index (0 without vertex data).
    int LoopStartOf(int index) const;
    // Where the segment from index ends: the next point of its loop, or the
    // loop's first after its last.
    int SegmentEndOf(int index) const;
    bool IsGripOfThis(const KtGrip& grip) const;
    // Vertex records for every point, both widths the overall width.
    void MakeVertexData();
    bool VertexSelected(std::uint32_t index) const;
    void ClearVertexSelection();
    // A regular polygon edited by hand is one no longer.
    void DropRegular();
    // Points and records start at first, keeping their ring order.
    void RotateToStartAt(std::size_t first);

    // Keeps the count records of source when one of them carries anything
    // (flags, a bulge, a width), else none; flag 0x20 follows. Throws
    // std::bad_alloc when the array cannot be had.
    void TakeVertices(const KtGeVertex* source, std::uint32_t count);

    AcGeVector3d m_normal{0.0, 0.0, 1.0};
    mutable std::int32_t m_planar = -1;
    double m_thickness = 0.0;
    // Mutable for the hedron-failed mark that GetHedron sets.
    mutable std::uint32_t m_flags = 0;
    std::int32_t m_polyType = 0;
    std::uint32_t m_count = 0;
    std::vector<KtGePoint3d> m_points;
    std::vector<KtGeVertex> m_vertices;
    double m_width = 0.0;
    std::int32_t m_currentSeg = -1;
    std::vector<KtGePoint3d> m_curvePoints;
    double m_curveTolerance = -1.0;
    KtGeExtent m_extent;
    mutable std::unique_ptr<KtGeHedron> m_hedron;
    std::unique_ptr<KtGeFacelist2d> m_faceList;
};
