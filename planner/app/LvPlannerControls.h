#pragma once
// The planner's edit-bar controls: check boxes, tables and number fields
// whose values live in the active planner drawing (LvPlannerDwg) or in the
// program settings, so that the planner's commands read them when they
// build entities. Each control finds its dependants on the bar it sits on
// and enables them as its value asks.
#include <string>

#include "core/entities/KtCtlData.h"
#include "core/entities/KtCtlSimple.h"
#include "core/entities/KtCtlTable.h"

class KtDbEntity;

// Control ids.
inline constexpr int kLvCtlPaverEnableEdge = 3707;
inline constexpr int kLvCtlPaverEnableSoldier = 3708;
inline constexpr int kLvCtlPaverEdgingInside = 3748;
inline constexpr int kLvCtlPaverSoldierSides = 3749;
inline constexpr int kLvCtlPaverSoldierAllNone = 3759;
inline constexpr int kLvCtlDeleteSelection = 4175;
inline constexpr int kLvCtlAddRoof = 4176;
inline constexpr int kLvCtlLockUnlock = 4177;
inline constexpr int kLvCtlPolyType2 = 4178;
inline constexpr int kLvCtlDrainagePipeWidth = 4179;
inline constexpr int kLvCtlPolyTypeZone = 4180;
inline constexpr int kLvCtlPolyType = 4181;
inline constexpr int kLvCtlPaverPathWidth = 4182;
inline constexpr int kLvCtlMulchDepth = 4183;
inline constexpr int kLvCtlRetainingWallStartHeight = 4184;
inline constexpr int kLvCtlRetainingWallWidth = 4185;
inline constexpr int kLvCtlEdgingWidth = 4186;
inline constexpr int kLvCtlCallOutArrowHead = 4187;
inline constexpr int kLvCtlPaverPathEdgeWidth = 4188;
inline constexpr int kLvCtlSoldierCourseDistance = 4189;
inline constexpr int kLvCtlRetainingWallEnableFill = 4190;
inline constexpr int kLvCtlRetainingWallEndHeight = 4191;
inline constexpr int kLvCtlFlareStart = 4192;
inline constexpr int kLvCtlFlareWidth = 4193;

// The tables of the two soldier-course choices.
inline constexpr int kLvTableSoldierSides = 125;
inline constexpr int kLvTableSoldierAllNone = 126;
// The call-out arrowhead setting.
inline constexpr int kLvSettingCalloutArrowhead = 348;
// The core's lock commands the lock control posts: on, off.
inline constexpr int kLvCmdLockOn = 435;
inline constexpr int kLvCmdLockOff = 432;

// A new planner control of id (owned by the caller), null for another id.
KtCtl* LvPlannerControlObject(int id);
// The caption of a planner control that has no planner string of its id
// ("Edging Poly Type", the flare fields); empty for any other id.
std::string LvPlannerControlCaption(int id);
// The mulch depth control on the edit bar shows the entity's own "Depth".
void LvShowEntityDepth(KtDbEntity* entity);
// The drawing's irrigation zone text, which new pipes take.
const std::string& LvZoneText();

// ---- Check boxes ----

class LvCtl_PaverEnableEdge : public KtCtlCheckBox {
public:
    LvCtl_PaverEnableEdge() : KtCtlCheckBox(kLvCtlPaverEnableEdge) {}
    bool Init() override;
    void ApplyState(int state) override;
};

class LvCtl_PaverEnableSoldier : public KtCtlCheckBox {
public:
    LvCtl_PaverEnableSoldier() : KtCtlCheckBox(kLvCtlPaverEnableSoldier) {}
    bool Init() override;
    void ApplyState(int state) override;
};

class LvCtl_PaverEdgingInside : public KtCtlCheckBox {
public:
    LvCtl_PaverEdgingInside() : KtCtlCheckBox(kLvCtlPaverEdgingInside) {}
    bool Init() override;
    void ApplyState(int state) override;
};

class LvCtl_DeleteSelection : public KtCtlCheckBox {
public:
    LvCtl_DeleteSelection() : KtCtlCheckBox(kLvCtlDeleteSelection) {}
    bool Init() override;
    void ApplyState(int state) override;
};

class LvCtl_AddRoof : public KtCtlCheckBox {
public:
    LvCtl_AddRoof() : KtCtlCheckBox(kLvCtlAddRoof) {}
    bool Init() override;
    void ApplyState(int state) override;
};

class LvCtl_LockUnlock : public KtCtlCheckBox {
public:
    LvCtl_LockUnlock() : KtCtlCheckBox(kLvCtlLockUnlock) {}
    bool Init() override;
    void ApplyState(int state) override;
};

class LvCtl_CallOutArrowHead : public KtCtlCheckBox {
public:
    LvCtl_CallOutArrowHead() : KtCtlCheckBox(kLvCtlCallOutArrowHead) {}
    bool Init() override;
    void ApplyState(int state) override;
};

class LvCtl_RetainingWallEnableFill : public KtCtlCheckBox {
public:
    LvCtl_RetainingWallEnableFill() : KtCtlCheckBox(kLvCtlRetainingWallEnableFill) {}
    bool Init() override;
    // The fill follows the state the click gave.
    void ApplyState(int state) override;
};

// ---- Tables ----

class LvCtl_PaverSoldierSides : public KtCtlTable {
public:
    LvCtl_PaverSoldierSides() : KtCtlTable(kLvCtlPaverSoldierSides) {}
    bool Init() override;
    void ApplyRow(int row) override;

protected:
    explicit LvCtl_PaverSoldierSides(int id) : KtCtlTable(id) {}
};

class LvCtl_PaverSoldierAllNone : public LvCtl_PaverSoldierSides {
public:
    LvCtl_PaverSoldierAllNone() : LvCtl_PaverSoldierSides(kLvCtlPaverSoldierAllNone) {}
    bool Init() override;
};

// The rows of both poly-type tables can be chosen only when they name a
// catalogue object.
class LvCtl_PolyType : public KtCtlTable {
public:
    LvCtl_PolyType() : KtCtlTable(kLvCtlPolyType) {}
    bool Init() override;
    void DropRow(int row) override;
    void ApplyRow(int row) override;

protected:
    explicit LvCtl_PolyType(int id) : KtCtlTable(id) {}
};

class LvCtl_PolyType2 : public LvCtl_PolyType {
public:
    LvCtl_PolyType2() : LvCtl_PolyType(kLvCtlPolyType2) {}
    bool Init() override;
    void ApplyRow(int row) override;
};

// ---- Number and text fields ----

// A number field of a planner value or drawing option.
class LvCtl_Number : public KtCtlData {
public:
    bool Init() override;
    void ApplyNumber(std::uint32_t dataClass, double value) override;

protected:
    // options: the checks of the field; icon: its picture.
    LvCtl_Number(int id, std::uint32_t options, int icon) : KtCtlData(id), m_options(options), m_icon(icon) {}
    // The value shown, and whether the field is enabled.
    virtual double Value() const = 0;
    virtual bool Enabled() const { return true; }
    // Takes a finite value.
    virtual void Store(double value) = 0;

private:
    std::uint32_t m_options;
    int m_icon;
};

// The widths of the pipes, walls and edging: the drawing's and the edited
// poly's segment widths become |v|, then the planner value.
class LvCtl_PlannerWidth : public LvCtl_Number {
protected:
    LvCtl_PlannerWidth(int id, int kind, int icon) : LvCtl_Number(id, kAbsolute, icon), m_kind(kind) {}
    double Value() const override;
    void Store(double value) override;
    static constexpr std::uint32_t kAbsolute = kCtlDataAbsolute;

private:
    int m_kind;
};

class LvCtl_DrainagePipeWidth : public LvCtl_PlannerWidth {
public:
    LvCtl_DrainagePipeWidth();
};
class LvCtl_RetainingWallWidth : public LvCtl_PlannerWidth {
public:
    LvCtl_RetainingWallWidth();
};
class LvCtl_EdgingWidth : public LvCtl_PlannerWidth {
public:
    LvCtl_EdgingWidth();
};

class LvCtl_PaverPathWidth : public LvCtl_Number {
public:
    LvCtl_PaverPathWidth();
    double Value() const override;
    void Store(double value) override;
};

class LvCtl_PaverPathEdgeWidth : public LvCtl_Number {
public:
    LvCtl_PaverPathEdgeWidth();
    double Value() const override;
    bool Enabled() const override;
    void Store(double value) override;
};

class LvCtl_MulchDepth : public LvCtl_Number {
public:
    LvCtl_MulchDepth();
    double Value() const override;
    void Store(double value) override;
};

class LvCtl_RetainingWallStartHeight : public LvCtl_Number {
public:
    LvCtl_RetainingWallStartHeight();
    double Value() const override;
    void Store(double value) override;
};

class LvCtl_RetainingWallEndHeight : public LvCtl_Number {
public:
    LvCtl_RetainingWallEndHeight();
    double Value() const override;
    void Store(double value) override;
};

class LvCtl_SoldierCourseDistance : public LvCtl_Number {
public:
    LvCtl_SoldierCourseDistance();
    bool Init() override;
    double Value() const override;
    bool Enabled() const override;
    void Store(double value) override;
};

class LvCtl_FlareStart : public LvCtl_Number {
public:
    LvCtl_FlareStart();
    double Value() const override;
    void Store(double value) override;
};

class LvCtl_FlareWidth : public LvCtl_Number {
public:
    LvCtl_FlareWidth();
    double Value() const override;
    void Store(double value) override;
};

class LvCtl_PolyTypeZone : public KtCtlData {
public:
    LvCtl_PolyTypeZone() : KtCtlData(kLvCtlPolyTypeZone) {}
    bool Init() override;
    void ApplyString(const char* text) override;
};
