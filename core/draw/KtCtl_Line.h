#pragma once
// The line tool's edit-bar controls: the start, end, length and direction
// of the line the edit bar edits (each change one undoable step, the grips
// re-centred and the new end handed to the running command, so chained
// lines go on from it), and the angle of the line-at-an-angle command
// (the drawing variable LineAngle). A typed value that gives no line (not a
// number, a zero length, an end on the start) is refused with the warning
// sound and the field shows the line again.
#include "core/entities/KtCtlData.h"

class KtDbLine;

class KtCtl_LineStart : public KtCtlData {
public:
    static constexpr int kId = 2373;
    KtCtl_LineStart() : KtCtlData(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    void ApplyXYZ(std::uint32_t dataClass, const KtGePoint3d& point) override;
};

class KtCtl_LineEnd : public KtCtlData {
public:
    static constexpr int kId = 2369;
    KtCtl_LineEnd() : KtCtlData(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    void ApplyXYZ(std::uint32_t dataClass, const KtGePoint3d& point) override;
};

class KtCtl_LineLength : public KtCtlData {
public:
    static constexpr int kId = 2371;
    KtCtl_LineLength() : KtCtlData(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    // The end moves along the line's direction (along X for a line of no
    // length) to value from the start.
    void ApplyNumber(std::uint32_t dataClass, double value) override;
};

class KtCtl_LineAngle : public KtCtlData {
public:
    static constexpr int kId = 2368;
    KtCtl_LineAngle() : KtCtlData(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    // The end turns about the start to the angle value (radians), the
    // length kept.
    void ApplyNumber(std::uint32_t dataClass, double value) override;
};

class KtCtl_LineLineAngle : public KtCtlData {
public:
    static constexpr int kId = 2372;
    KtCtl_LineLineAngle() : KtCtlData(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    void ApplyNumber(std::uint32_t dataClass, double value) override;
};

// The control of id, or null for another id.
KtCtl* KtLineControlObject(int id);
