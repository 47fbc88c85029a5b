#pragma once
// The commands that place the drawing's current symbol: the base every
// placement command shares (the insert being built, the three flags of the
// packed library reference, the creation of the insert or of its exploded
// entities) and point placement, which places one insert per click, or by
// two clicks giving its direction (Ctrl) and size (Ctrl+Shift).
#include <cstddef>
#include <cstdint>

#include "core/commands/KtCmd.h"
#include "geometry/records/KtGeInsert.h"

class KtDbEntity;
class KtDbPoly;

// The ids these commands answer or send.
inline constexpr int kCmdIdSymbolPoint = 251;
inline constexpr int kCmdIdSymbolInsert = 268;
inline constexpr int kCmdIdRubberStamp = 97;
inline constexpr int kCmdIdPlaceCurrentSymbol = 253;
inline constexpr int kCmdIdSymbolFromDrawing = 272;
inline constexpr int kCmdIdSymbolFromLibrary = 273;

// The flag bits of a packed library reference that the placement commands
// read: explode the placed insert, edit its fields, started by a drag.
inline constexpr uint32_t kSymbolRefExplode = 0x80000000u;
inline constexpr uint32_t kSymbolRefEditFields = 0x40000000u;
inline constexpr uint32_t kSymbolRefDragged = 0x20000000u;

class KtCmd_Symbol : public KtCmd {
public:
    KtCmd_Symbol();

    // Adds the insert (mode 1: to the automatic selection without
    // highlight); with the explode flag the insert's entities instead, in
    // one undo step of their own. The added insert, null otherwise.
    KtDbEntity* AddEntity(KtEvent* event, unsigned mode) override;
    // The command letter W (free point) before the base's handling.
    int Character(KtEvent* event) override;

    const KtGeInsert& Insert() const { return m_insert; }
    bool ExplodeFlag() const { return m_explode != 0; }
    bool EditFieldsFlag() const { return m_editFields != 0; }
    bool DragMode() const { return m_dragMode != 0; }
    bool AddOnRelease() const { return m_addOnRelease != 0; }
    // The option bit the letter W sets.
    static constexpr uint32_t kOptionFreePoint = 0x100;
    bool FreePoint() const { return (m_options & kOptionFreePoint) != 0; }
    // The option bit that widens the walk for a wall.
    static constexpr uint32_t kOptionWideWalk = 0x1;
    uint32_t Options() const { return m_options; }

protected:
    // The three flags of a packed reference; answers the symbol index
    // (-1 for none) and the library number through library.
    int UnpackReference(long lParam, int& library);
    // The rubber band kind of setting RubberbandEntities: the symbol's
    // entities (13) or its extent box (10).
    static int PlacementRubberband();
    // The layer an exploded placement gives its entity at index (-1: the
    // one placement gives it).
    virtual int32_t ExplodedLayer(std::size_t /*index*/, KtDbEntity* /*entity*/) { return -1; }
    // The symbol of a packed library reference becomes current through the
    // name control (the drawing directly without it) and the rubber band
    // takes it; false when the library does not hold it.
    bool TakeLibrarySymbol(long lParam);

    KtGeInsert m_insert;
    KtDbPoly* m_pickedPoly = nullptr; // kept for the line insert command
    int32_t m_pickedSegment = 0;
    int32_t m_polyPicked = 0;
    int32_t m_linePicked = 0;
    int32_t m_addOnRelease = 0;
    uint8_t m_explode = 0;
    uint8_t m_editFields = 0;
    uint8_t m_dragMode = 0;
    uint32_t m_options = 0;
    // Set while a placement of several inserts (or an opening and its
    // insert) fills the undo step opened before it.
    bool m_oneStep = false;

private:
    KtDbEntity* AddExploded();
};

class KtCmd_SymbolPoint : public KtCmd_Symbol {
public:
    int Init(unsigned wParam, long lParam) override;
    void Start() override;
    long SubclassAppCommand(int id, int wParam, long lParam) override;
    int KeyUp(KtEvent* event) override;
    void Move(KtEvent* event) override;
    void LBDown(KtEvent* event) override;
    void LBDrag(KtEvent* event) override;
    void LBUp(KtEvent* event) override;
    int Pop(unsigned wParam, long lParam) override;

private:
    // The scale of a two-point placement with Shift: the distance between
    // the points over the symbol's height; false when that height is zero.
    bool TwoPointScale(const KtGePoint3d& first, const KtGePoint3d& second, double& scale);
    void SetVariableScale(KtGeInstance& instance) const;
};

// What placement asks of the planner layer (the landscape program installs
// it; none installed: no catalogue layers, as in the drawing core alone).
class KtSymbolPlacementLink {
public:
    virtual ~KtSymbolPlacementLink() = default;
    // The drawing's layer handle of the planner layer that the catalogue
    // object's library puts its symbols on; -1 for none.
    virtual int32_t CatalogueLayer(KtDwg& drawing, int objectId) = 0;
};
// Installs the link (null: none); answers the one before.
KtSymbolPlacementLink* KtSetSymbolPlacementLink(KtSymbolPlacementLink* link);
KtSymbolPlacementLink* KtGetSymbolPlacementLink();
