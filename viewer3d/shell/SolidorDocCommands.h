#pragma once
// The project document's commands as one table of data: for each command
// its menu text, the rule that enables it, the flag it shows checked, and
// whether its scene work exists yet. The document's update handler and its
// command handler both read this table.
#include <cstdint>
#include <vector>

#include "viewer3d/shell/CSolidorSceneLink.h"

namespace solidor {

// The document's display and editing flags (0 or 1).
struct CDocFlags {
    std::uint8_t leftImported = 0;
    std::uint8_t rightImported = 0;
    std::uint8_t backImported = 0;
    std::uint8_t backOnlyImported = 0;
    std::uint8_t roofShown = 0;
    std::uint8_t hasRoof = 0;
    std::uint8_t roofRemembered = 0;
    std::uint8_t groundPlaneEditing = 0;
    std::uint8_t skyShown = 1;
    std::uint8_t backgroundShown = 1;
    std::uint8_t terrainEditing = 0;
    std::uint8_t groundTextureShown = 1;
    std::uint8_t movementLocked = 0;
    bool operator==(const CDocFlags&) const = default;
};

// What an update rule reads: the flags, the scene facts and the cached
// preferences of the application.
struct CDocCommandState {
    CDocFlags flags;
    CDocSceneFacts scene;
    bool cachedShadows = false;
    bool cachedTransparentGround = false;
};

enum class DocEnable {
    Always,
    GroundPlaneObject,    // an active view whose scene has a ground-plane object
    BackTextureNode,      // the scene manager has <scene>back_texture_node
    HasRoof,
    GroundTextureShown,
    LeftNotImported,
    RightNotImported,
    BackNotImported,
    NothingImported,
    ViewWithoutHouseShell,
    ViewWithHouseShell,
    Selection,
    SelectedImagePlane,
    SelectedNotEditablePlane,
};

enum class DocCheck {
    None,
    GroundPlaneEditing,
    BackgroundShown,
    SkyShown,
    GroundTextureShown,
    MovementLocked,
    RoofShown,
    CachedShadows,
    TerrainEditing,
    CachedTransparentGround,
    LeftImported,
    RightImported,
    BackImported,
    AnyImported, // "Back View Only": checked once any view is imported
};

struct CDocCommand {
    int id;
    const char* menuText;
    DocEnable enable;
    DocCheck check;
    // The scene work of this command exists; a command without it stays
    // greyed and refuses.
    bool built;
};

const std::vector<CDocCommand>& DocCommandTable();
// The row of a command; null for an id the document does not carry.
const CDocCommand* FindDocCommand(int id);

// Whether the command is enabled: never in print preview, never while its
// scene work does not exist, else by its rule.
bool IsDocCommandEnabled(const CDocCommand& command, const CDocCommandState& state);
bool IsDocCommandChecked(const CDocCommand& command, const CDocCommandState& state);

// The answers the rules of the ground-plane command leave in the flags: a
// scene without a ground-plane object clears ground-plane editing.
void ApplyUpdateSideEffects(const CDocCommand& command, CDocCommandState& state);

} // namespace solidor
