/*
 * Decides which entries a selection adds to a menu, in two steps joined by a plain record of
 * facts. LvReadSelectionFacts asks the drawing, its fields and the catalogue about the selected
 * entities; LvAppendSelectionMenu then works from that record alone and writes to a sink, so the
 * menu rules need no drawing. Both steps split on whether one entity is selected, and each side
 * fills or reads its own part of the record. The order of the calls on the sink is the order of
 * the entries.
 */
#include "planner/app/LvSelectionMenu.h"

#include <algorithm>

#include "core/commands/KtSets.h"
#include "core/document/KtDwgSelection.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtProperty.h"
#include "core/landscape/LvApp.h"
#include "core/landscape/LvDbObject.h"
#include "core/landscape/LvFields.h"
#include "core/landscape/LvObjects.h"
#include "core/landscape/LvPoly.h"
#include "planner/drawing/LvPlannerDwg.h"

namespace {

namespace I = LvSelectionMenuIds;
using F = LvSelectionFacts;

// The poly class code.
constexpr int kPolyClass = 3;

void SizeMenu(const LvSizeChoice& sizes, LvMenuSink& sink, const std::string& title)
{
    // Returning before the separator keeps a stray line out of the menu when there is no size to
    // offer.
    if (sizes.names.empty())
        return;
    std::vector<LvMenuSink::Row> rows;
    // The executor answers one id per size: a longer list stops at its last.
    const size_t most = size_t(I::kPlantSizeLast - I::kPlantSizeFirst + 1);
    for (size_t i = 0; i < sizes.names.size() && i < most; ++i) {
        const std::string& name = sizes.names[i];
        // Without a size of its own the symbol shows the default as checked. A current size that
        // is not in the list leaves every row unchecked.
        const bool checked = sizes.current.empty() ? name == sizes.defaultSize : name == sizes.current;
        rows.push_back({I::kPlantSizeFirst + int(i), name, checked});
    }
    sink.Separator();
    sink.Popup(title, rows);
}

void Existing(bool checked, LvMenuSink& sink) { sink.Append(I::kExistingObject, checked ? kLvMenuChecked : 0); }

void OneEntity(const F& f, LvMenuSink& sink, const std::string& title)
{
    switch (f.type) {
    case F::kCircle:
    case F::kOpenPoly:
    case 5:
    case 6:
    case F::kCurvePoly:
    case F::kEllipse:
        // A shape that is not a planner poly gets nothing from this branch, not even the
        // existing-object entry.
        if (!f.plannerPoly)
            return;
        sink.Append(I::kAnnotatePoly, 0);
        if (f.patterned)
            sink.Append(I::kStipple, 0);
        Existing(f.existing, sink);
        sink.Append(I::kLinkAssembly, 0);
        return;
    case F::kInsert:
        // An insert without a valid catalogue object has no sizes, object editor or picture to
        // offer, so it gets this short list.
        if (f.objectId == -1) {
            sink.Append(I::kCore1787, 0);
            sink.Append(I::kSelectAllLike, 0);
            sink.Append(I::kReplaceSymbols, 0);
            return;
        }
        sink.Append(I::kCore1787, 0);
        SizeMenu(f.sizes, sink, title);
        // SizeMenu puts its separator before its popup, and only when there are sizes; this one
        // divides the editing entries from whatever came before.
        sink.Separator();
        if (!f.glyphorRunning)
            sink.Append(I::kEditSymbol, 0);
        sink.Append(I::kObjectEditor, 0);
        if (f.imageObject)
            sink.Append(I::kAnnotateSymbol, 0);
        sink.Append(I::kSelectAllLike, 0);
        sink.Append(I::kReplaceSymbols, 0);
        Existing(f.existing, sink);
        sink.Append(I::kLinkAssembly, 0);
        return;
    case F::kGroup:
        if (f.groupKind == F::GroupKind::Cluster) {
            if (f.imageObject)
                sink.Append(I::kAnnotateSymbol, 0);
            // The general explode entry gives way to the cluster's own. The symbol fill below
            // leaves the general entry in place and adds its break-up entry.
            sink.Remove(I::kExplode);
            sink.Append(I::kExplodeCluster, 0);
        } else if (f.groupKind == F::GroupKind::SymbolFill) {
            if (f.imageObject)
                sink.Append(I::kAnnotateSymbol, 0);
            sink.Append(I::kBreakUpSymbolFills, 0);
        } else {
            sink.Remove(I::kExplode);
            sink.Append(I::kExplodeGroup, 0);
            // A plain group stands for no symbol, so it leaves before the size and existing-object
            // entries that the other two kinds share.
            return;
        }
        SizeMenu(f.sizes, sink, title);
        Existing(f.existing, sink);
        return;
    default: return;
    }
}

// Each entry hangs on its own fact about the whole selection, so a mixed selection can collect
// entries for symbols, fills and polys together.
void Several(const F& f, LvMenuSink& sink, const std::string& title)
{
    if (f.oneSymbolName)
        sink.Append(I::kCluster, 0);
    SizeMenu(f.commonSizes, sink, title);
    if (f.hasSymbolFill)
        sink.Append(I::kBreakUpSymbolFills, 0);
    if (f.hasImageObject)
        sink.Append(I::kAnnotateSymbol, 0);
    if (f.hasPlannerPoly)
        sink.Append(I::kAnnotatePoly, 0);
    if (f.anySymbol) {
        sink.Append(I::kReplaceSymbols, 0);
        sink.Append(I::kSaveAsAssembly, 0);
    }
    // For several objects the entry is offered unchecked or not at all; a checked one appears only
    // for a single object.
    if (f.hasUnmarked)
        Existing(false, sink);
}

// The object's sizes and the plant's own.
LvSizeChoice SizesOf(LvPlannerDwg& drawing, KtDbEntity* insert, int objectId)
{
    // Each early return hands back this choice without names, which SizeMenu takes as no popup.
    LvSizeChoice choice;
    LvApp* app = drawing.App();
    LvDbObject* catalogue = app ? app->ObjectDatabase() : nullptr;
    if (!catalogue || !insert || objectId < 0)
        return choice;
    PfArray<std::string> names;
    if (catalogue->PlantSizes(objectId, &names, &choice.defaultSize) <= 0)
        return choice;
    for (int i = 0; i < int(names.GetSize()); ++i)
        choice.names.push_back(names[i]);
    // Without fields the current size stays empty, and the menu then checks the default size.
    if (const LvFields* fields = drawing.Fields())
        fields->Value(insert, LvFields::kPlantSize, &choice.current);
    return choice;
}

// The catalogue object of an insert, -1 when the catalogue does not know it.
int ValidObject(LvPlannerDwg& drawing, KtDbEntity* insert)
{
    // An insert may carry an id that the catalogue does not hold; mapping it to -1 lets the
    // callers treat it like a symbol without an object.
    const int id = insert ? LvInsert(insert).ObjectID() : -1;
    LvApp* app = drawing.App();
    LvObjects* objects = app ? app->Objects() : nullptr;
    return id != -1 && objects && objects->IsValid(id, true) ? id : -1;
}

bool IsImage(LvPlannerDwg& drawing, int objectId)
{
    LvApp* app = drawing.App();
    LvDbObject* catalogue = app ? app->ObjectDatabase() : nullptr;
    return catalogue && objectId >= 0 && catalogue->IsImageFile(objectId);
}

bool Marked(const LvPlannerDwg& drawing, const KtDbEntity* entity)
{
    const LvFields* fields = drawing.Fields();
    return fields && entity && fields->IsValue(entity, LvFields::kExistingObject, true, false);
}

} // namespace

void LvAppendSelectionMenu(const LvSelectionFacts& f, LvMenuSink& sink, const std::string& title)
{
    if (f.single && f.type == F::kText)
        sink.Append(I::kTextToOutline, 0);
    sink.Separator();
    sink.Append(I::kToFront, 0);
    sink.Append(I::kToBack, 0);
    if (f.single && (f.polyClass || f.type == F::kEllipse)) {
        // The test takes in every group code from kGrass to kMulch, so it relies on the order of
        // those constants: a code added between them gets the material calculator too.
        if (f.polyGroup >= LvApp::kGrass && f.polyGroup <= LvApp::kMulch) {
            sink.Separator();
            sink.Append(I::kMaterialCalculator, 0);
        } else if (f.polyGroup == LvApp::kRetainingWall) {
            sink.Separator();
            sink.Append(I::kWallCalculator, 0);
        }
        if (f.instructions)
            sink.Append(I::kObjectEditor, 0);
    }
    if (f.pictureFill) {
        sink.Separator();
        sink.Append(I::kTransparency, 0);
    }
    if (f.linkedInsert) {
        // Transparency and symbol rendering share one section. With both facts set, the separator
        // above has already opened it, and a second would split it.
        if (!f.pictureFill)
            sink.Separator();
        sink.Append(I::kSymbolRender, 0);
    }
    if (f.single)
        OneEntity(f, sink, title);
    else
        Several(f, sink, title);
}

LvSelectionFacts LvReadSelectionFacts(LvPlannerDwg& drawing)
{
    LvSelectionFacts f;
    KtDwgSelection* selection = drawing.Selection();
    KtSet* set = selection ? selection->GetSet(0) : nullptr;
    const std::vector<KtDbEntity*> selected = set ? set->Entities() : std::vector<KtDbEntity*>();
    // These two facts hold as soon as one selected entity has them, and they are gathered for
    // single and multiple selections alike.
    for (KtDbEntity* entity : selected) {
        if (drawing.HasPictureFill(entity))
            f.pictureFill = true;
        const LvInsert insert(entity);
        // The raw id is enough here, without asking the catalogue. A symbol whose object is
        // unknown there still counts as linked, while its objectId below becomes -1.
        if (insert.IsValid() && insert.ObjectID() != -1)
            f.linkedInsert = true;
    }
    KtDbEntity* one = drawing.SelectedEntity();
    LvApp* app = drawing.App();
    if (one) {
        f.single = true;
        f.type = one->GetTYPE();
        f.polyClass = one->Class() == kPolyClass;
        f.polyGroup = int(drawing.GetPolyGroup(one, nullptr));
        if (const LvFields* fields = drawing.Fields()) {
            std::string text;
            f.instructions = fields->Value(one, LvFields::kInstructions, &text) && !text.empty();
        }
        f.plannerPoly = LvPoly::IsValid(one);
        f.patterned = one->Property().PatternMethod() != 0;
        f.glyphorRunning = app && app->IsGlyphorRunning();
        // The insert that stands for the symbol: the entity itself, or the one the drawing names
        // for a cluster or symbol fill. It stays null for a plain group and for other entities.
        KtDbEntity* insert = nullptr;
        if (f.type == F::kInsert) {
            insert = one;
        } else if (auto* group = dynamic_cast<KtDbGroup*>(one); group && f.type == F::kGroup) {
            // The cluster question comes first, so a group that would answer to both is treated as
            // a cluster.
            if (KtDbInsert* cluster = drawing.IsGroupCluster(group)) {
                f.groupKind = F::GroupKind::Cluster;
                insert = cluster;
            } else if (KtDbInsert* fill = drawing.IsGroupSymbolFill(group)) {
                f.groupKind = F::GroupKind::SymbolFill;
                insert = fill;
            }
        }
        // For a cluster or symbol fill the mark is read from its insert, not from the group around
        // it.
        f.existing = Marked(drawing, insert ? insert : one);
        if (insert) {
            const int objectId = ValidObject(drawing, insert);
            f.objectId = objectId;
            f.imageObject = IsImage(drawing, objectId);
            f.sizes = SizesOf(drawing, insert, objectId);
        }
        // The facts below serve only a multiple selection, so they keep their defaults here.
        return f;
    }
    f.oneSymbolName = drawing.SelectionIsOneSymbolName();
    // When the selection has no common symbol, commonSizes stays empty and no size popup appears.
    if (KtDbInsert* common = drawing.CommonSelectedSymbol())
        f.commonSizes = SizesOf(drawing, common, ValidObject(drawing, common));
    f.hasSymbolFill = drawing.SelectionHasSymbolFill();
    f.hasImageObject = drawing.SelectionHasImageObject();
    f.hasPlannerPoly = drawing.SelectionHasPlannerPoly();
    f.anySymbol = drawing.IsAnySymbol();
    f.hasUnmarked = drawing.SelectionHasUnmarkedObject();
    return f;
}
