#pragma once
// The dimension fields of the edit bar (controls 2349-2360). On a dimension
// command's set they edit the drawing's dimension variables; on the edit bar
// of a selected dimension of their kind they change that dimension, each
// change one undoable step between the bar's transaction brackets. Typed
// values that are no usable numbers are refused with the warning sound and
// the field shows the value again.
#include "core/entities/KtCtlData.h"
#include "core/entities/KtCtlTable.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/records/KtGeDimension.h"

class KtView;

// The link method: a row of table 50 ("Single", "Chained", "Baseline").
class KtCtl_DmlDimMethod : public KtCtlTable {
public:
    static constexpr int kId = 2355;
    KtCtl_DmlDimMethod() : KtCtlTable(kId) {}
    bool Init() override;
    void ApplyRow(int row) override;
};

// DimRotationAngle; the rotation of a selected linear dimension.
class KtCtl_DmlAngleZ : public KtCtlData {
public:
    static constexpr int kId = 2352;
    KtCtl_DmlAngleZ() : KtCtlData(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    void ApplyNumber(std::uint32_t dataClass, double value) override;
};

// DimDefaultOffset.
class KtCtl_DmlDefExtLen : public KtCtlData {
public:
    static constexpr int kId = 2354;
    KtCtl_DmlDefExtLen() : KtCtlData(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    void ApplyNumber(std::uint32_t dataClass, double value) override;
};

// BaselineOffset; enabled only while DimMethod is baseline.
class KtCtl_DmlBaselineExtLen : public KtCtlData {
public:
    static constexpr int kId = 2353;
    KtCtl_DmlBaselineExtLen() : KtCtlData(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    void ApplyNumber(std::uint32_t dataClass, double value) override;
};

// The rotation of a selected radius or diameter dimension: the text moves
// about the centre at its distance, placed by hand.
class KtCtl_DmdAngleZ : public KtCtlData {
public:
    static constexpr int kId = 2350;
    KtCtl_DmdAngleZ() : KtCtlData(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    void ApplyNumber(std::uint32_t dataClass, double value) override;
};

// The text of a selected dimension of one kind (entity type 10 linear, 11
// angular, 12 diameter or radius, 13 ordinate); an empty text stands for
// the measured value.
class KtCtl_DimLabelText : public KtCtlData {
public:
    KtCtl_DimLabelText(int id, int entityType) : KtCtlData(id), m_entityType(entityType) {}
    bool Init() override;
    void UpdateOnChange() override;
    void ApplyString(const char* text) override;

private:
    int m_entityType;
};
class KtCtl_DmlLabelText : public KtCtl_DimLabelText {
public:
    static constexpr int kId = 2356;
    KtCtl_DmlLabelText() : KtCtl_DimLabelText(kId, 10) {}
};
class KtCtl_DmaLabelText : public KtCtl_DimLabelText {
public:
    static constexpr int kId = 2349;
    KtCtl_DmaLabelText() : KtCtl_DimLabelText(kId, 11) {}
};
class KtCtl_DmdLabelText : public KtCtl_DimLabelText {
public:
    static constexpr int kId = 2351;
    KtCtl_DmdLabelText() : KtCtl_DimLabelText(kId, 12) {}
};
class KtCtl_DmoLabelText : public KtCtl_DimLabelText {
public:
    static constexpr int kId = 2357;
    KtCtl_DmoLabelText() : KtCtl_DimLabelText(kId, 13) {}
};

// The points of a selected ordinate dimension: origin (its text then
// placed by hand), defining point, text position with the leader end.
class KtCtl_DmoPoint : public KtCtlData {
public:
    KtCtl_DmoPoint(int id, int icon) : KtCtlData(id), m_icon(icon) {}
    bool Init() override;
    void UpdateOnChange() override;
    void ApplyXYZ(std::uint32_t dataClass, const KtGePoint3d& point) override;

private:
    int m_icon;
};
class KtCtl_DmoOrigin : public KtCtl_DmoPoint {
public:
    static constexpr int kId = 2359;
    KtCtl_DmoOrigin();
};
class KtCtl_DmoOrdinate : public KtCtl_DmoPoint {
public:
    static constexpr int kId = 2358;
    KtCtl_DmoOrdinate() : KtCtl_DmoPoint(kId, 264) {}
};
class KtCtl_DmoText : public KtCtl_DmoPoint {
public:
    static constexpr int kId = 2360;
    KtCtl_DmoText() : KtCtl_DmoPoint(kId, 239) {}
};

// The control of id, or null for another id.
KtCtl* KtDimensionControlObject(int id);

// The record of a linear dimension turned to a new rotation in view: the
// extension lines keep their points and their shorter length, the dimension
// line runs at the new angle between them and the text follows it unless it
// was placed by hand. A view of no usable scale, or an angle that is no
// number, leaves the record as it is.
void CAD_DimLinAdjustRotation(KtView* view, KtGeDML& dim, const KtGeAngle& angle);
