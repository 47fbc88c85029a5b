/*
 * Answers, from one static table, whether a project document command can run and whether it shows
 * a check mark. A caller finds the row by id, then passes it with a snapshot of flags, scene facts
 * and cached preferences to the enable and check tests, which leave the snapshot unchanged. Only
 * ApplyUpdateSideEffects writes to it, so it has to run before the check test for the mark to show
 * the cleared flag.
 */
#include "viewer3d/shell/SolidorDocCommands.h"

#include "viewer3d/shell/SolidorIds.h"

namespace solidor {

// Built on the first call and kept until the program ends, so references to it and row pointers
// from FindDocCommand stay valid. The labels repeat those of Menu129 in SolidorMenus.cpp; a
// changed label has to be changed in both.
const std::vector<CDocCommand>& DocCommandTable()
{
    using E = DocEnable;
    using C = DocCheck;
    // Rows whose scene work comes with the house shell, the image planes,
    // the imported views, the roof, the model import, the editable plane,
    // the ground-plane objects and the sky and roof texture changes are not
    // built: they stay greyed.
    static const std::vector<CDocCommand> table = {
        {kIdGroundPlaneEditing, "Ground Plane Editing", E::GroundPlaneObject, C::GroundPlaneEditing, false},
        {kIdProjectBackground, "&Project Background", E::BackTextureNode, C::BackgroundShown, true},
        {kIdSkyBackground, "S&ky Background", E::Always, C::SkyShown, true},
        {kIdGroundTexture, "Gro&und Texture", E::Always, C::GroundTextureShown, true},
        {kIdLockObjects, "&Lock Object Movement", E::Always, C::MovementLocked, true},
        {kIdDefaultGround, "Change Default &Ground Texture", E::Always, C::None, true},
        {kIdDefaultSky, "Change Default Sky Backgr&ound", E::Always, C::None, false},
        {kIdDefaultRoof, "Change Default Roof Te&xture", E::HasRoof, C::None, false},
        {kIdRoof, "&Roof", E::HasRoof, C::RoofShown, false},
        {kIdShadows, "&Shadows", E::Always, C::CachedShadows, true},
        {kIdResetCamera, "R&eset View Camera\tCtrl+R", E::Always, C::None, true},
        {kIdTerrainEditing, "Terrain Ed&iting", E::GroundTextureShown, C::TerrainEditing, true},
        {kIdResetTerrain, "Reset Terrai&n", E::GroundTextureShown, C::None, true},
        {kIdTransparentGround, "Transparent Ground Bit&maps", E::Always, C::CachedTransparentGround, true},
        {kIdImportLeftView, "&Left View", E::LeftNotImported, C::LeftImported, false},
        {kIdImportRightView, "&Right View", E::RightNotImported, C::RightImported, false},
        {kIdImportBackView, "&Back View", E::BackNotImported, C::BackImported, false},
        {kIdImportBackOnly, "Back View &Only", E::NothingImported, C::AnyImported, false},
        {kIdImportImagePlane, "Image &Plane", E::Always, C::None, false},
        {kIdImportSketchUp, "&SketchUp 3D Model", E::Always, C::None, false},
        {kIdInsertHouseShell, "&Insert House Shell", E::ViewWithoutHouseShell, C::None, false},
        {kIdHouseFront, "&Front", E::ViewWithHouseShell, C::None, false},
        {kIdHouseBack, "&Back", E::ViewWithHouseShell, C::None, false},
        {kIdHouseLeft, "&Left", E::ViewWithHouseShell, C::None, false},
        {kIdHouseRight, "&Right", E::ViewWithHouseShell, C::None, false},
        {kIdDeleteObject, "&Delete Object", E::Selection, C::None, true},
        {kIdEditImagePlane, "Change or Edit Image &Plane Bitmap", E::SelectedImagePlane, C::None, false},
        {kIdImagePlaneFromBackground, "Create &Image Plane Bitmap from Project Background", E::BackTextureNode, C::None, false},
        {kIdToEditablePlane, "Change to &Editable Plane", E::SelectedNotEditablePlane, C::None, false},
    };
    return table;
}

const CDocCommand* FindDocCommand(int id)
{
    for (const CDocCommand& command : DocCommandTable())
        if (command.id == id)
            return &command;
    return nullptr;
}

namespace {

// Tests the rule alone; preview and unbuilt work are handled by IsDocCommandEnabled. The switch
// has no default, so a compiler can warn when a new DocEnable value lacks a case, and until then
// such a value gives false.
bool RuleHolds(DocEnable rule, const CDocCommandState& s)
{
    const CDocFlags& f = s.flags;
    switch (rule) {
    case DocEnable::Always: return true;
    case DocEnable::GroundPlaneObject: return s.scene.hasView && s.scene.hasGroundPlaneObject;
    case DocEnable::BackTextureNode: return s.scene.hasBackTextureNode;
    case DocEnable::HasRoof: return f.hasRoof != 0;
    case DocEnable::GroundTextureShown: return f.groundTextureShown != 0;
    case DocEnable::LeftNotImported: return f.leftImported == 0;
    case DocEnable::RightNotImported: return f.rightImported == 0;
    case DocEnable::BackNotImported: return f.backImported == 0;
    case DocEnable::NothingImported:
        // backOnlyImported blocks this rule but not the single-view ones: with only that flag set,
        // Back View Only is refused while LeftNotImported still holds.
        return !f.leftImported && !f.rightImported && !f.backImported && !f.backOnlyImported;
    // Without a view this rule and the next are both false, so they are not opposites.
    case DocEnable::ViewWithoutHouseShell: return s.scene.hasView && !s.scene.hasHouseShell;
    case DocEnable::ViewWithHouseShell: return s.scene.hasView && s.scene.hasHouseShell;
    case DocEnable::Selection: return s.scene.hasSelection;
    case DocEnable::SelectedImagePlane: return s.scene.hasView && s.scene.selectedIsImagePlane;
    case DocEnable::SelectedNotEditablePlane:
        // Only render type 5 is refused, so a selection still at the default -1 passes.
        return s.scene.hasView && s.scene.hasSelection && s.scene.selectedRenderType != 5;
    }
    return false;
}

} // namespace

bool IsDocCommandEnabled(const CDocCommand& command, const CDocCommandState& state)
{
    // Comes before the rule, so even an Always command such as Shadows is refused in print
    // preview.
    if (state.scene.previewing || !command.built)
        return false;
    return RuleHolds(command.enable, state);
}

// Ignores preview and built, so a greyed command can stay checked: with skyShown at 1, Sky
// Background keeps its mark in print preview.
bool IsDocCommandChecked(const CDocCommand& command, const CDocCommandState& s)
{
    const CDocFlags& f = s.flags;
    switch (command.check) {
    case DocCheck::None: return false;
    case DocCheck::GroundPlaneEditing: return f.groundPlaneEditing != 0;
    case DocCheck::BackgroundShown: return f.backgroundShown != 0;
    case DocCheck::SkyShown: return f.skyShown != 0;
    case DocCheck::GroundTextureShown: return f.groundTextureShown != 0;
    case DocCheck::MovementLocked: return f.movementLocked != 0;
    case DocCheck::RoofShown: return f.roofShown != 0;
    case DocCheck::CachedShadows: return s.cachedShadows;
    case DocCheck::TerrainEditing: return f.terrainEditing != 0;
    case DocCheck::CachedTransparentGround: return s.cachedTransparentGround;
    case DocCheck::LeftImported: return f.leftImported != 0;
    case DocCheck::RightImported: return f.rightImported != 0;
    case DocCheck::BackImported: return f.backImported != 0;
    case DocCheck::AnyImported:
        // The exact reverse of NothingImported, so Back View Only is checked just when its rule
        // refuses it.
        return f.leftImported || f.rightImported || f.backImported || f.backOnlyImported;
    }
    return false;
}

// Picks the command by its enable rule, not its id, and looks only at hasGroundPlaneObject, so a
// missing view alone does not clear the flag.
void ApplyUpdateSideEffects(const CDocCommand& command, CDocCommandState& state)
{
    if (command.enable == DocEnable::GroundPlaneObject && !state.scene.hasGroundPlaneObject)
        state.flags.groundPlaneEditing = 0;
}

} // namespace solidor
