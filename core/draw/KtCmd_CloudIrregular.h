#pragma once
// The revision cloud (349): a closed polygon whose every segment is an arc
// of the bulge CloudBulge, always bulging away from the cloud's inside.
// While the cloud is the active command it lends CloudBulge to
// SegmentBulge, which every new vertex takes; SegmentBulge is given back
// whenever the cloud stops being active, however it stops, as long as its
// drawing still has a window. With SHIFT held
// at the second click, vertices are laid every spacing as the pointer
// moves, and coming back near the start adds the cloud.
#include "core/draw/KtCmd_PolygonIrregular.h"

class KtDwg;

// The bulge a cloud draws with: CloudBulge when it is a bulge the cloud
// control would take, else the setting's default (0.8 when that is no such
// bulge either).
double KtCloudBulgeInUse(const KtDwg& dwg);
// The setting MaxBulge, or its default 100 where the setting is no
// positive number.
double KtCloudMaxBulge();

class KtCmd_CloudIrregular : public KtCmd_PolygonIrregular {
public:
    ~KtCmd_CloudIrregular() override;
    int Init(unsigned wParam, long lParam) override;
    void Start() override;
    void End(unsigned flags, long argument) override;
    void Destroy(unsigned wParam, long lParam) override;
    void Move(KtEvent* event) override;
    void LBUp(KtEvent* event) override;
    int Pop(unsigned id, long result) override;
    int Push() override;
    void Switch(KtEvent* event) override;
    KtProperty* GetPolyProps(KtEvent* event, KtProperty* record) override;

    // The SegmentBulge the cloud gives back, and its setter.
    void setOldBulge(double bulge) { m_oldBulge = bulge; }
    double oldBulge() const { return m_oldBulge; }
    bool DistanceMode() const { return m_distanceMode; }
    double Spacing() const { return m_spacing; }

private:
    // SegmentBulge := the cloud's bulge, with the sign of the first vertex's
    // when there is one.
    void LendBulge();
    void GiveBackBulge();

    double m_oldBulge = 0.0;
    bool m_lent = false;
    bool m_distanceMode = false;
    double m_spacing = 0.0;
};
