#pragma once
// The trim commands: corner, fillet, chamfer, trim to an edge, divide, the
// three boolean operations on regions, join, subdivide and slice. Each picks
// its entities in a view, with its own id as the pick filter, and hands them
// to its geometry engine; a completed pass is one undo step.
//
// Between two picks the first entity is held by its unique id, not only by
// its address: whatever happens to the drawing in between (an undo from the
// keyboard, an engine that rolled back), the second pick finds it again or,
// when it is gone, drops the first pick and asks for it anew.
#include <cstdint>

#include "core/commands/KtCmd.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGePoint.h"

class KtDbEntity;
class KtDbPoly;
class KtDwg;

// The segment index of a pick that is not on a polyline.
inline constexpr int kTrimNoSegment = static_cast<int>(0x80000000u);

class KtCmd_Trim : public KtCmd {
public:
    KtCmd_Trim();
    ~KtCmd_Trim() override;

    // Snap mode 10, then the edit bar's set of the command's one control;
    // 0 when the bar refuses the set (the command does not start).
    int Init(unsigned wParam, long lParam) override;
    // The edit bar's controls go, then the base's end.
    void End(unsigned wParam, long lParam) override;
    // Escape and the right button are the user's ends; any other end comes
    // from a command taking over.
    void SendEnd(unsigned wParam, long lParam) override;
    void RBUp(KtEvent* event) override;

    // The first pick: entity, and on a polyline the segment nearest pick
    // (its ends and bulge into the outputs given); highlighted (only that
    // segment of a polyline) when highlight is non-zero.
    void SetEntity1(const KtGePoint3d& pick, KtDwg* dwg, KtDbEntity* entity, int highlight, KtGePoint3d* start,
                    KtGePoint3d* end, double* bulge);
    // The second pick the same way; the first entity's highlight goes when
    // unhighlight is non-zero.
    void SetEntity2(const KtGePoint3d& pick, KtDwg* dwg, KtDbEntity* entity, int unhighlight);

    KtDbEntity* FirstEntity() const { return m_entity1; }
    int FirstSegment() const { return m_segment1; }
    KtDbEntity* SecondEntity() const { return m_entity2; }
    int SecondSegment() const { return m_segment2; }
    int FirstOnly() const { return m_firstOnly; }
    KtDbEntity* ResultEntity() const { return m_result; }

protected:
    // The first entity found again by its unique id (null, and the pick
    // forgotten, when it is no longer in the drawing).
    KtDbEntity* RefindFirst();
    // The highlight of the first entity, whole or (seg) of one segment.
    void HighlightFirst(bool segmentOnly);
    void UnhighlightFirst();
    // Takes the cursor point by flags (saved or not) and finds the entity
    // under it for this command; null when there is none (a saved point is
    // dropped again). type receives the entity's type code.
    KtDbEntity* Pick(KtEvent* event, unsigned long snapFlags, unsigned hitFlags, int& type);
    // The start of a command of one pick: the left button's release, one
    // point, the prompt and the pick cursor.
    void StartOnePick(unsigned prompt);
    // The saved input point n (0 the first pick).
    KtGePoint3d SavedPoint(unsigned n) const;
    // Drops the newest saved point without a sound.
    void DropLastPoint();
    // The drawing marked modified.
    void MarkModified();
    // The warning beep.
    static void Beep();
    // True when the end being run is the user's (Escape, the right button).
    bool IsUserEnd() const { return m_userEnd; }

    KtGeAngle m_breakAngle;
    KtDbEntity* m_entity1 = nullptr;
    int m_segment1 = kTrimNoSegment;
    KtDbEntity* m_entity2 = nullptr;
    int m_segment2 = kTrimNoSegment;
    AcGeLineSeg3d m_workSegment;
    AcGeLineSeg3d m_channel1;
    AcGeLineSeg3d m_channel2;
    int m_firstOnly = 0;
    KtDbEntity* m_result = nullptr;
    std::uint32_t m_uid1 = 0;
    int m_type1 = kTrimNoSegment;
    int m_type2 = kTrimNoSegment;

private:
    bool m_userEnd = false;
};

// The body the pick-two commands share: the first pick, the second pick and
// the engine, each command's differences in the hooks.
class KtCmd_TrimPair : public KtCmd_Trim {
public:
    void Start() override;
    void LBUp(KtEvent* event) override;
    // Pick-two end: the first pick's highlight goes, then the command ends.
    void End(unsigned wParam, long lParam) override;

protected:
    virtual unsigned FirstPrompt() const = 0;
    virtual unsigned SecondPrompt() const = 0;
    virtual unsigned HitFlags(bool first) const
    {
        (void)first;
        return 0;
    }
    // The first pick: true when taken (the second prompt is shown).
    virtual bool TakeFirst(KtEvent* event, KtDbEntity* picked, int type);
    // The second pick: false refuses it like an empty pick.
    virtual bool AcceptSecond(KtDbEntity* picked, int type)
    {
        (void)picked;
        (void)type;
        return true;
    }
    virtual bool UnhighlightsAtSecond() const { return true; }
    // The engine on the two picks; non-zero on success.
    virtual int RunEngine() = 0;
    virtual void Succeeded();
    virtual void Failed();
    // The end that restarts the command while it holds a pick (edge,
    // boolean) instead of ending it.
    void RestartingEnd(unsigned wParam, long lParam);
};

class KtCmd_TrimCorner : public KtCmd_TrimPair {
protected:
    unsigned FirstPrompt() const override;
    unsigned SecondPrompt() const override;
    int RunEngine() override;
    void Failed() override;
};

class KtCmd_TrimFillet : public KtCmd_TrimPair {
protected:
    unsigned FirstPrompt() const override;
    unsigned SecondPrompt() const override;
    bool TakeFirst(KtEvent* event, KtDbEntity* picked, int type) override;
    int RunEngine() override;
    void Succeeded() override;
    void Failed() override;
};

class KtCmd_TrimChamfer : public KtCmd_TrimFillet {
protected:
    unsigned FirstPrompt() const override;
    unsigned SecondPrompt() const override;
    int RunEngine() override;
    void Failed() override;
};

class KtCmd_TrimEdge : public KtCmd_TrimPair {
public:
    void End(unsigned wParam, long lParam) override;
    void RBUp(KtEvent* event) override;

protected:
    unsigned FirstPrompt() const override;
    unsigned SecondPrompt() const override;
    bool UnhighlightsAtSecond() const override { return false; }
    int RunEngine() override;
    void Succeeded() override;
    void Failed() override;

private:
    bool m_trimmedEdge = false;
};

class KtCmd_TrimDivide : public KtCmd_TrimPair {
public:
    void Start() override;
    void Move(KtEvent* event) override;

protected:
    unsigned FirstPrompt() const override;
    unsigned SecondPrompt() const override;
    bool TakeFirst(KtEvent* event, KtDbEntity* picked, int type) override;
    bool UnhighlightsAtSecond() const override { return false; }
    int RunEngine() override;
    void Succeeded() override;
    void Failed() override;

private:
    int m_ctrlShown = -1;
};

class KtCmd_TrimJoin : public KtCmd_TrimPair {
protected:
    unsigned FirstPrompt() const override;
    unsigned SecondPrompt() const override;
    bool TakeFirst(KtEvent* event, KtDbEntity* picked, int type) override;
    bool AcceptSecond(KtDbEntity* picked, int type) override;
    int RunEngine() override;
};

class KtCmd_TrimBool : public KtCmd_TrimPair {
public:
    void End(unsigned wParam, long lParam) override;

protected:
    unsigned FirstPrompt() const override;
    unsigned SecondPrompt() const override;
    unsigned HitFlags(bool first) const override;
    bool TakeFirst(KtEvent* event, KtDbEntity* picked, int type) override;
    bool AcceptSecond(KtDbEntity* picked, int type) override;
    int RunEngine() override;
    void Succeeded() override;
    void Failed() override;
};

class KtCmd_TrimSubdivide : public KtCmd_Trim {
public:
    void Start() override;
    void LBUp(KtEvent* event) override;
};

class KtCmd_TrimSlice : public KtCmd_Trim {
public:
    void Start() override;
    void LBUp(KtEvent* event) override;
};

// 1 when poly already holds as many vertices as the MaxVertices setting
// allows (message 9534 naming the command is shown), else 0; 0 for null.
int CAD_TrimPolyFull(KtDwg* dwg, KtDbPoly* poly, int commandId);
// The command's one input-bar control put into the edit bar's set for the
// command: the bar's answer (0 when it refuses the set).
int CAD_TrimInitControls(int commandId);
