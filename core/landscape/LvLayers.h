#pragma once
// The planner layers of a landscape drawing: 32 fixed layers, one per kind
// of thing drawn, kept in the drawing's ordinary layer table. This object
// creates them, maps each kind to its layer's handle and back, and answers
// which layers are internal (left out of a project's items), which belong
// to buildings and the property, and in which order the layers paint.
#include <cstdint>
#include <string>
#include <vector>

#include "base/hv/HvArray.h"
#include "core/landscape/LvApp.h"
#include "core/tables/KtTblLayer.h"
#include "platform/PfGdiTypes.h"

class KtDbEntity;
class LvDwg;

// Entities gathered by the landscape layer, borrowed from their drawing.
using KtDbEntityArray = std::vector<KtDbEntity*>;

class LvLayers {
public:
    static constexpr int kKinds = 32;
    // The layer kinds, in table order.
    enum eKind : int {
        kAnnotation = 0,
        kDeckFence,
        kEdging,
        kElectrical,
        kElevation,
        kFlower,
        kFoundation,
        kGrass,
        kGroundCover,
        kImport,
        kIrrigation,
        kLegend,
        kMiscellaneous,
        kMulch,
        kPaver,
        kPicture,
        kPropertyLine,
        kRecreation,
        kRetainingWall,
        kRoof,
        kShadow,
        kShrub,
        kTitleBlock,
        kTree,
        kWaterFeatures,
        kLinkable,
        kWeedBarrier,
        kGreenRoof,
        kDrainage,
        kPlotkeeper,
        kBaseMaterial,
        kIrrigationCoverage,
    };
    // The number of paint levels; level 0 paints first.
    static constexpr int kPaintLevels = 6;
    // The poly-group column's value for a kind without a group.
    static constexpr int kNoGroup = 13;

    // One row of the fixed table of kinds.
    struct Kind {
        uint8_t red, green, blue;
        int32_t style;
        int32_t order;
        bool locked;
        int group;
    };
    static const Kind& KindRow(int kind);

    explicit LvLayers(LvDwg* drawing);
    ~LvLayers();
    LvLayers(const LvLayers&) = delete;
    LvLayers& operator=(const LvLayers&) = delete;

    // Creates the planner layers the drawing lacks; kind currentKind
    // becomes current. The program kind is not used. Always true.
    bool InitLayers(int app, int currentKind);
    bool UpdateMapping();

    int Handle(int kind) const;
    // The kind of a layer handle; -1 for a layer that is no planner layer.
    int KindOfHandle(int handle) const;
    std::string Name(int kind) const;
    // The name of the entity's layer, at most 31 characters.
    std::string Name(const KtDbEntity* entity) const;
    PfColorRef Color(int kind) const;
    PfColorRef Color(LvApp::eGroup group) const;
    bool IsOnLayer(const KtDbEntity* entity, int kind) const;
    void MoveToLayer(KtDbEntity* entity, int kind) const;
    // The entities on layers that are on lying on the kind's layer, and
    // with withFillMembers the members on it of symbol-fill groups.
    int EntitiesOnLayer(int kind, KtDbEntityArray& out, bool withFillMembers) const;
    bool IsLayerInternal(int handle, bool annotationCounts) const;
    bool IsBuildingOrPropertyLayer(int handle, bool annotationCounts) const;
    static bool IsPlannerLayer(const char* name);
    int SetCurrent(int kind);
    void SetState(int kind, KtLayer::eLayerState state);
    // Each layer handle's paint level, indexed by handle (-1: not painted:
    // off, or not printed when printing, or no layer); answers the number
    // of levels.
    int GetPaintOrder(HvIntArray& out, bool forPrinting);
    void ResetPaintOrder();

    // The name of a kind without a drawing; "" for a value that is no kind.
    static std::string KindName(int kind);

private:
    bool InSet(int handle, bool annotationCounts, uint32_t set) const;

    LvDwg* m_drawing;
    HvIntArray m_kindToHandle;
    HvIntArray m_handleToKind;
    HvIntArray m_paintOrder;
    int m_paintRows = -1; // the layer count the cache was made for
    bool m_paintForPrinting = false;
};
