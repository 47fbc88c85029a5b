#pragma once
// The point input command: asks one or more points (at most eight), with
// the rubber band, snapping and drag behaviour the request flags choose,
// and hands the finished request to OnInputDone. A command being waited on
// only collects the points; the entry point that waits ends it.
#include "core/edit/KtCmd_Input.h"

class KtCmd_GetXYZ : public KtCmd_Input {
public:
    KtCmd_GetXYZ();
    // Uses the caller's record instead of its own.
    explicit KtCmd_GetXYZ(CADGET* request);
    ~KtCmd_GetXYZ() override;

    int Init(unsigned wParam, long lParam) override;
    void Restart() override;
    void Start() override;
    void End(unsigned wParam, long lParam) override;
    void Move(KtEvent* event) override;
    void LBDown(KtEvent* event) override;
    void LBUp(KtEvent* event) override;
    void RBUp(KtEvent* event) override;
    // Receives the finished request; nonzero asks for another input.
    virtual int OnInputDone(CADGET* request) = 0;

    // A start point given by the caller: the first point.
    void SeedStartPoint(const KtGePoint3d& point);

protected:
    void Deliver();
    void RestoreBar();

    bool m_barDisabled = false;
    bool m_hasSnapPoint = false;
    CPoint m_snapDevice;
    KtGePoint3d m_snapPoint;
};

// The waited-on point command of the entry points.
class KtCmd_GetXYZWait : public KtCmd_GetXYZ {
public:
    using KtCmd_GetXYZ::KtCmd_GetXYZ;
    int OnInputDone(CADGET* request) override;
};
