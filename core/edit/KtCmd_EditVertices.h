#pragma once
// The vertex editor: the points of one selected entity edited in the view.
// Vertex grips are selected by click, Shift-click and box, vertex and
// segment grips are dragged (held to the line, segment or plane their grip
// names), the Delete key removes the selected vertices or segments, and a
// right press on a grip offers the entity's grip commands. The entity's own
// grip operations (gripSelect, gripMove, gripCommand) do the geometry; the
// editor decides which grips, which command and when. Every change to the
// entity is one undo step.
//
// KtCmd_EditVertices (157) runs the editing; it pushes KtCmd_VertexDragGrip
// (38) for a grip drag and KtCmd_VertexDragSelect (56) for a box, each of
// which ends after one button release and returns to it through its Pop.
#include <cstdint>
#include <memory>
#include <optional>

#include "core/commands/KtCmd.h"
#include "core/entities/KtGrip.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGePoint.h"

class KtDbEntity;
class KtGrips;
class KtView;

// The grip commands the editor sends to its entity.
inline constexpr unsigned kVertexCmdSelectAll = 57;
inline constexpr unsigned kVertexCmdDivide = 66;
inline constexpr unsigned kVertexCmdHide = 72;
inline constexpr unsigned kVertexCmdUnhide = 73;
inline constexpr unsigned kVertexCmdDelete = 81;
inline constexpr unsigned kVertexCmdOpen = 82;
inline constexpr unsigned kVertexCmdClose = 83;
inline constexpr unsigned kVertexCmdExtend = 84;
inline constexpr unsigned kVertexCmdRemoveSegment = 599;
inline constexpr unsigned kVertexCmdSegmentMove = 600;

// The point of a grip drag held to grip's limit: the closest point of an
// infinite line or of a segment, the projection along the normal onto a
// plane; the point itself for a free grip (and for other limits).
KtGePoint3d KtVertexHoldToLimit(const KtGrip& grip, const KtGePoint3d& point);

// The fewest vertices a polyline keeps under the Delete key: 3 for a closed
// one or a curve, else 2.
unsigned KtVertexMinimumCount(bool closed, bool curve);

// The Delete key's grip command for the selected grips: 81 when one of
// them is a vertex grip, else 599 (segments); 0 for none.
unsigned KtVertexDeleteCommand(const KtGripArray& selected);

class KtCmd_EditVertices : public KtCmd {
public:
    KtCmd_EditVertices();
    ~KtCmd_EditVertices() override;

    int Init(unsigned wParam, long lParam) override;
    void Start() override;
    void End(unsigned wParam, long lParam) override;
    int Pop(unsigned wParam, long lParam) override;
    int DrawRubberbandUser(KtDC* dc, uint32_t flags, void* data) override;
    void Move(KtEvent* event) override;
    void LBDown(KtEvent* event) override;
    void LBDrag(KtEvent* event) override;
    void LBUp(KtEvent* event) override;
    void LBDoubleClick(KtEvent* event) override;
    void RBDown(KtEvent* event) override;
    void RBUp(KtEvent* event) override;
    int KeyUp(KtEvent* event) override;
    long SubclassAppCommand(int id, int wParam, long lParam) override;
    void Command(int id, unsigned wParam, long lParam) override;
    // The prompt is one of the core's own texts.
    void ShowMsg() override;

    // The entity being edited (found again by its uid); null once it went.
    KtDbEntity* Entity() const;
    // The grip under the last press or right press, in the drawing's live
    // grip set; null for none.
    KtGrip* CurrentGrip() const;
    void ClearCurrentGrip() { m_current.reset(); }
    // The nested commands forget the press once they took it over.
    void ForgetPress() { m_pressed = false; }
    int isPolyClass() const { return m_isPolyClass; }
    int selectOnRelease() const { return m_selectOnRelease; }
    // The drawing's grips while the editor runs.
    KtGrips* Grips() const;

private:
    // What End does for entity: grips deselected, the edit-mode bit and the
    // highlight cleared, a polyline cleaned (and dropped from the selection
    // when the clean-up deleted it).
    void Finish(KtDbEntity* entity);
    // The grip of the live set that stands for the same grip as copy.
    KtGrip* Find(const KtGrip& copy) const;
    // The selected grips of the live set, in grip order; kind 0 takes all
    // kinds, another kind only that kind.
    KtGripArray SelectedGrips(int kind) const;
    void Rebuild();
    void Unhighlight(KtDbEntity* entity);

    std::uint32_t m_entityUid = 0;
    std::optional<KtGrip> m_current;
    int m_isPolyClass = 0;
    int m_selectOnRelease = 0;
    bool m_pressed = false;
    // A right press on a grip answered with a menu (or found none to
    // show): the following right release does not end the editing.
    bool m_keepOnRightUp = false;
};

class KtCmd_VertexDragGrip : public KtCmd {
public:
    KtCmd_VertexDragGrip();
    ~KtCmd_VertexDragGrip() override;

    void Start() override;
    void End(unsigned wParam, long lParam) override;
    int DrawRubberbandUser(KtDC* dc, uint32_t flags, void* data) override;
    void LBDrag(KtEvent* event) override;
    void LBUp(KtEvent* event) override;
    void RBUp(KtEvent* event) override;

    const KtGripArray& MovingGrips() const { return m_moving; }
    const KtDbEntity* MovingCopy() const { return m_copy.get(); }

private:
    KtCmd_EditVertices* Editor() const;
    KtDbEntity* Entity() const;
    // A fresh moving copy of the entity; false when there is none.
    bool FreshCopy();
    // The drag step's motion applied to the copy, outside the undo journal.
    void MoveCopy(KtView* view, KtEvent& event);
    // A segment grip of a polyline with no room for one more vertex: the
    // preview shows no insertion, the release says why.
    bool InsertRefused(const KtEvent& event) const;

    std::uint32_t m_entityUid = 0;
    std::unique_ptr<KtDbEntity> m_copy;
    std::optional<KtGrip> m_grip;
    KtGripArray m_moving;
    std::optional<KtGePoint3d> m_last;
    bool m_copyDrawn = false;
    bool m_ended = false;
};

class KtCmd_VertexDragSelect : public KtCmd {
public:
    void Start() override;
    int DrawRubberband(KtView* view, uint32_t flags, int kind, void* data) override;
    void LBDrag(KtEvent* event) override;
    void LBUp(KtEvent* event) override;

    const KtGeBox3d& Box() const { return m_box; }

private:
    KtCmd_EditVertices* Editor() const;

    KtGeBox3d m_box;
};
