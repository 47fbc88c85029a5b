#include "core/polys/CAD_Convert.h"

#include <memory>
#include <new>
#include <stdexcept>
#include <unordered_set>
#include <vector>

#include "core/app/KtCmdRegistry.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtSets.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtAutoSelect.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtPolyEntities.h"
#include "core/entities/KtSet.h"
#include "core/geomops/CAD_Geo.h"
#include "core/polys/KtDbPolyConvert.h"
#include "core/util/CAD_Msg.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// The flags of the driver's message: shown without a box of its own.
constexpr unsigned kConvertMessageFlags = 0x9820;
// Drawn in the sheet colour: erases what was drawn.
constexpr unsigned kRenderErase = 64;

// One source that converted and the results that replace it.
struct Conversion {
    KtDbEntity* source = nullptr;
    std::vector<KtDbEntity*> results;
};

KtSet* ConvertOne(KtDbEntity& e, int command, const KtDbClass* target)
{
    if (target)
        return e.ConvertTo(target, 2);
    if (command == kConvertExplode)
        return e.Explode(0);
    return e.Convert(command, 2);
}

void DeleteFree(std::vector<Conversion>& conversions)
{
    for (Conversion& c : conversions)
        for (KtDbEntity* r : c.results)
            delete r;
    conversions.clear();
}

void Report(int command)
{
    CAD_MsgDispatch(kConvertMessageFlags,
        command == kConvertExplode ? kIdsUnableToExplodeAnyFurther : kIdsUnableToConvertEntity);
}

// Hands the selection back as list (ListOpen ... ListClose(1)).
void MakeSelection(KtDbEntities& ops, const std::vector<KtDbEntity*>& entities)
{
    ops.ListOpen();
    for (KtDbEntity* e : entities)
        ops.ListAdd(e);
    ops.ListClose(1);
}

} // namespace

int CAD_ConvertSelection(KtDwg* dwg, int command, const KtDbClass* target)
{
    if (!dwg || !dwg->Entities())
        return 0;
    KtDbEntities& ops = *dwg->Entities();
    KtDbDrawing* host = dwg->EntityHost();
    KtConvertSetRedrawRequest(false);
    const std::vector<KtDbEntity*> selection = ops.Host().UserEntities();

    // Every conversion is made before the drawing changes: a conversion that
    // fails leaves nothing to undo.
    std::vector<Conversion> conversions;
    std::vector<KtDbEntity*> unconverted;
    std::unordered_set<KtDbEntity*> seen;
    try {
        for (KtDbEntity* e : selection) {
            // An entity named twice converts once; one in no list has no
            // place for results.
            if (!e || !seen.insert(e).second)
                continue;
            std::unique_ptr<KtSet> result(e->GetList() ? ConvertOne(*e, command, target) : nullptr);
            if (!result || !result->IsAny()) {
                unconverted.push_back(e);
                continue;
            }
            Conversion c;
            c.source = e;
            c.results = result->Entities();
            result->ClearArray();
            conversions.push_back(std::move(c));
        }
    } catch (const std::bad_alloc&) {
        DeleteFree(conversions);
        CAD_MsgOutOfMemory();
        return 0;
    }

    dwg->UndoOpen(command);
    if (conversions.empty()) {
        MakeSelection(ops, unconverted);
        Report(command);
        return 0;
    }

    // The sources by id: a rollback brings deleted ones back as new objects.
    std::vector<std::uint32_t> selectedIds;
    selectedIds.reserve(selection.size());
    for (KtDbEntity* e : selection)
        selectedIds.push_back(e ? e->GetUID() : 0);
    std::unordered_set<const KtDbEntity*> sources;
    for (const Conversion& c : conversions)
        sources.insert(c.source);
    KtUndoState start;
    dwg->UndoGetState(start);
    const std::uint32_t lastUid = host->DBLastUID();

    std::vector<KtDbEntity*> results;
    std::vector<std::uint32_t> resultIds;
    std::size_t added = 0; // conversions whose results joined the drawing
    try {
        for (Conversion& c : conversions) {
            KtDbList* list = c.source->GetList();
            if (!list)
                throw std::runtime_error("source in no list");
            for (KtDbEntity*& r : c.results) {
                // A fresh unique id: copies keep none of their originals'.
                r->SetUID(0);
                KtDbEntity* joining = r;
                r = nullptr;
                try {
                    joining->AddToDwg(host, list, 0);
                } catch (...) {
                    if (!joining->GetList())
                        delete joining;
                    else
                        resultIds.push_back(joining->GetUID());
                    throw;
                }
                if (!joining->GetList()) {
                    delete joining;
                    throw std::runtime_error("result not added");
                }
                resultIds.push_back(joining->GetUID());
                joining->SetHighlight(1);
                results.push_back(joining);
            }
            ++added;
        }
        for (const Conversion& c : conversions)
            c.source->RenderAllPanes(kRenderErase);
        for (KtDbEntity* r : results)
            r->RenderAllPanes(0);
        // Last first: undo puts each deleted entity back at the front of its
        // list, so the sources come back in their order.
        for (auto it = conversions.rbegin(); it != conversions.rend(); ++it) {
            KtDbEntity* source = it->source;
            it->source = nullptr;
            source->Delete(0);
        }
    } catch (const std::exception& failure) {
        // Back to the drawing as it was: the journal undoes what was added
        // and deleted since the run began.
        std::vector<Conversion> pending(conversions.begin() + static_cast<std::ptrdiff_t>(added), conversions.end());
        DeleteFree(pending);
        dwg->UndoBackup(start);
        // What the journal could not take back (recording held off, or an
        // addition that failed before it was recorded) goes by hand.
        for (auto it = resultIds.rbegin(); it != resultIds.rend(); ++it)
            if (KtDbEntity* r = host->FindEntityByUID(*it))
                r->Delete(KtDbEntity::kAddNoUndo);
        // No entity keeps an id handed out by the run: the counter goes back.
        host->SetDBLastUID(lastUid);
        // A source may have come back as a new object; the others are as
        // they were.
        std::vector<KtDbEntity*> restored;
        for (std::size_t i = 0; i < selection.size(); ++i) {
            KtDbEntity* e = selection[i];
            if (sources.count(e))
                e = selectedIds[i] ? host->FindEntityByUID(selectedIds[i]) : nullptr;
            if (e)
                restored.push_back(e);
        }
        MakeSelection(ops, restored);
        if (dynamic_cast<const std::bad_alloc*>(&failure))
            CAD_MsgOutOfMemory();
        else
            Report(command);
        return 0;
    }

    // The results, then the entities that did not convert, are the selection.
    results.insert(results.end(), unconverted.begin(), unconverted.end());
    MakeSelection(ops, results);
    if (KtAutoSelect* autoSelect = ops.GetAutoSelectObject())
        autoSelect->Clear();
    ops.EditBarClear();
    if (KtConvertRedrawRequested())
        dwg->AutoRedraw();
    KtConvertSetRedrawRequest(false);
    return 1;
}

int CAD_ExplodeSelection(KtDwg* dwg) { return CAD_ConvertSelection(dwg, kConvertExplode, nullptr); }

namespace {

KtDwg* ActiveDrawing()
{
    KtCmdHost& host = KtGetCmdHost();
    KtView* view = host.ActiveView();
    return view ? host.DrawingOf(view) : nullptr;
}

// The one-shot commands on the active drawing's selection: explode (96)
// and select all (104).
long ExplodeAction(int /*id*/, int /*code*/, long /*value*/)
{
    KtDwg* drawing = ActiveDrawing();
    return drawing ? CAD_ExplodeSelection(drawing) : 0;
}

long SelectAllAction(int /*id*/, int /*code*/, long /*value*/)
{
    KtDwg* drawing = ActiveDrawing();
    KtSets* sets = drawing ? KtDwgGetSets(drawing) : nullptr;
    return sets && sets->UserSelectAll() ? 1 : 0;
}

const KtCmdActionRegistrar kExplodeAction(kConvertExplode, ExplodeAction);
const KtCmdActionRegistrar kSelectAllAction(104, SelectAllAction);

} // namespace

int CAD_ConvertBulgeSegment(KtSet& set, const KtGePoint3d& p1, const KtGePoint3d& p2, double bulge,
    const KtProperty& property)
{
    KtGeCircArc2d arc;
    if (CAD_GeoBulgeToArc(p1, p2, bulge, &arc) != KT_STATUS_OK)
        return 0;
    auto entity = std::make_unique<KtDbArc>();
    entity->SetARC(arc);
    entity->SetProperty(property);
    set.Add(entity.release());
    return 1;
}

int CAD_ConvertHatchSegment(KtConvertHatchContext& context, const AcGeLineSeg3d& segment, const KtProperty& property)
{
    if (!context.result)
        return 0;
    const KtGePoint3d start(segment.startPoint()), end(segment.endPoint());
    if (start.IsEqualTo(end, KtGe::m_tol))
        return 0;
    context.result->Add(new KtDbLine(start, end, &property));
    return 1;
}
