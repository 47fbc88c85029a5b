#pragma once
// A drawing's entity operations object: what commands call to highlight,
// draw, erase, transform, stretch and question entities, to drive the edit
// bar, to step the drawing's walkers, and to collect the entities a command
// produced into the entity list handed to the user's selection. An
// application may derive its own (the application's factory makes one per
// drawing). What it asks of the selection, bars, grips and settings goes
// through the installed KtDbEntitiesHost.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/entities/KtDbEntitiesHost.h"
#include "core/entities/KtEntityIndex.h"
#include "geometry/primitives/KtGeMatrix.h"

class HvIntArray;
class KtAutoSelect;
class KtCmd;
class KtDbDrawing;
class KtDbEntity;
class KtGeAngle;
class KtGeExtent;
class KtGePoint3d;
class KtGet;
class KtSet;
class KtStretch;

class KtDbEntities {
public:
    // Transform and ConvertAndTransform flags.
    static constexpr unsigned kTransformErase = 0x1;      // erase the entity first
    static constexpr unsigned kTransformCopy = 0x2;       // transform a copy, keep the entity
    static constexpr unsigned kTransformHighlight = 0x80; // only the highlight changes
    static constexpr unsigned kTransformRender = 0x200;   // draw the result normally
    static constexpr unsigned kTransformCollect = 0x400;  // append the result to the entity list
    // Walker flags (the reset's keep-position and backwards bits are KtGet's).
    static constexpr unsigned kSkipCurrentLayer = 0x2;
    static constexpr unsigned kSkipOtherLayers = 0x4;
    static constexpr unsigned kSkipBackgroundLayers = 0x8;
    static constexpr unsigned kSkipMaskedLayers = 0x10;
    static constexpr unsigned kSkipLayerState8 = 0x40;
    // Layer states.
    static constexpr std::uint32_t kLayerBackground = 0x2;
    static constexpr std::uint32_t kLayerMasked = 0x4;
    static constexpr std::uint32_t kLayerState8 = 0x8;
    static constexpr std::uint32_t kLayerCurrent = 0x80;
    // The layer of a duplicate: the entity's own.
    static constexpr std::int32_t kKeepLayer = static_cast<std::int32_t>(0x80000000u);
    // No vertex of a polyline.
    static constexpr std::int32_t kNoVertex = static_cast<std::int32_t>(0x80000000u);
    // The control set of the edit bar.
    static constexpr int kEditBarControls = 101;
    // Command flag of the commands an entity may refuse.
    static constexpr std::uint32_t kEntityDecides = 0x40000;
    // The region test of the stretch.
    static constexpr std::int32_t kStretchRegionCommand = 33;

    // Without a drawing (the dynamic-creation form).
    explicit KtDbEntities(KtDbDrawing* drawing = nullptr);
    virtual ~KtDbEntities();
    KtDbEntities(const KtDbEntities&) = delete;
    KtDbEntities& operator=(const KtDbEntities&) = delete;

    KtDbDrawing* GetDrawing() const { return m_drawing; }
    // The services above (null: the defaults of KtDefaultEntitiesHost).
    void SetHost(KtDbEntitiesHost* host) { m_host = host; }
    KtDbEntitiesHost& Host() const;
    // The drawing's automatic selection: with a drawing, one of its own
    // until another is set (the drawing owns that one).
    void SetAutoSelectObject(KtAutoSelect* autoSelect) { m_autoSelect = autoSelect; }
    KtAutoSelect* GetAutoSelectObject() const { return m_autoSelect; }

    virtual void AppendContextMenu_Edit(KtDbEntity* entity, int how, KtCmd* cmd);
    virtual void AppendContextMenu_Property(KtDbEntity* entity, int how, KtCmd* cmd);
    virtual int AutoSelect(KtDbEntity* entity);
    virtual int DoubleClick(KtDbEntity* entity);
    virtual std::int32_t GetDuplicateLayer(KtDbEntity* entity);
    virtual void EditBarClear();
    virtual void EditBarCreate(KtDbEntity* entity, int unused);
    virtual void EditBarUpdate(KtDbEntity* entity, int flag);
    virtual int GetAbout(KtDbEntity* entity, KtGePoint3d* point);
    virtual int GetAngle(KtDbEntity* entity, KtGeAngle* angle, KtGePoint3d& point);
    virtual int GetDistance(KtDbEntity* entity, double* distance, KtGePoint3d& point);
    virtual KtDbEntity* GetEditBarEntity();
    // The entity list between ListOpen and ListClose; null when not open.
    virtual std::vector<KtEntityHandle>* GetListPtr();
    virtual KtDbEntity* GetNext(KtGet& walker);
    virtual KtDbEntity* GetNextInOrder(int order, const HvIntArray& layerOrder, KtGet& walker);
    // Puts walker back on the main list with flags; with box (a world box,
    // x and y) the walk visits, in its usual order and under the same layer
    // flags, only the entities whose extent meets it (and those without an
    // extent), as the spatial index of the main list gives them.
    virtual int GetReset(unsigned flags, KtGet& walker, const KtGeExtent* box = nullptr);
    // The spatial index of the main list behind the boxed walks.
    const KtEntityIndex& MainIndex() const { return m_mainIndex; }
    virtual void Highlight(KtDbEntity* entity, int flag, std::int32_t vertex);
    virtual int IsMenuEnabled(KtDbEntity* entity, std::int32_t command);
    virtual void ListAdd(KtDbEntity* entity);
    virtual void ListClose(int flag);
    virtual void ListOpen();
    virtual void Paint(KtDbEntity* entity, KtDbEntity* other, int kind);
    virtual void SetHighlight(KtDbEntity* entity, int flag);
    virtual void SetMode(KtDbEntity* entity, unsigned bits, int set);
    virtual int Stretch(KtDbEntity* entity, const KtStretch* stretch);
    virtual KtDbEntity* Transform(KtDbEntity* entity, const KtGeMatrix3d& matrix, unsigned flags);
    // The converted entities in a new set the caller owns (free it through
    // the host's FreeSet); null when the entity cannot be converted.
    virtual KtSet* ConvertAndTransform(KtDbEntity* entity, const KtGeMatrix3d& matrix, unsigned flags);
    virtual void Unhighlight(KtDbEntity* entity, int flag);
    virtual void Erase(KtDbEntity* entity);
    virtual void Render(KtDbEntity* entity);
    virtual int GetHyperlink(std::string* out);

private:
    // Step 1 of the transforms: the entity's look before it changes.
    void BeforeTransform(KtDbEntity* entity, unsigned flags);
    // Step 3: the look of a result and its place in the entity list.
    void ShowTransformed(KtDbEntity* result, unsigned flags);
    // The next entity of a walk confined to a box, at depth 0.
    KtDbEntity* NextInBox(KtGet& walker);
    // Whether the walker at depth 0 returns an entity on this layer.
    bool PassesLayerFilters(const KtDbEntity* entity, unsigned flags) const;
    // The entity to measure and the placement of a nested pick.
    KtDbEntity* MeasuredEntity(KtDbEntity* entity, KtGeMatrix3d& placement, bool& nested) const;
    // The angle and the distance the entity offers by its kind, before a
    // nested entity's placement turns or scales them (placement: the nested
    // entity's, null at the top; point lies in the drawing).
    bool AngleOf(KtDbEntity* entity, const KtGeMatrix3d* placement, KtGePoint3d& point, KtGeAngle& angle);
    bool DistanceOf(KtDbEntity* entity, const KtGeMatrix3d* placement, KtGePoint3d& point, double& distance);

    KtDbDrawing* m_drawing;
    KtDbEntitiesHost* m_host = nullptr;
    // A drawing's new entities are drawn through it, whether or not they
    // stay selected; made with the object, so that it outlives every use.
    std::unique_ptr<KtAutoSelect> m_ownAutoSelect;
    KtAutoSelect* m_autoSelect = nullptr;
    std::unique_ptr<std::vector<KtEntityHandle>> m_listFile;
    // The spatial index of the drawing's main list, for walks in a box.
    KtEntityIndex m_mainIndex;
};
