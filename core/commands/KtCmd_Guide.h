#pragma once
// Construction guides: the commands that place guide lines and circles in
// the drawing's guide set (KtGeGuides) and the one that deletes the guide
// under the cursor. Guides are no entities: a placed guide marks the
// document modified and redraws every view of the drawing. Each placing
// command stays for the next guide; input that would give no guide (equal
// points, a zero radius, three points on one line, values that are no
// numbers) takes the last point back and waits for more.
#include "core/commands/KtCmd.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGePoint.h"

class KtDwg;

// Command 477 of the guides' bar: every guide of the drawing goes (the
// document marked modified when it had any) and its views are redrawn.
void KtGuidesDeleteAll(KtDwg* dwg);

// The kinds of guide a command places (and the delete command finds).
inline constexpr int kGuideKindLine = 1;
inline constexpr int kGuideKindCircle = 3;
// No guide under the cursor.
inline constexpr int kGuideKindNone = static_cast<int>(0x80000000u);

class KtCmd_Guide : public KtCmd {
public:
    int Init(unsigned wParam, long lParam) override;
    // The guide the command would place: a circle of the centre and radius,
    // or the infinite line through the point along the direction's x and y.
    int DrawRubberbandUser(KtDC* dc, uint32_t flags, void* data) override;
    // Adds the guide to the drawing of the event's view; no entity is made,
    // so it answers null. A guide that is no guide (a zero direction, a
    // radius of 1e-6 or less, values that are no numbers) is not added.
    KtDbEntity* AddEntity(KtEvent* event, unsigned flags) override;

    int Kind() const { return m_kind; }
    const KtGePoint3d& Point() const { return m_point; }
    const AcGeVector3d& Direction() const { return m_direction; }
    double Radius() const { return m_radius; }

protected:
    // Whether the guide held now is one to draw or add.
    bool IsUsable() const;
    // The common start of every placing command: rubber band, saves, keys
    // and cursor.
    void StartPlacing(unsigned maxSaves, unsigned prompt);

    int m_kind = kGuideKindLine;
    KtGePoint3d m_point;
    AcGeVector3d m_direction{0.0, 1.0, 0.0};
    double m_radius = 0.0;
};

// A line through a point along world X (469) or world Y (470).
class KtCmd_GuideLineHorizontal : public KtCmd_Guide {
public:
    void Start() override;
    void Move(KtEvent* event) override;
    void LBDown(KtEvent* event) override;

protected:
    virtual AcGeVector3d Along() const { return AcGeVector3d(1, 0, 0); }
};

class KtCmd_GuideLineVertical : public KtCmd_GuideLineHorizontal {
protected:
    AcGeVector3d Along() const override { return AcGeVector3d(0, 1, 0); }
};

// A line through a point at the drawing's LineAngle (471), followed while
// the cursor moves.
class KtCmd_GuideLineRotated : public KtCmd_GuideLineHorizontal {
protected:
    AcGeVector3d Along() const override;
};

// A line through two points (464).
class KtCmd_GuideLine2Points : public KtCmd_Guide {
public:
    void Start() override;
    void Move(KtEvent* event) override;
    void LBUp(KtEvent* event) override;
};

// A circle of the drawing's CircleRadius about a point (475).
class KtCmd_GuideCircleCenterRadius : public KtCmd_Guide {
public:
    void Start() override;
    void Move(KtEvent* event) override;
    void LBDown(KtEvent* event) override;
};

// A circle from its centre and a point on it (472).
class KtCmd_GuideCircleCenterSide : public KtCmd_Guide {
public:
    void Start() override;
    void Move(KtEvent* event) override;
    void LBUp(KtEvent* event) override;
};

// A circle on a diameter given by two points (473).
class KtCmd_GuideCircleSideSide : public KtCmd_Guide {
public:
    void Start() override;
    void Move(KtEvent* event) override;
    void LBUp(KtEvent* event) override;
};

// A circle through three points (474).
class KtCmd_GuideCircle3Points : public KtCmd_Guide {
public:
    void Start() override;
    void Move(KtEvent* event) override;
    void LBUp(KtEvent* event) override;
};

// Deletes the guide under the cursor (476): lines before circles, the first
// one within the pick radius.
class KtCmd_GuideDelete : public KtCmd {
public:
    int Init(unsigned wParam, long lParam) override;
    void Start() override;
    void Move(KtEvent* event) override;
    void LBDown(KtEvent* event) override;
    // The guide found under the cursor, drawn whole.
    int DrawRubberbandUser(KtDC* dc, uint32_t flags, void* data) override;

    int Kind() const { return m_kind; }
    int Index() const { return m_index; }

private:
    // The pick distance in world units of the event's view.
    double PickDistance(const KtEvent* event) const;

    int m_kind = kGuideKindNone;
    int m_index = kGuideKindNone;
};
