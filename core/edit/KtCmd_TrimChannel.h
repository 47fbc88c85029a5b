#pragma once
// The channel trim: two points define a channel (two parallel lines, one
// through each point, both perpendicular to the segment between them);
// every curve picked afterwards loses the part that lies between the lines,
// each trim one undo step. A right click drops the channel for a new one;
// a right click while entering a channel ends the command.
#include "core/edit/KtCmd_Trim.h"

class KtCmd_TrimChannel : public KtCmd_Trim {
public:
    int Init(unsigned wParam, long lParam) override;
    void Start() override;
    void Restart() override;
    void Move(KtEvent* event) override;
    void LBUp(KtEvent* event) override;
    void RBUp(KtEvent* event) override;

    bool ChannelDefined() const { return m_channelDefined != 0; }
    const AcGeLineSeg3d& ChannelLine1() const { return m_channel1; }
    const AcGeLineSeg3d& ChannelLine2() const { return m_channel2; }

private:
    void TakeChannelPoint(KtEvent* event);
    void PickCurve(KtEvent* event);

    int m_channelDefined = 0;
    int m_rightButtonState = 1;
};

// The two channel lines of the points p1 and p2: each runs from its point
// along the unit vector perpendicular to p2 - p1, to its left. False (the
// lines untouched) when the points are not finite or lie within 1e-6 of
// each other.
bool CAD_TrimChannelLines(const KtGePoint3d& p1, const KtGePoint3d& p2, AcGeLineSeg3d* line1, AcGeLineSeg3d* line2);
