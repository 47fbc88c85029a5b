#pragma once
// The edit-bar controls of the polygon and polyline commands: the polyline
// width, the segment widths, the segment bulge and the two poly-type lists.
// Each sets the drawing variable that holds the default for new polylines,
// redraws the running command's rubber band, and changes the poly the edit
// bar edits where there is one.
#include "core/entities/KtCtlData.h"

// The lists of poly types the two type controls show.
inline constexpr int kTablePolyTypeOpenClose = 29;
inline constexpr int kTablePolyTypeOpen = 122;

class KtCtl_PolyWidth : public KtCtlData {
public:
    static constexpr int kId = 2386;
    KtCtl_PolyWidth() : KtCtlData(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    void ApplyNumber(std::uint32_t dataClass, double value) override;
};

class KtCtl_SegWidth : public KtCtlData {
public:
    static constexpr int kId = 2394;
    KtCtl_SegWidth() : KtCtlData(kId) {}
    bool Init() override;
    // The start and end width as the point's x and y.
    void ApplyXYZ(std::uint32_t dataClass, const KtGePoint3d& widths) override;
    // The constrain check box.
    void SetConstrained(bool on);
};

class KtCtl_SegBulge : public KtCtlData {
public:
    static constexpr int kId = 2393;
    KtCtl_SegBulge() : KtCtlData(kId) {}
    bool Init() override;
    // Beyond MaxBulge either way: refused with its message.
    void ApplyNumber(std::uint32_t dataClass, double value) override;
};

class KtCtl_PolyTypeOpen : public KtCtlTable {
public:
    static constexpr int kId = 2854;
    KtCtl_PolyTypeOpen() : KtCtlTable(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    void ApplyRow(int row) override;
};

class KtCtl_PolyTypeOpenClose : public KtCtlTable {
public:
    static constexpr int kId = 2385;
    KtCtl_PolyTypeOpenClose() : KtCtlTable(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    void ApplyRow(int row) override;
};

// The control of id, or null for another id.
KtCtl* KtPolyControlObject(int id);
