#pragma once
// The angle, distance and scalar input commands: an angle from two or three
// points, a typed expression or an entity; a distance between two points,
// typed or of an entity; a scalar as the ratio of a To distance to a From
// distance. Each fills the request record and hands it to OnInputDone; the
// waiting variants only collect the answer for the entry points.
#include "core/edit/KtCmd_Input.h"

class KtCmd_GetAngle : public KtCmd_Input {
public:
    KtCmd_GetAngle() = default;
    explicit KtCmd_GetAngle(CADGET* request) : KtCmd_Input(request) {}
    ~KtCmd_GetAngle() override;

    void Restart() override;
    void Start() override;
    void End(unsigned wParam, long lParam) override;
    int Character(KtEvent* event) override;
    void Move(KtEvent* event) override;
    void LBDown(KtEvent* event) override;
    void LBUp(KtEvent* event) override;
    virtual int OnInputDone(CADGET* request) = 0;

protected:
    // Hands over an angle as measured (oriented here).
    void Deliver(double radians);
    void SetModeFromKeys(unsigned keys);

    bool m_barDisabled = false;
    bool m_delivered = false;
    unsigned m_keys = ~0u;
};

class KtCmd_GetDistance : public KtCmd_Input {
public:
    KtCmd_GetDistance() = default;
    explicit KtCmd_GetDistance(CADGET* request) : KtCmd_Input(request) {}
    ~KtCmd_GetDistance() override;

    void Restart() override;
    void Start() override;
    void End(unsigned wParam, long lParam) override;
    void SetMsgPrompt(unsigned id) override;
    int Character(KtEvent* event) override;
    void Move(KtEvent* event) override;
    void LBDown(KtEvent* event) override;
    void LBUp(KtEvent* event) override;
    virtual int OnInputDone(CADGET* request) = 0;

protected:
    void Deliver(double distance);
    bool UnderScalar() const;

    bool m_barDisabled = false;
    bool m_delivered = false;
    int m_lockBefore = 0;
};

class KtCmd_GetScalar : public KtCmd_Input {
public:
    KtCmd_GetScalar() = default;
    explicit KtCmd_GetScalar(CADGET* request) : KtCmd_Input(request) {}

    int Init(unsigned wParam, long lParam) override;
    void Restart() override;
    void End(unsigned wParam, long lParam) override;
    virtual int OnInputDone(CADGET* request) = 0;

    // The waiting form: asks the From and the To distance as two waiting
    // distance requests, sets the answer and ends (pops) this command.
    KtStatus AskWaiting(KtView* view, uint32_t flags);

protected:
    int m_lockBefore = 0;
};

// One of the two distances of a scalar command that does not wait.
class KtCmd_GetScalarDist : public KtCmd_GetDistance {
public:
    explicit KtCmd_GetScalarDist(KtCmd_GetScalar* scalar);
    void End(unsigned wParam, long lParam) override;
    void RBUp(KtEvent* event) override;
    int OnInputDone(CADGET* request) override;

private:
    KtCmd_GetScalar* m_scalar;
};

// The waited-on commands of the entry points.
class KtCmd_GetAngleWait : public KtCmd_GetAngle {
public:
    using KtCmd_GetAngle::KtCmd_GetAngle;
    void End(unsigned wParam, long lParam) override { KtCmd_GetAngle::End(wParam, lParam); }
    int OnInputDone(CADGET* request) override;
};

class KtCmd_GetDistanceWait : public KtCmd_GetDistance {
public:
    using KtCmd_GetDistance::KtCmd_GetDistance;
    void End(unsigned wParam, long lParam) override { KtCmd_GetDistance::End(wParam, lParam); }
    int OnInputDone(CADGET* request) override;
};

class KtCmd_GetScalarWait : public KtCmd_GetScalar {
public:
    using KtCmd_GetScalar::KtCmd_GetScalar;
    int OnInputDone(CADGET* request) override;
};
