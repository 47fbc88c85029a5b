#include "core/edit/KtCmd_TransformStretch.h"

#include <memory>
#include <vector>

#include "core/app/KtCmdRegistry.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtGrips.h"
#include "core/commands/KtSets.h"
#include "core/edit/CAD_Tran.h"
#include "core/document/KtDwg.h"
#include "core/entities/CAD_Region.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtEvent.h"
#include "core/entities/KtSet.h"
#include "core/entities/KtStretch.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtAppCommands.h"
#include "core/util/KtGet.h"
#include "geometry/primitives/KtGeExtent.h"
#include "platform/PfMessage.h"
#include "platform/PfUi.h"
#include "resources/kt2/Kt2CommandIds.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr unsigned long kSnapClick = 0x20002;
constexpr unsigned kZeroAnySaved = 2;
// The walk over the drawing: from the last entity backwards, past the
// background and masked layers.
constexpr unsigned kStretchWalk = KtGet::kBackwards | KtDbEntities::kSkipBackgroundLayers
    | KtDbEntities::kSkipMaskedLayers;
// Inside or crossing the marquee.
constexpr int kStretchRegion = KtSets::kRegionInside | KtSets::kRegionPartially;
constexpr unsigned kRubberbandMarquee = 16;
// The question whether to stop the walk.
constexpr unsigned kAbortQuestionFlags = 0x8704;
constexpr std::size_t kEscapePollEvery = 64;

const KtCmdClassRegistrar kRegistration("KtCmd_TransformStretch",
    [] { return static_cast<KtCmd*>(new KtCmd_TransformStretch); });

bool EscapeConfirmed()
{
    if (!PfGetUi().IsEscapeDown())
        return false;
    return CAD_MsgDispatch(kAbortQuestionFlags, static_cast<int>(kIdsDoYouWantToAbortThisFunction))
        == static_cast<int>(PfMessageAnswer::Yes);
}

bool ThreeD()
{
    KtAppCommands* app = KtGetAppCommands();
    return app && app->Is3D();
}

// The marquee moved with a 2D stretch: the rectangle by the vector's x and
// y, each point by the whole vector.
void MoveMarquee(KtDwg& drawing, const AcGeVector3d& v)
{
    KtGeBox2d box;
    KtGeBox3d boxNC;
    KtView* view = nullptr;
    if (!drawing.GetMarqueeNC(boxNC, &view))
        return;
    std::vector<AcGePoint3d> world = drawing.MarqueePoints(false);
    if (world.size() > 2) {
        for (AcGePoint3d& p : world)
            p += v;
    }
    // The rectangle the drawing keeps is read from its own points when they
    // make a polygon; it is moved either way.
    if (!drawing.GetMarqueeWC(box))
        return;
    const KtGeBox2d moved(box.Min().x + v.x, box.Min().y + v.y, box.Max().x + v.x, box.Max().y + v.y);
    const std::vector<AcGePoint3d> normalised = drawing.MarqueePoints(true);
    drawing.Unrubberband(kRubberbandMarquee);
    drawing.SetMarquee(world, normalised, moved, boxNC, view);
    drawing.Rubberband(kRubberbandMarquee);
}

} // namespace

int KtCmd_TransformStretch::Init(unsigned wParam, long lParam)
{
    if (!KtCmd_Transform::Init(wParam, lParam))
        return 0;
    if (!m_dwg || !m_dwg->HasMarquee())
        KtGetCmdHost().PostCommand(kCmdSelectMarquee, 0);
    return 1;
}

void KtCmd_TransformStretch::Start()
{
    EnableLBUp(1);
    EnableLBDown(1);
    SetMaxSave(2);
    InitSave(0);
    InitKeyFlags();
    SetMsgPrompt(kIdsEnterFromPoint);
    if (m_dwg)
        if (KtDbEntities* entities = m_dwg->Entities())
            entities->EditBarClear();
    KtCmd::Start();
}

int KtCmd_TransformStretch::Pop(unsigned wParam, long lParam)
{
    if (m_dwg && m_dwg->HasMarquee())
        return KtCmd_Transform::Pop(wParam, lParam);
    End(0, 0);
    return 0;
}

void KtCmd_TransformStretch::LBUp(KtEvent* event)
{
    if (!event || !SnapXYZ(event, kSnapClick, 0))
        return;
    if (IsZeroDistance(event, kZeroAnySaved))
        return;
    SetMsgPrompt(kIdsEnterToPoint);
    SaveXYZ(event, 1, nullptr);
    if (NumPointsEntered() < 2)
        return;
    // The drawing is the event's view's, taken now: nothing of it is held
    // from the from point on, so an undo or a close in between is harmless.
    KtView* view = event->GetView();
    KtDwg* drawing = view ? KtGetCmdHost().DrawingOf(view) : nullptr;
    if (!drawing)
        drawing = m_dwg;
    StretchMarquee(drawing, view, m_saves[0].world, m_saves[1].world, CopyMode(event) == kTranCopy);
    Start();
}

std::size_t KtCmd_TransformStretch::StretchMarquee(KtDwg* drawing, KtView* view, const KtGePoint3d& from,
                                                   const KtGePoint3d& to, bool copy)
{
    if (!drawing || !drawing->HasMarquee() || !drawing->Entities() || !drawing->EntityHost())
        return 0;
    KtDbEntities& entities = *drawing->Entities();
    KtDbDrawing* host = drawing->EntityHost();
    KtSets* sets = KtDwgGetSets(drawing);
    KtSet* selection = sets ? sets->GetSet(0) : nullptr;
    const bool filter = selection && selection->IsAny();
    drawing->UndoOpen(kCmdTransformStretch);

    const bool threeD = ThreeD();
    KtStretch record;
    record.displacement = to - from;
    record.mode = copy ? KtStretch::kModeCopy : KtStretch::kModeInPlace;
    const std::vector<AcGePoint3d>& marquee = drawing->MarqueePoints(threeD);
    const bool isBox = marquee.size() < 3;
    record.regionKind = isBox ? 1 : 0;
    std::vector<KtGePoint3d> polygon(marquee.begin(), marquee.end());
    record.polygon.m_flags = KtGePoly::kClosed;
    record.polygon.m_count = static_cast<std::uint32_t>(polygon.size());
    record.polygon.m_points = polygon.empty() ? nullptr : polygon.data();
    KtView* marqueeView = nullptr;
    KtGeBox2d box2d;
    if (!drawing->GetMarqueeNC(record.box3d, &marqueeView) || !drawing->GetMarqueeWC(box2d))
        return 0;
    record.box2d = box2d;

    // In 2D only what meets the marquee's rectangle can be inside it or cross
    // it: the walk asks the drawing's spatial index for those alone.
    const KtGeExtent walkBox(AcGePoint3d(box2d.Min().x, box2d.Min().y, 0.0),
        AcGePoint3d(box2d.Max().x, box2d.Max().y, 0.0));
    KtGet walker;
    if (!entities.GetReset(kStretchWalk, walker, threeD ? nullptr : &walkBox))
        return 0;
    std::vector<KtDbEntity*> candidates;
    while (KtDbEntity* e = entities.GetNext(walker))
        candidates.push_back(e);

    std::vector<KtDbEntity*> touched, replaced;
    std::vector<std::unique_ptr<KtDbEntity>> made;
    std::size_t stretched = 0;
    std::size_t walked = 0;
    KtSet results(host, 0, 0);
    for (KtDbEntity* e : candidates) {
        if (filter && !sets->UserFind(e))
            continue;
        // The key is read from the keyboard itself: often enough to answer
        // at once, not at every entity of a large region.
        if (walked++ % kEscapePollEvery == 0 && EscapeConfirmed())
            break;
        if (!threeD && !CAD_EntityInRegion2D(e, record.regionKind, record.box2d, record.polygon, kStretchRegion, view))
            continue;
        if (!copy) {
            entities.Erase(e);
            touched.push_back(e);
        }
        results.ClearArray();
        const int done = threeD ? e->Stretch3D(marqueeView, record, results) : e->Stretch2D(record, results);
        const bool any = results.GetEntityCount() > 0;
        if (!done) {
            if (any)
                for (KtDbEntity* r : results.Entities())
                    delete r;
            continue;
        }
        ++stretched;
        if (!any)
            continue;
        for (KtDbEntity* r : results.Entities())
            made.emplace_back(r);
        if (!copy)
            replaced.push_back(e);
    }

    // The replacements join the drawing before what they replace leaves it,
    // so that a failure in between loses nothing of the user's.
    std::vector<KtDbEntity*> added;
    for (std::unique_ptr<KtDbEntity>& e : made) {
        KtDbEntity* raw = e.release();
        raw->AddToDwg(host, nullptr, 0);
        added.push_back(raw);
    }
    for (KtDbEntity* e : replaced) {
        std::erase(touched, e);
        if (sets)
            sets->UserDelete(e, false);
        e->Delete(0);
    }
    for (KtDbEntity* e : added)
        entities.Render(e);
    for (KtDbEntity* e : touched)
        entities.Render(e);
    host->SetDrawingModifiedFlag(true);
    // The grips of a selection that was stretched stand where it is now.
    if (filter)
        if (KtGrips* grips = KtDwgGrips(drawing))
            grips->Update(0, 0);
    if (!threeD)
        MoveMarquee(*drawing, record.displacement);
    return stretched;
}
