#pragma once
// A hit test: which entities lie under one mouse position of one view, and
// where on them. The request carries the pick box and the matrices that take
// world geometry into the space the box lives in, a transform stack for the
// members of nested entities, the record the tests fill and the entities
// found, nearest first. Entities test themselves against it through their
// isHit, with the point, segment and face-list tests here.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/render/KtViewTypes.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGeMatrix.h"
#include "geometry/primitives/KtGePoint.h"

class KtDbDrawing;
class KtDbEntity;
class KtGeHedron;
class KtGeInstance;
class KtTransform;
class KtView;

// None, in every index field of a result.
inline constexpr int kHitNone = static_cast<int>(0x80000000u);

// One result of a hit test.
class KtHitResult {
public:
    // kind: the hit was recorded by the face-list test (the index fields
    // then refer to the face list), or by any other test.
    static constexpr int kKindHedron = 0;
    static constexpr int kKindEntity = 2;

    // Back to the reset values; the two points stay as they are.
    void Reset();

    KtDbEntity* entity = nullptr;
    KtDbEntity* subEntity = nullptr; // the member hit inside a compound entity
    int kind = kKindEntity;
    int vertex = kHitNone;
    int edgeStart = kHitNone;
    int edgeEnd = kHitNone;
    int face = kHitNone;
    KtGePoint3d firstPoint;  // the point, vertex or segment start hit (world)
    KtGePoint3d secondPoint; // the segment or edge end
    int onArc = 0;           // 1: the hit lay on an arc part of the entity
    double depth = 0;        // larger is nearer the viewer
};

// The results of a hit test; it owns its records, and a copy copies every one.
class KtHitList {
public:
    KtHitList() = default;
    KtHitList(const KtHitList& other);
    KtHitList& operator=(const KtHitList& other);
    KtHitList(KtHitList&&) noexcept = default;
    KtHitList& operator=(KtHitList&&) noexcept = default;
    ~KtHitList() = default;

    std::size_t GetCount() const { return m_records.size(); }
    bool IsEmpty() const { return m_records.empty(); }
    KtHitResult* GetAt(std::size_t index) const
    {
        return index < m_records.size() ? m_records[index].get() : nullptr;
    }
    // A copy of record inserted before the first record of smaller depth, or
    // at the end: records of equal depth keep the order they came in.
    void InsertByDepth(const KtHitResult& record);
    void RemoveAll() { m_records.clear(); }

private:
    std::vector<std::unique_ptr<KtHitResult>> m_records;
};

// A hit-test request for one device point of one view.
class KtHit {
public:
    // Request flags.
    static constexpr unsigned kTestVertices = 0x0001;
    static constexpr unsigned kTestEdges = 0x0002;
    static constexpr unsigned kTestFaces = 0x0004;
    static constexpr unsigned kFrontOnly = 0x0008; // edges and faces facing the eye
    static constexpr unsigned k3DView = 0x0010;
    static constexpr unsigned kPlanView = 0x0020;
    static constexpr unsigned kStack2D = 0x0100;
    static constexpr unsigned kTestsTransform = 0x0200; // plan view: the tests apply the stack
    static constexpr unsigned kNormalised = 0x0400;     // 3-D view: compare in normalised coordinates
    static constexpr unsigned kHighlight = 0x1000;        // highlight the entity found
    static constexpr unsigned kNoInsertionPoint = 0x2000; // an insert is not hit by its position
    static constexpr unsigned kInside = 0x4000;           // a closed shape is hit anywhere inside
    static constexpr unsigned kCollect = 0x8000;
    static constexpr unsigned kCentres = 0x10000; // centres are hit too
    static constexpr unsigned kFills = 0x20000;   // a filled poly is hit inside its fill
    // The command id grips ask with, and the one whose face-list test
    // takes vertices and edges but never faces.
    static constexpr int kGripCommand = 101;
    static constexpr int kEdgeCommand = 418;

    // A placeholder: no view, the origin, command 101, flags 1.
    KtHit();
    KtHit(KtView* view, const CPoint& point, int command, unsigned flags);
    KtHit(const KtHit& other);
    // Copies everything but the transform stack, which the target keeps; the
    // cursor goes back to none.
    KtHit& operator=(const KtHit& other);
    ~KtHit();

    KtView* GetView() const { return m_view; }
    KtGePoint3d GetEye() const;
    KtGePoint3d GetTarget() const;

    // The transform stack of nested entities.
    void push(const KtGeInstance& instance);
    void push(const KtGeMatrix3d& matrix);
    void pop();

    // 1 when the point lies within the aperture.
    int isOn(const KtGePoint3d& point, int untransformed = 0);
    // 1 when the segment passes within the aperture; a segment without
    // length counts as its start point only with pointIfDegenerate.
    int isOn(const KtGePoint3d& start, const KtGePoint3d& end, int pointIfDegenerate = 0, int untransformed = 0);
    // 1 when a vertex, edge or face of the face list is under the point.
    int isOn(const KtGeHedron& hedron);
    // Whether a segment in the pick box's space touches the pick box.
    int SegHitNCBox(const KtGePoint2d& a, const KtGePoint2d& b) const;
    // The snap point of the last face-list hit; only mode 1 is served.
    int isSnap(const KtGeHedron& hedron, int mode, KtGePoint3d& out) const;

    void AddEntity(KtDbEntity* entity);
    unsigned GetEntityCount() const { return static_cast<unsigned>(m_results.GetCount()); }
    KtDbEntity* GetEntity(int index) const;
    void GetReset();
    KtDbEntity* GetNext(int wrap);
    // The record GetNext returned last (the last record while the cursor is
    // none: on a fresh request, or once it went past the end); null when
    // there are no records or GetReset was the last call.
    KtHitResult* GetCurrentHitResult() const;

    // ---- The request's state, read by the entities' own tests -------------
    int CommandId() const { return m_command; }
    unsigned Flags() const { return m_flags; }
    void SetFlags(unsigned flags) { m_flags = flags; }
    const CPoint& DevicePoint() const { return m_point; }
    const KtGePoint2d& HitPoint() const { return m_hitPoint; }
    const AcGePoint2d& WorldPoint() const { return m_worldPoint; }
    const KtGeBox2d& PickBox() const { return m_box; }
    int PickRadius() const { return m_pickRadius; }
    double NormalisedAperture() const { return m_apertureNC; }
    double WorldAperture() const { return m_apertureWC; }
    const KtGeMatrix3d& ViewMatrix() const { return m_viewMatrix; }
    const KtGeMatrix3d& EyeMatrix() const { return m_eyeMatrix; }
    KtTransform* Transform() const { return m_transform.get(); }
    KtHitResult& CurrentResult() { return m_result; }
    const KtHitResult& CurrentResult() const { return m_result; }
    int Nested() const { return m_nested; }
    void SetNested(int nested) { m_nested = nested; }
    // The drawing whose walker 0 the hit walks step; null: they find nothing.
    KtDbDrawing* Drawing() const { return m_drawing; }
    void SetDrawing(KtDbDrawing* drawing) { m_drawing = drawing; }
    const KtHitList& Results() const { return m_results; }

private:
    static constexpr std::size_t kNoCursor = static_cast<std::size_t>(-1);

    void Recompute(bool eyeToo);
    // The stack's 2-D matrix applied to x, y unless the stack is the
    // identity or untransformed is set.
    AcGePoint2d PlanPoint(const KtGePoint3d& p, int untransformed) const;

    KtView* m_view = nullptr;
    KtDbDrawing* m_drawing = nullptr;
    int m_command = kGripCommand;
    unsigned m_flags = 0;
    CPoint m_point;
    KtGePoint2d m_hitPoint;
    AcGePoint2d m_worldPoint;
    KtGeBox2d m_box;
    int m_pickRadius = 0;
    double m_apertureNC = 0;
    double m_apertureWC = 0;
    KtGeMatrix3d m_viewMatrix;
    KtGeMatrix3d m_eyeMatrix;
    std::unique_ptr<KtTransform> m_transform;
    KtHitResult m_result;
    int m_nested = 0;
    std::size_t m_cursor = kNoCursor;
    KtHitList m_results;
};
