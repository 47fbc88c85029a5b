// The drawing half of the call-outs: the plants and areas read from the
// drawing, the texts and pictures added as one undo step.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/document/KtDwgSelection.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbText.h"
#include "core/entities/KtProperty.h"
#include "core/entities/KtSet.h"
#include "core/landscape/LvDbObject.h"
#include "core/landscape/LvFields.h"
#include "core/landscape/LvLayers.h"
#include "core/landscape/LvPoly.h"
#include "core/tables/KtVar.h"
#include "core/text/KtTextFragment.h"
#include "geometry/primitives/KtGeExtent.h"
#include "core/tables/KtTableIdNames.h"
#include "planner/app/LvCallouts.h"
#include "planner/app/LvDlg_Annotate.h"
#include "planner/app/LvPlannerExecutor.h"
#include "planner/app/LvPlannerApp.h"
#include "planner/app/LvPlannerCommandIds.h"
#include "planner/drawing/LvPlannerDwg.h"

namespace {

// The call-out texts' look: the drawing's leader text height, dimension
// text font, text aspect and tab width.
struct TextLook {
    double height = 0.125;
    int font = 0;
    double aspect = 1;
    double tabWidth = 0.5;
};

// All four fields are replaced, so the defaults of TextLook do not reach a call-out. Each run
// takes the look once, before its first text, and uses it for all of them.
TextLook LookOf(LvPlannerDwg& drawing)
{
    const KtVar& v = drawing.Variables();
    TextLook look;
    look.height = v.LeaderTextHeight;
    look.font = v.DimTextFont;
    look.aspect = v.TextAspect;
    look.tabWidth = v.TabWidth;
    return look;
}

// Builds a text that belongs to no list yet: the caller owns it and either hands it to AddPainted
// or, as Measure does, lets it go. Plant call-outs pass alignment 0 with a corner of the group,
// areas pass 4 with their centroid.
std::unique_ptr<KtDbText> MakeText(LvPlannerDwg& drawing, const TextLook& look, const std::string& text,
    const KtGePoint3d& position, int alignment)
{
    auto entity = std::make_unique<KtDbText>();
    KtProperty property;
    // The property has to be filled before the pen colour is read from it for the text run below.
    property.SetToDefault(&drawing);
    entity->SetProperty(property);
    entity->SetTabWidth(look.tabWidth);
    entity->setWidthFactor(look.aspect);
    entity->setAlignment(alignment);
    entity->setPosition(position);
    KtTextFragment run;
    run.SetHeight(look.height);
    run.SetFont(static_cast<std::uint32_t>(look.font));
    run.SetColor(property.PenColor(&drawing));
    run.SetText(text.c_str());
    entity->SetFragments(run);
    return entity;
}

// The width and height a text would take, made apart from the drawing;
// for a text that cannot be measured, its characters at the text height.
void Measure(LvPlannerDwg& drawing, const TextLook& look, const std::string& text, double& width, double& height)
{
    // The trial text is freed on return without being added. Its position does not matter, since
    // only differences of its limits are used.
    std::unique_ptr<KtDbText> trial = MakeText(drawing, look, text, KtGePoint3d(0, 0, 0), 0);
    KtGeExtent extent;
    if (trial->GetExtent(extent) && std::isfinite(extent.Max().x - extent.Min().x)) {
        width = extent.Max().x - extent.Min().x;
        height = extent.Max().y - extent.Min().y;
        return;
    }
    // A text of 12 characters at height 0.125 and aspect 1 is taken as 1.5 wide and 0.125 high.
    // The size counts bytes, so a character stored in several bytes counts several times.
    width = double(text.size()) * look.height * look.aspect;
    height = look.height;
}

// Adds entity to the drawing's open undo step and paints it; false when it
// could not be added.
bool AddPainted(LvPlannerDwg& drawing, std::unique_ptr<KtDbText> entity)
{
    // The plain pointer is kept because entity gives up its own before the painting.
    KtDbText* text = entity.get();
    text->AddToDwg(drawing.EntityHost(), nullptr, 0);
    // Having a list is the sign that the text was added. Without one, entity still owns the text
    // and frees it on return.
    if (!text->GetList())
        return false;
    // Ownership is given up only after the check above; doing it earlier would leak a text that
    // was not added, and leaving it out would delete one the drawing's list holds.
    entity.release();
    if (KtDbEntities* entities = drawing.Entities())
        entities->Paint(text, nullptr, 0);
    return true;
}

// Answers a vector of its own, empty when the drawing has no selection or no set 0, so callers can
// loop without testing.
std::vector<KtDbEntity*> SelectedOf(const LvPlannerDwg& drawing)
{
    KtDwgSelection* selection = drawing.Selection();
    KtSet* set = selection ? selection->GetSet(0) : nullptr;
    return set ? set->Entities() : std::vector<KtDbEntity*>();
}

// Null when the drawing's application is not the planner's; the callers test for that and then do
// without catalogue names.
LvPlannerApp* PlannerOf(LvPlannerDwg& drawing)
{
    return dynamic_cast<LvPlannerApp*>(drawing.App());
}

} // namespace

namespace {

// One plant call-out: the text at the group's lower right, the catalogue
// picture below it; the entities made.
int MakeSymbolCallout(LvPlannerDwg& drawing, const TextLook& look, const LvInsert& insert,
    const LvCalloutSymbol& plant, const KtGeBox3d& union_, int count)
{
    // The options are the shared ones, the same object the grouping was run with.
    const LvCalloutOptions& options = LvCallouts();
    // The corner comes from the plants' own extents, not from their reserve boxes: a group over
    // (0,0) to (40,30) is labelled at (40,0).
    const KtGePoint3d p(union_.Max().x, union_.Min().y, 0);
    int made = 0;
    if (options.includeName) {
        const std::string text = LvCalloutText(count, plant.label, plant.size, options);
        if (!text.empty() && AddPainted(drawing, MakeText(drawing, look, text, p, 0)))
            ++made;
    }
    // The picture is that of the group's first plant and starts from the same point as the text.
    // It does not depend on the text, so a call-out can count as 0, 1 or 2 entities.
    if (options.includeImage && insert.ObjectID() != -1 &&
        drawing.PlaceCatalogueImage(insert.ObjectID(), options.largeImage, p))
        ++made;
    return made;
}

} // namespace

// Reads each insert into a record, groups the records and then places the call-outs. The records
// keep the order of inserts, which is why a group's first index serves both arrays. The cluster
// numbers given by the grouping stay in the local records.
int PlaceSymbolCallouts(LvPlannerDwg& drawing, const LvInsertArray& inserts, const HvIntArray& ids, int command,
    bool useCustom, const std::string& customText)
{
    if (inserts.empty())
        return 0;
    const LvCalloutOptions& options = LvCallouts();
    LvPlannerApp* app = PlannerOf(drawing);
    const TextLook look = LookOf(drawing);
    std::vector<LvCalloutSymbol> plants(inserts.size());
    for (size_t i = 0; i < inserts.size(); ++i) {
        LvCalloutSymbol& p = plants[i];
        auto* insert = dynamic_cast<KtDbInsert*>(inserts[i].Entity());
        // ids may be shorter than inserts; the plants beyond its end count as free.
        p.cluster = int(i) < ids.GetSize() ? ids[int(i)] : -1;
        // An entity that is no insert keeps its record, so the indexes still match, but without an
        // extent it adds nothing to a group.
        if (!insert)
            continue;
        p.symbolName = insert->Name();
        KtGeExtent extent;
        if (insert->GetExtent(extent) && std::isfinite(extent.Min().x) && std::isfinite(extent.Max().y)) {
            p.hasExtent = true;
            // The extent is flattened to z = 0, as the grouping works in plan only.
            p.extent = KtGeBox3d(extent.Min().x, extent.Min().y, 0, extent.Max().x, extent.Max().y, 0);
        }
        p.size = inserts[i].IsValid() ? inserts[i].PlantSize() : std::string();
        const int id = inserts[i].ObjectID();
        // The label is the custom text if one is used, else the catalogue name in the chosen form,
        // else the symbol name. An empty custom text is kept as it is and not replaced by the
        // symbol name.
        if (useCustom)
            p.label = customText;
        else if (id != -1 && app)
            p.label = app->ObjectNameForm(id, options.nameForm);
        if (p.label.empty() && !useCustom)
            p.label = p.symbolName;
        // Measured once the label is settled, and only with names shown, because CalloutReserveBox
        // reads the text size in that case alone. The count is not included: it is known only
        // after the grouping, which needs this width.
        if (options.includeName && p.hasExtent)
            Measure(drawing, look, p.label, p.textWidth, p.textHeight);
    }
    const std::vector<LvCalloutGroup> groups = LvGroupSymbolCallouts(plants, options);
    // Leaving before UndoOpen keeps a run without call-outs from opening an undo step.
    if (groups.empty())
        return 0;
    // The call-outs of one command are one undo step.
    drawing.UndoOpen(command);
    int made = 0;
    for (const LvCalloutGroup& g : groups)
        made += MakeSymbolCallout(drawing, look, inserts[size_t(g.first)], plants[size_t(g.first)], g.extent, g.count);
    drawing.AutoRedraw();
    return made;
}

int LvAnnotateSymbols(LvPlannerDwg& drawing, int command, bool useCustom, const std::string& customText)
{
    LvInsertArray inserts;
    HvIntArray clusters;
    // Only the command for selected plants reads the selection; any other id takes the whole
    // drawing.
    drawing.GetPlants(inserts, clusters,
        command == kLvCmdAnnotateSelectedSymbols ? LvDwg::kSourceSelection : LvDwg::kSourceDrawing);
    return PlaceSymbolCallouts(drawing, inserts, clusters, command, useCustom, customText);
}

namespace {

// The values are asked for only when they are shown. An area that yields no text adds nothing and
// is not counted.
bool MakePolyCallout(LvPlannerDwg& drawing, const TextLook& look, LvPlannerApp* app, KtDbEntity* entity)
{
    const LvCalloutOptions& options = LvCallouts();
    LvPoly poly(entity);
    const int id = poly.ObjectID();
    std::string type;
    drawing.Fields()->FindField(entity, LvFields::kLandscapePolyType, &type);
    const std::string name = id != -1 && app ? app->ObjectNameForm(id, options.nameForm) : std::string();
    const std::string values = options.includeValues ? poly.Callout() : std::string();
    // Whether there is an object is judged by the id, not by the name, which is also empty when
    // the planner application is not at hand.
    const std::string text = LvPolyCalloutText(type, id != -1, name, values, options);
    if (text.empty())
        return false;
    return AddPainted(drawing, MakeText(drawing, look, text, poly.Centroid(), 4));
}

} // namespace

int LvAnnotatePolys(LvPlannerDwg& drawing, int command)
{
    const LvCalloutOptions& options = LvCallouts();
    const bool all = command == kLvCmdAnnotateAllPolys;
    // With both options off the command for all areas stops here. The one for selected areas goes
    // on, and LvPolyCalloutText then gives type and name.
    if (all && !options.includeGroupType && !options.includeValues)
        return 0;
    // Collected before the first text is added.
    std::vector<KtDbEntity*> polys;
    // Takes valid areas only, and none on an internal layer; both sources go through this one
    // filter.
    auto take = [&](KtDbEntity* entity) {
        if (entity && !drawing.Layers()->IsLayerInternal(entity->Layer(), false) && LvPoly::IsValid(entity))
            polys.push_back(entity);
    };
    if (all) {
        if (KtDbList* list = drawing.GetListMain())
            for (KtDbEntity* entity : *list)
                take(entity);
    } else {
        for (KtDbEntity* entity : SelectedOf(drawing))
            take(entity);
    }
    // No undo step is opened when there is no area to label.
    if (polys.empty())
        return 0;
    const TextLook look = LookOf(drawing);
    LvPlannerApp* app = PlannerOf(drawing);
    drawing.UndoOpen(command);
    int made = 0;
    for (KtDbEntity* entity : polys)
        if (MakePolyCallout(drawing, look, app, entity))
            ++made;
    drawing.AutoRedraw();
    return made;
}

namespace {

// The dialog 196 over the names of the call-outs, then the call-outs; the
// number made (0 on Cancel).
long RunAnnotateSymbolDialog(LvPlannerDwg& drawing, int id, bool symbolMode, const std::vector<std::string>& names)
{
    LvDlg_AnnotateSymbol dialog(drawing, symbolMode, names, id);
    if (dialog.DoModal() != kDlgIdOk)
        return 0;
    // symbolMode doubles as useCustom: the dialog's text becomes the label only when the selection
    // shares one symbol, and is otherwise passed on but not used. The options are read after the
    // dialog has closed.
    return LvAnnotateSymbols(drawing, id, symbolMode, dialog.Text());
}

long RunAnnotatePolyDialog(LvPlannerDwg& drawing, int id)
{
    LvDlg_AnnotatePoly dialog(drawing, id);
    if (dialog.DoModal() != kDlgIdOk)
        return 0;
    return LvAnnotatePolys(drawing, id);
}

// One target serves both plant commands and tells them apart by id. A drawing that is not a
// planner drawing gives 0.
long RunAnnotateSymbols(LvDwg* dwg, int id, long /*value*/)
{
    auto* drawing = dynamic_cast<LvPlannerDwg*>(dwg);
    if (!drawing)
        return 0;
    return id == kLvCmdAnnotateSelectedSymbols ? AnnotateSelectedSymbols(*drawing) : AnnotateAllSymbols(*drawing);
}

long RunAnnotatePolys(LvDwg* dwg, int id, long /*value*/)
{
    auto* drawing = dynamic_cast<LvPlannerDwg*>(dwg);
    if (!drawing)
        return 0;
    return id == kLvCmdAnnotateSelectedPolys ? AnnotateSelectedPolys(*drawing) : AnnotateAllPolys(*drawing);
}

} // namespace

long AnnotateSelectedSymbols(LvPlannerDwg& drawing)
{
    std::vector<std::string> names;
    bool symbolMode = false;
    // With one symbol common to the selection, the dialog lists the name forms of that plant;
    // otherwise it lists the row names of the name table.
    if (KtDbInsert* common = drawing.CommonSelectedSymbol()) {
        symbolMode = true;
        if (LvPlannerApp* app = PlannerOf(drawing); app && common->ObjectID() != -1)
            app->ObjectNameForms(common->ObjectID(), names);
        // Covers a plant without a catalogue object, or without name forms, so that the list has
        // at least the symbol name.
        if (names.empty())
            names.push_back(common->Name());
    }
    if (!symbolMode)
        names = LvTableRowNames(drawing, kTblIdDbName);
    return RunAnnotateSymbolDialog(drawing, kLvCmdAnnotateSelectedSymbols, symbolMode, names);
}

// Never in symbol mode, so each group keeps the label of its own first plant.
long AnnotateAllSymbols(LvPlannerDwg& drawing)
{
    return RunAnnotateSymbolDialog(drawing, kLvCmdAnnotateAllSymbols, false, LvTableRowNames(drawing, kTblIdDbName));
}

long AnnotateSelectedPolys(LvPlannerDwg& drawing)
{
    return RunAnnotatePolyDialog(drawing, kLvCmdAnnotateSelectedPolys);
}

long AnnotateAllPolys(LvPlannerDwg& drawing)
{
    return RunAnnotatePolyDialog(drawing, kLvCmdAnnotateAllPolys);
}

// Each pair of commands shares the target registered under its dialog's name; the handlers are
// local to this file and are reached through these entries.
void LvInstallCallouts()
{
    LvRegisterPlannerTarget("LvDlg_AnnotateSymbol", &RunAnnotateSymbols);
    LvRegisterPlannerTarget("LvDlg_AnnotatePoly", &RunAnnotatePolys);
}
