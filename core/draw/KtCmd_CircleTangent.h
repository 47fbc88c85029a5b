#pragma once
// The circles that touch picked entities: of the drawing's CircleRadius
// touching two (237), and touching three (238). Lines, arcs, circles and
// single polyline segments can be picked; while the user looks for the last
// one the command previews the circle with the entity under the pointer in
// the highlight colour. The picks are kept by the entity's UID (and a
// group member's place), found again at every event: once a picked entity
// is gone (deleted, undone) the command starts its circle over. Command 238
// keeps a pick history so that no entity, or polyline segment, is picked
// twice for one circle.
#include <cstdint>
#include <list>
#include <memory>

#include "core/draw/KtCmd_Circle.h"

class KtDC;
class KtDbEntity;

// One pick of the history.
class Selection {
public:
    virtual ~Selection() = default;
    // 1 when other is a record of the same kind picking the same thing.
    virtual int Matches(const Selection* other) const = 0;
    virtual std::unique_ptr<Selection> Clone() const = 0;
};

// A whole entity, by its UID and the place of a group member (-1 none).
class EntitySelection : public Selection {
public:
    EntitySelection(std::uint32_t uid, int member) : entity(uid), member(member) {}
    int Matches(const Selection* other) const override;
    std::unique_ptr<Selection> Clone() const override { return std::make_unique<EntitySelection>(*this); }
    std::uint32_t entity;
    int member;
};

// One segment of a polyline.
class PolySelection : public Selection {
public:
    PolySelection(std::uint32_t uid, int member, int segment) : entity(uid), member(member), segment(segment) {}
    int Matches(const Selection* other) const override;
    std::unique_ptr<Selection> Clone() const override { return std::make_unique<PolySelection>(*this); }
    std::uint32_t entity;
    int member;
    int segment;
};

class SelectionHistory {
public:
    virtual ~SelectionHistory() = default;
    virtual int Contains(const Selection* selection) const = 0;
    // The history takes selection.
    virtual void Add(std::unique_ptr<Selection> selection) = 0;
    virtual void Clear() = 0;
};

class CircleTanSelectionHistory : public SelectionHistory {
public:
    int Contains(const Selection* selection) const override;
    void Add(std::unique_ptr<Selection> selection) override;
    void Clear() override { m_list.clear(); }
    std::size_t Count() const { return m_list.size(); }

private:
    std::list<std::unique_ptr<Selection>> m_list;
};

// What the tangent commands share: the picks, the candidate and the preview.
class KtCmd_CircleTangent : public KtCmd_Circle {
public:
    void End(unsigned wParam, long lParam) override;
    int DrawRubberbandUser(KtDC* dc, uint32_t flags, void* data) override;

    // The preview circle (centre and radius) while a candidate is shown.
    const KtGeCircArc2d& GetPreview() const { return m_rubber.arc2; }
    // The candidate under the pointer, found again; null when none.
    KtDbEntity* GetCandidate();

protected:
    // A picked entity kept between events.
    struct Pick {
        std::uint32_t uid = 0;
        int member = -1;           // the member's place in a picked group
        int segment = kCmdNone;    // the polyline segment, or none
        KtGePoint3d point;
        bool set = false;
    };
    // The start shared by both: picks and candidate forgotten, the prompt,
    // the picking cursor and the preview as a rubber band of its own.
    void StartPicking(unsigned picks);
    // The entity under the event's pointer (a group's picked member) into
    // pick, with its polyline segment; null when there is none. move is the
    // search of a moving pointer.
    KtDbEntity* PickAt(KtEvent* event, bool move, Pick& pick);
    // The entity of pick found again; null once it is gone.
    KtDbEntity* Resolve(const Pick& pick);
    // Whether the first count picks are all still in the drawing; when one
    // is gone the highlights go and the circle starts over.
    bool PicksAlive(unsigned count);
    void Highlight(const Pick& pick, bool on);
    // The history record of pick.
    static std::unique_ptr<Selection> RecordOf(const Pick& pick);

    Pick m_picks[3];
    Pick m_candidate;
};

class KtCmd_CircleTangent2 : public KtCmd_CircleTangent {
public:
    void Start() override;
    void Move(KtEvent* event) override;
    void LBUp(KtEvent* event) override;
};

class KtCmd_CircleTangent3 : public KtCmd_CircleTangent {
public:
    ~KtCmd_CircleTangent3() override;
    int Init(unsigned wParam, long lParam) override;
    void Start() override;
    void Move(KtEvent* event) override;
    void LBUp(KtEvent* event) override;

    const CircleTanSelectionHistory* History() const { return m_history.get(); }

private:
    std::unique_ptr<CircleTanSelectionHistory> m_history;
};

// Draws candidate (only its polyline segment segment) with the rubber-band
// pen in the colour that turns its own into the HighlightColor.
void CAD_DrawTangentCandidate(KtDC* dc, KtDbEntity* candidate, int segment);
