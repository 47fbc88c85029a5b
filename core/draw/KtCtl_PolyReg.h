#pragma once
// The edit-bar fields of the regular polygon, corner rectangle and fixed
// segment commands that set the drawing's defaults: the polygon's sides,
// radius and rotation, the two corner lengths, the segment's length and
// angle. A typed value
// that is no number, or out of the field's range, is refused with the
// warning sound and the field shows the drawing's value again.
#include "core/entities/KtCtlData.h"
#include "core/entities/KtCtlTable.h"

// A number field bound to one drawing variable.
class KtCtl_DrawingNumber : public KtCtlData {
public:
    explicit KtCtl_DrawingNumber(int id) : KtCtlData(id) {}
    bool Init() override;
    void UpdateOnChange() override;
    void ApplyNumber(std::uint32_t dataClass, double value) override;

protected:
    // The variable's value, its number kind and label, and the change; a
    // false Store refuses the value.
    virtual double Load() const = 0;
    virtual bool Store(double value) = 0;
    virtual std::uint32_t Kind() const = 0;
    virtual int Icon() const { return 0; }
};

class KtCtl_PrgNSides : public KtCtl_DrawingNumber {
public:
    static constexpr int kId = 2391;
    KtCtl_PrgNSides() : KtCtl_DrawingNumber(kId) {}

protected:
    double Load() const override;
    bool Store(double value) override;
    std::uint32_t Kind() const override { return 0x101; }
};

class KtCtl_PrgRadius : public KtCtl_DrawingNumber {
public:
    static constexpr int kId = 2392;
    KtCtl_PrgRadius() : KtCtl_DrawingNumber(kId) {}

protected:
    double Load() const override;
    bool Store(double value) override;
    std::uint32_t Kind() const override { return 0x4020103; }
};

class KtCtl_CornerLength1 : public KtCtl_DrawingNumber {
public:
    static constexpr int kId = 3519;
    KtCtl_CornerLength1() : KtCtl_DrawingNumber(kId) {}

protected:
    double Load() const override;
    bool Store(double value) override;
    std::uint32_t Kind() const override { return 0x4020103; }
};

class KtCtl_CornerLength2 : public KtCtl_DrawingNumber {
public:
    static constexpr int kId = 3520;
    KtCtl_CornerLength2() : KtCtl_DrawingNumber(kId) {}

protected:
    double Load() const override;
    bool Store(double value) override;
    std::uint32_t Kind() const override { return 0x4020103; }
};

// The rotation of the centre-and-radius polygon: the running command's
// angle, which the keypad keys change too.
class KtCtl_PrgAngleZ : public KtCtl_DrawingNumber {
public:
    static constexpr int kId = 2387;
    KtCtl_PrgAngleZ() : KtCtl_DrawingNumber(kId) {}

protected:
    double Load() const override;
    bool Store(double value) override;
    std::uint32_t Kind() const override { return 0x30103; }
};

// The fixed segment's length (as typed; zero makes no segment and is
// refused) and angle.
class KtCtl_SegmentLength : public KtCtl_DrawingNumber {
public:
    static constexpr int kId = 2335;
    KtCtl_SegmentLength() : KtCtl_DrawingNumber(kId) {}

protected:
    double Load() const override;
    bool Store(double value) override;
    std::uint32_t Kind() const override { return 0x4020103; }
};

class KtCtl_SegmentAngle : public KtCtl_DrawingNumber {
public:
    static constexpr int kId = 2336;
    KtCtl_SegmentAngle() : KtCtl_DrawingNumber(kId) {}

protected:
    double Load() const override;
    bool Store(double value) override;
    std::uint32_t Kind() const override { return 0x30103; }
};

// Circumscribe (row 0) or inscribe (row 1): PolygonRegMethod 2 or 1; a
// selected polygon keeps its centre, radius and angle and changes method.
class KtCtl_PrgCircInsc : public KtCtlTable {
public:
    static constexpr int kId = 2390;
    KtCtl_PrgCircInsc() : KtCtlTable(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    void ApplyRow(int row) override;
};

// The centre of the selected regular polygon; a typed point moves it there.
class KtCtl_PrgCenter : public KtCtlData {
public:
    static constexpr int kId = 2388;
    KtCtl_PrgCenter() : KtCtlData(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    void ApplyXYZ(std::uint32_t dataClass, const KtGePoint3d& point) override;
};

// The control of id, or null for another id.
KtCtl* KtPolyRegControlObject(int id);
