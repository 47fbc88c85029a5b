// The native drawing file's reader under any bytes: the whole file read into
// a new drawing, and the header items the clipboard and the file choosers
// read. The reader refuses the file, skips the record or keeps what it
// read; afterwards the drawing still holds its two lists and its eight
// lights, every entity has a UID of its own, the reader told of one file
// once at most: its damage or the newer-version notice (the tables report
// the rows they miss themselves), and the partial
// readers leave the stream where it was. Every entity read is then drawn,
// tested under clicks in a plan view fitted to it, and picked as a command
// picks it. Last, a box around everything selects what was read, the
// selection is deleted in one undo step, and one undo brings every entity
// back. A polygon around everything read and a fence across it select what
// they meet, and the same polygon or fence with the toggle takes all of it
// out again; a selection statement and its negation select distinct
// entities of the drawing. Then the trim engines run on pairs of the first entities read, each
// call inside an undo step of its own: the call changes nothing or one Undo
// gives back the file's bytes. Then everything read is selected and
// cleaned, flipped, stretched over a marquee and transformed, each an undo
// step of its own, and undoing them all gives back the file's bytes. The
// report definitions read, saved and read again, are the same definitions.
#include "fuzz/support/FuzzSeeds.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/commands/CAD_CompileSelectionSet.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtSets.h"
#include "core/document/KtDwgSelection.h"
#include "core/document/KtDwg.h"
#include "core/edit/CAD_Draw.h"
#include "core/edit/CAD_Select.h"
#include "core/edit/CAD_Marquee.h"
#include "core/edit/CAD_Tran.h"
#include "core/edit/KtCmd_TransformEdit.h"
#include "core/edit/KtCmd_TransformStretch.h"
#include "core/entities/CAD_Hit.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtHit.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbEllipse.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbSymbol.h"
#include "core/entities/KtDbText.h"
#include "core/entities/KtWalkDrawing.h"
#include "core/geomops/CAD_TrimBool.h"
#include "core/geomops/CAD_TrimChamfer.h"
#include "core/geomops/CAD_TrimCorner.h"
#include "core/geomops/CAD_TrimDivide.h"
#include "core/geomops/CAD_TrimEdge.h"
#include "core/geomops/CAD_TrimFillet.h"
#include "core/geomops/CAD_TrimJoin.h"
#include "core/geomops/CAD_TrimSubdivide.h"
#include "core/polys/CAD_Find.h"
#include "core/polys/KtDbPoly.h"
#include "core/render/KtDC.h"
#include "core/render/KtView.h"
#include "core/render/KtViewHosts.h"
#include "core/stream/KtFileException.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtNullFile.h"
#include "core/stream/KtSaveContext.h"
#include "core/tables/KtRpt.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblEntList.h"
#include "core/tables/KtTblLayer.h"
#include "core/tables/KtTblScene.h"
#include "core/text/KtTextFragment.h"
#include "fuzz/support/FuzzKtApp.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/primitives/KtGePointArray.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/records/KtGeInsert.h"
#include "platform/PfArchive.h"

namespace {

// Counts the boxes of the file's reader; the tables' own reports of a row
// a record names and the drawing lacks are theirs, one per row.
class CountingUi : public PfUi {
public:
    PfMessageAnswer MessageBox(const PfMessageRequest& request) override
    {
        // The report table tells of the definitions that lost columns
        // itself, also in a file that turns out damaged.
        if (request.text.rfind("Can't find row", 0) != 0 &&
            request.text.find("these reports held more columns than") == std::string::npos)
            ++boxes;
        return PfDefaultAnswer(request.buttons);
    }
    bool DoNotShowAgain(const std::string&, const std::string&) override { return false; }
    int boxes = 0;
};

// The drawing's own tables answer the layers and pens its entities name.
using Drawing = KtDwg;

// The views of the pass below show the drawing being read.
class DrawingHost : public KtCmdHost {
public:
    KtDwg* DrawingOf(KtView* view) override { return view ? drawing : nullptr; }
    KtDwg* drawing = nullptr;
};

// The window of the pass's 3-D views: a client area of 64 x 64 pixels and
// nothing to draw on.
class QuietViewWindow : public KtViewWindow {
public:
    bool GetClientRect(CRect& rect) override
    {
        rect = CRect(0, 0, 64, 64);
        return true;
    }
    bool GetWindowRect(CRect& rect) override
    {
        rect = CRect(0, 0, 64, 64);
        return true;
    }
    CPoint ClientToScreen(const CPoint& p) override { return p; }
    KtDC* GetKtDC() override { return nullptr; }
    void InvalidateBitmap() override {}
    void ResetFont() override {}
    void Invalidate(const CRect*, bool) override {}
    void UpdateWindow() override {}
    void ResetScrollPos(int) override {}
    void InvalidateRuler() override {}
    void SplitPanes() override {}
    void UnsplitPanes() override {}
    void SetStandardView(int) override {}
    bool ShowsRubberBand() override { return false; }
    void Unrubberband() override {}
    void Rubberband() override {}
    cairo_t* Surface() override { return nullptr; }
};

// The entities a pass draws and tests: enough to reach every kind a file
// holds while each input stays fast.
constexpr int kExercised = 64;
constexpr int kGrip = 101;

// Draws every entity read (plainly and as a rubber band) and asks it, in a
// plan view fitted to its extent, whether clicks at its middle and at a
// corner of the view hit it, with each set of hit flags a command uses; then
// walks the drawing under the middle, collecting, and picks there as a
// command does (without Alt cycling). Last, the same clicks in a
// perspective and a parallel 3-D view looking down on it at a slant.
void Exercise(Drawing& dwg)
{
    static DrawingHost host;
    host.drawing = &dwg;
    KtCmdHost* before = KtSetCmdHost(&host);
    KtDC dc;
    const unsigned flagSets[] = {0, KtHit::kInside | KtHit::kCentres | KtHit::kFills,
                                 KtHit::kCollect | KtHit::kNoInsertionPoint};
    int count = 0;
    for (KtDbEntity* e : dwg.GetListMain()->Entities()) {
        if (++count > kExercised)
            break;
        e->Render(&dc, 0);
        e->Render(&dc, 0x80);
        KtGeExtent extent;
        KtGeBox2d box(-10, -10, 10, 10);
        const bool fits = e->GetExtent(extent) && !extent.IsEmpty() && std::isfinite(extent.Min().x) &&
                          std::isfinite(extent.Min().y) && std::isfinite(extent.Min().z) &&
                          std::isfinite(extent.Max().x) && std::isfinite(extent.Max().y) &&
                          std::isfinite(extent.Max().z);
        if (fits)
            box = KtGeBox2d(extent.Min().x, extent.Min().y, extent.Max().x, extent.Max().y);
        else
            extent.set(AcGePoint3d(-10, -10, -10), AcGePoint3d(10, 10, 10));
        KtView plan(nullptr, 0, nullptr, nullptr, nullptr);
        if (!plan.SetView2d(CRect(0, 0, 64, 64), box, nullptr))
            continue;
        for (const CPoint& at : {CPoint(32, 32), CPoint(0, 0)})
            for (unsigned flags : flagSets) {
                KtHit hit(&plan, at, kGrip, flags);
                hit.SetDrawing(dwg.EntityHost());
                e->isHit(hit);
            }
        if (KtWalkDrawing* walks = dwg.EntityHost()->Walks()) {
            walks->GetReset(0, 0);
            KtHit all(&plan, CPoint(32, 32), kGrip, KtHit::kCollect);
            all.SetDrawing(dwg.EntityHost());
            CAD_HitWalk(&all, nullptr);
        }
        KtDbEntity* picked = nullptr;
        const CPoint middle(32, 32);
        CAD_FindEntity(&plan, &middle, &picked, kGrip, KtHit::kInside, kFindNoCycling, nullptr, 0);

        static QuietViewWindow window;
        const KtGePoint3d centre = extent.Center();
        const double size = std::max(1.0, extent.Min().distanceTo(extent.Max()));
        for (bool parallel : {false, true}) {
            KtView view(nullptr, KtView::k3D, nullptr, nullptr, &window);
            view.SetView(KtGePoint3d(centre.x + 0.3 * size, centre.y - 0.5 * size, centre.z + 2 * size), centre);
            if (parallel)
                view.SetParallel();
            view.SetView(extent, 1);
            for (const CPoint& at : {CPoint(32, 32), CPoint(5, 40)})
                for (unsigned flags : flagSets) {
                    KtHit hit(&view, at, kGrip, flags);
                    hit.SetDrawing(dwg.EntityHost());
                    e->isHit(hit);
                }
        }
    }
    KtSetCmdHost(before);
    host.drawing = nullptr;
}

// Boxes the whole plane (left to right: what lies inside), deletes the
// selection and undoes the delete: the same number of entities afterwards,
// the selection empty, and the delete one undo step.
std::size_t CountEntities(Drawing& dwg)
{
    std::size_t n = 0;
    for (KtDbEntity* e : dwg.GetListMain()->Entities())
        n += e != nullptr;
    return n;
}

void BoxDeleteUndo(Drawing& dwg)
{
    static DrawingHost host;
    host.drawing = &dwg;
    KtCmdHost* before = KtSetCmdHost(&host);
    KtSets* sets = KtDwgGetSets(&dwg);
    if (!sets)
        std::abort();
    const std::size_t count = CountEntities(dwg);
    dwg.UndoClear();
    const KtGePoint3d low(-1e300, -1e300, 0), high(1e300, 1e300, 0);
    if (CAD_SelectWorldBox(&dwg, nullptr, low, high, false)) {
        const unsigned selected = sets->GetEntityCount(KtSets::kUserSlot);
        CAD_DrawDelete(&dwg, nullptr);
        if (sets->IsAny(KtSets::kUserSlot) || CountEntities(dwg) != count - selected ||
            dwg.UndoIsValid() != 1)
            std::abort();
        if (dwg.Undo(true) != 1 || CountEntities(dwg) != count)
            std::abort();
    }
    KtSetCmdHost(before);
    host.drawing = nullptr;
}

// The selection after a region or fence selection of mode, and after the
// same with the toggle: the second takes out every entity the first took in.
template <class Select> void SelectAndToggle(KtSets& sets, std::size_t count, Select select)
{
    sets.UserClear(true, false);
    select(KtSets::kRegionInside | KtSets::kRegionTotally);
    const std::vector<KtDbEntity*> taken = sets.GetSet(KtSets::kUserSlot)->Entities();
    if (taken.size() > count || std::set<KtDbEntity*>(taken.begin(), taken.end()).size() != taken.size())
        std::abort();
    select(KtSets::kRegionInside | KtSets::kRegionTotally | KtSets::kRegionToggle);
    if (sets.IsAny(KtSets::kUserSlot))
        std::abort();
}

// The entities a compiled statement walks: each one of the drawing's, once.
std::set<KtDbEntity*> StatementEntities(Drawing& dwg, KtSets& sets, const char* text)
{
    std::set<KtDbEntity*> out;
    int slot = 0;
    if (!CAD_CompileSelectionSet(0x8000, text, &dwg, 2, nullptr, &slot))
        return out;
    std::set<KtDbEntity*> known;
    for (KtDbEntity* e : dwg.GetListMain()->Entities())
        known.insert(e);
    if (sets.GetReset(slot))
        while (KtDbEntity* e = sets.GetNext(slot))
            if (!known.count(e) || !out.insert(e).second)
                std::abort();
    sets.Destroy(slot);
    return out;
}

// Selects what was read by a polygon around all of it, a fence across it
// and a statement with its negation.
void SelectByRegions(Drawing& dwg)
{
    static DrawingHost host;
    host.drawing = &dwg;
    KtCmdHost* before = KtSetCmdHost(&host);
    KtSets* sets = KtDwgGetSets(&dwg);
    if (!sets)
        std::abort();
    const std::size_t count = CountEntities(dwg);
    // The box of the finite extents read, or a small one.
    double x0 = -10, y0 = -10, x1 = 10, y1 = 10;
    for (KtDbEntity* e : dwg.GetListMain()->Entities()) {
        KtGeExtent extent;
        if (!e || !e->GetExtent(extent) || extent.IsEmpty())
            continue;
        const double lo[2] = {extent.Min().x, extent.Min().y}, hi[2] = {extent.Max().x, extent.Max().y};
        if (!std::isfinite(lo[0]) || !std::isfinite(lo[1]) || !std::isfinite(hi[0]) || !std::isfinite(hi[1]) ||
            std::fabs(lo[0]) > 1e12 || std::fabs(lo[1]) > 1e12 || std::fabs(hi[0]) > 1e12 || std::fabs(hi[1]) > 1e12)
            continue;
        x0 = std::min(x0, lo[0]), y0 = std::min(y0, lo[1]), x1 = std::max(x1, hi[0]), y1 = std::max(y1, hi[1]);
    }
    const double mx = (x1 - x0) / 4 + 1, my = (y1 - y0) / 4 + 1;
    // A diamond around the box.
    KtGePoint3d corners[4] = {{(x0 + x1) / 2, y0 - 2 * my, 0}, {x1 + 2 * mx, (y0 + y1) / 2, 0},
                              {(x0 + x1) / 2, y1 + 2 * my, 0}, {x0 - 2 * mx, (y0 + y1) / 2, 0}};
    KtGePoly diamond;
    diamond.m_points = corners;
    diamond.m_count = 4;
    diamond.m_flags = KtGePoly::kClosed;
    SelectAndToggle(*sets, count, [&](int mode) { sets->UserRegion2D(&diamond, mode, nullptr); });
    // A fence from corner to corner with a bend in the middle.
    const KtGePoint3d fence[3] = {{x0 - mx, y0 - my, 0}, {(x0 + x1) / 2, (y0 + y1) / 2 + my / 3, 0}, {x1 + mx, y1 + my, 0}};
    SelectAndToggle(*sets, count, [&](int mode) { sets->UserFence(fence, 3, mode, nullptr); });
    sets->UserClear(true, false);
    // A statement and its negation select distinct entities.
    const std::set<KtDbEntity*> beds = StatementEntities(dwg, *sets, "lay = 'Beds'");
    const std::set<KtDbEntity*> others = StatementEntities(dwg, *sets, "NOT lay = 'Beds'");
    for (KtDbEntity* e : beds)
        if (others.count(e))
            std::abort();
    if (beds.size() + others.size() > count)
        std::abort();
    KtSetCmdHost(before);
    host.drawing = nullptr;
}

std::string Saved(Drawing& dwg);
std::string SavedEntities(Drawing& dwg);

// A point to pick an entity by: its extent's centre, or the origin.
KtGePoint3d PickOf(KtDbEntity* e)
{
    KtGeExtent extent;
    if (e && e->GetExtent(extent) && !extent.IsEmpty())
        return extent.Center();
    return KtGePoint3d(0, 0, 0);
}

// Each engine on each ordered pair of the first entities (the same entity
// twice too), one undo step per call: what a call changed one Undo takes
// back to the same bytes, and a call that answered 0 changed nothing.
void TrimPairs(Drawing& dwg)
{
    constexpr std::size_t kPairEntities = 3;
    std::vector<uint32_t> uids;
    for (KtDbEntity* e : dwg.GetListMain()->Entities())
        if (e && uids.size() < kPairEntities)
            uids.push_back(e->GetUID());
    if (uids.empty())
        return;
    KtDbDrawing* host = dwg.EntityHost();
    dwg.UndoClear();
    // Every call ends with the drawing as it was here.
    const std::string before = Saved(dwg);
    const std::string beforeEntities = SavedEntities(dwg);
    const uint32_t lastUid = host->DBLastUID();
    [&] {
        for (std::size_t i = 0; i < uids.size(); ++i) {
            for (std::size_t j = 0; j < uids.size(); ++j) {
                for (int engine = 0; engine < 10; ++engine) {
                    KtDbEntity* a = host->FindEntityByUID(uids[i]);
                    KtDbEntity* b = host->FindEntityByUID(uids[j]);
                    if (!a || !b)
                        return;
                    const uint32_t callUid = host->DBLastUID();
                    dwg.UndoOpen("trim");
                    const int steps = dwg.UndoIsValid();
                    KtGePoint3d pa = PickOf(a), pb = PickOf(b);
                    KtDbEntity* ta = a;
                    KtDbEntity* tb = b;
                    KtDbEntity* out = nullptr;
                    int done = 0;
                    switch (engine) {
                    case 0: done = CAD_TrimSubdivide(&dwg, a, static_cast<int>(j)); break;
                    case 1: done = CAD_TrimEdgeMath(&dwg, a, 0, &tb, 0, pb, nullptr); break;
                    case 2: done = CAD_TrimCornerMath(&dwg, &ta, 0, &tb, 1, pa, pb); break;
                    case 3: done = CAD_TrimChamferMath(&dwg, a, 0, b, 1, pa, pb); break;
                    case 4: done = CAD_TrimFilletMath(&dwg, &ta, 0, &tb, 0, &pa, &pb); break;
                    case 5: done = CAD_TrimDivide(&dwg, a, 0, b, 0, pa, pb, 0); break;
                    case 6: done = CAD_TrimJoin(&dwg, a, b, &out, 1); break;
                    case 7:
                    case 8:
                    case 9: {
                        auto* pa2 = dynamic_cast<KtDbPoly*>(a);
                        auto* pb2 = dynamic_cast<KtDbPoly*>(b);
                        if (pa2 && pb2)
                            done = CAD_TrimBoolMath(&dwg, pa2, pb2, 185 + (engine - 7), &out);
                        break;
                    }
                    }
                    const bool recorded = dwg.UndoIsValid() > steps;
                    if (!done && recorded)
                        std::abort();
                    if (recorded && dwg.Undo(true) != 1)
                        std::abort();
                    // The unique-id counter stays past the ids the undone step
                    // handed out (a redo brings them back): all else is as before.
                    const uint32_t counter = host->DBLastUID();
                    host->SetDBLastUID(lastUid);
                    // The entities after each call, all an engine can touch; the
                    // whole file once at the end (each time it would make the
                    // pass ten times slower).
                    const bool same = SavedEntities(dwg) == beforeEntities;
                    host->SetDBLastUID(counter);
                    if (!same || (!recorded && counter != callUid))
                        std::abort();
                }
            }
        }
    }();
    // Every call undone: the whole file as it was, tables and all.
    const uint32_t counter = host->DBLastUID();
    host->SetDBLastUID(lastUid);
    const bool same = Saved(dwg) == before;
    host->SetDBLastUID(counter);
    if (!same)
        std::abort();
}

// Cleans, flips, stretches and transforms everything read, each in an undo
// step of its own, then undoes the steps that recorded anything: the file's
// bytes as they were.
void EditAndUndo(Drawing& dwg)
{
    static DrawingHost cmdHost;
    cmdHost.drawing = &dwg;
    KtCmdHost* hostBefore = KtSetCmdHost(&cmdHost);
    KtSets* sets = KtDwgGetSets(&dwg);
    KtDbDrawing* host = dwg.EntityHost();
    if (!sets || !host)
        std::abort();
    dwg.UndoClear();
    const std::string before = Saved(dwg);
    const uint32_t lastUid = host->DBLastUID();
    // The marquee around the first entity's lower half, or a small box.
    KtGeExtent extent;
    KtDbEntity* first = nullptr;
    for (KtDbEntity* e : dwg.GetListMain()->Entities())
        if (e) {
            first = e;
            break;
        }
    KtGePoint3d low(-1, -1, 0), high(1, 1, 0);
    if (first && first->GetExtent(extent) && !extent.IsEmpty() && std::isfinite(extent.Min().x)
        && std::isfinite(extent.Min().y) && std::isfinite(extent.Max().x) && std::isfinite(extent.Max().y)
        && std::fabs(extent.Min().x) < 1e12 && std::fabs(extent.Max().x) < 1e12 && std::fabs(extent.Min().y) < 1e12
        && std::fabs(extent.Max().y) < 1e12) {
        low = KtGePoint3d(extent.Min().x - 1, extent.Min().y - 1, 0);
        high = KtGePoint3d(extent.Max().x + 1, (extent.Min().y + extent.Max().y) / 2, 0);
    }
    int steps = 0;
    auto step = [&](auto&& edit) {
        const int was = dwg.UndoIsValid();
        sets->UserSelectAll();
        edit();
        // The next step's opening closes this one.
        dwg.UndoOpen("fuzz");
        steps += dwg.UndoIsValid() > was ? 1 : 0;
    };
    step([&] { CAD_TranCleanSelection(&dwg); });
    step([&] { CAD_TranFlipSelection(&dwg); });
    step([&] {
        if (CAD_MarqueeSetWC(&dwg, low, high))
            KtCmd_TransformStretch::StretchMarquee(&dwg, nullptr, KtGePoint3d(0, 0, 0), KtGePoint3d(1.5, -2, 0.25),
                false);
    });
    step([&] {
        KtGeMatrix3d turn;
        turn.setToRotation(0.5, AcGeVector3d::kZAxis, AcGePoint3d(1, 2, 0));
        CAD_TranSelectionSet(&dwg, turn, kTranMove | kTranUndoStep, kTranKindRotate, 0);
    });
    sets->UserClear(true, false);
    dwg.ClearMarquee();
    for (int i = 0; i < steps; ++i)
        if (dwg.Undo(true) != 1)
            std::abort();
    const uint32_t counter = host->DBLastUID();
    host->SetDBLastUID(lastUid);
    const bool same = Saved(dwg) == before;
    host->SetDBLastUID(counter);
    if (!same)
        std::abort();
    KtSetCmdHost(hostBefore);
    cmdHost.drawing = nullptr;
}

std::string Saved(Drawing& dwg)
{
    PfMemFile file;
    {
        KtSaveContext save(dwg.EntityHost(), &file, 0);
        dwg.Save_CAD3D(save);
        save.Flush();
    }
    const std::vector<uint8_t>& d = file.GetData();
    return std::string(d.begin(), d.end());
}

std::string SavedEntities(Drawing& dwg)
{
    PfMemFile file;
    {
        KtSaveContext save(dwg.EntityHost(), &file, 0);
        dwg.GetListMain()->Save_CAD3D(save);
        save.Flush();
    }
    const std::vector<uint8_t>& d = file.GetData();
    return std::string(d.begin(), d.end());
}

std::string U32(uint32_t v)
{
    return std::string(reinterpret_cast<const char*>(&v), 4);
}

std::string Header(const std::string& version)
{
    return std::string("\x0A\0\0\0\0\x0B", 6) + char(version.size()) + version + "\x04" "18.0" + '\0' + '\0';
}

// The drawing's report definitions field by field, a data-field column by
// its field's name.
std::string Reports(Drawing& dwg)
{
    auto* reports = dynamic_cast<KtTbl_REPORT*>(dwg.GetTablePtr(kTblIdReport));
    if (!reports)
        std::abort();
    KtTblSort* fields = dwg.GetFieldPtr();
    std::string s;
    for (int row = 0; row < reports->GetCount(); ++row) {
        const KtRpt* r = reports->GetRpt(row);
        if (!r || r->m_columnCount < 0 || r->m_columnCount > r->Capacity())
            std::abort();
        s += r->Title() + '\1' + r->m_footer + '\1' + r->m_selection + '\1' + std::to_string(r->m_type) + '\1';
        for (int32_t j = 0; j < r->m_columnCount; ++j) {
            const KtRptColumn& c = *r->Column(j);
            const std::string* field = c.kind == kRptField && fields ? fields->HandleName(c.field) : nullptr;
            s += std::to_string(c.kind) + '\2' + (field ? *field : std::string()) + '\2' + c.title + '\2' +
                 std::to_string(c.width) + '\2' + std::to_string(c.edit) + '\1';
        }
        s += '\0';
    }
    return s;
}

// Report definitions of many kinds: data fields by name, a hyperlink with
// and without one, kinds outside the list, titles of other case, and more
// columns than a definition holds.
void AddReports(Drawing& dwg)
{
    auto* reports = dynamic_cast<KtTbl_REPORT*>(dwg.GetTablePtr(kTblIdReport));
    int species = 0;
    if (!reports || !dwg.GetFieldPtr()->Search(0x100, "Species", &species))
        return;
    struct Col {
        int32_t kind;
        int32_t field;
        const char* title;
    };
    auto add = [&](const char* title, int type, const std::vector<Col>& columns) {
        auto* r = new KtRpt;
        r->Init();
        r->SetTitle(title);
        r->m_footer = "Spring";
        r->m_selection = "type=shrub";
        r->m_type = type;
        r->m_columnCount = std::min(int32_t(columns.size()), r->Capacity());
        for (int32_t j = 0; j < r->m_columnCount; ++j) {
            KtRptColumn& c = *r->Column(j);
            c.kind = columns[size_t(j)].kind;
            c.field = columns[size_t(j)].field;
            KtRpt::SetColumnText(c.title, columns[size_t(j)].title);
            c.width = 10 * j;
            c.edit = j & 1;
        }
        if (!reports->AddReport(r))
            delete r;
    };
    add("Plants", 0, {{kRptSymName, 0, "Name"}, {kRptField, species, "Species"}, {kRptSymQuantity, 0, "Qty"}});
    add("Links", 1, {{kRptHyperlink, 0, "Url"}, {kRptUid, 0, "UID"}, {-1, 0, "odd"}, {99, 0, "odder"}});
    std::vector<Col> wide(size_t(KtRpt::CapacityNow()), Col{kRptSymType, 0, "Type"});
    add("Wide", 0, wide);
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    FuzzInstallKtApp();
    std::unique_ptr<KtTables> tables = KtTablesInitTables();
    std::vector<std::string> seeds;
    {
        Drawing empty;
        empty.Create();
        seeds.push_back(Saved(empty));
    }
    {
        Drawing garden;
        garden.Create();
        KtDbList* main = garden.GetListMain();
        main->Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(4, 3, 0)));
        main->Add(new KtDbArc(KtGePoint3d(1, 1, 0), 0.5, KtGeAngle(0.25), KtGeAngle(2.5)));
        auto* circle = new KtDbCircle(KtGePoint3d(3, 1, 0), 0.4);
        main->Add(circle);
        main->Add(new KtDbEllipse(KtGePoint3d(2, 2, 0), 0.5, AcGeVector3d(0.6, 0, 0), AcGeVector3d::kZAxis,
            KtGeAngle(0), KtGeAngle(6.283185307179586), 0));
        auto* group = new KtDbGroup;
        main->Add(group);
        group->GetEntList()->Add(new KtDbLine(KtGePoint3d(1, 2, 0), KtGePoint3d(3, 4, 0)));
        garden.Guides()->AddLine(AcGePoint3d(0, 5, 0), AcGeVector3d(1, 0, 0));
        // A described layer the circle is on, a field and a scene.
        auto* layers = static_cast<KtTbl_LAYER*>(garden.GetLayerPtr());
        circle->SetLayer(
            layers->AddLAY("Beds", "Roses and herbs", KtLayer::kBackground, 3, 1, 0, 2));
        KtField species;
        species.type[0] = 1;
        species.type[1] = 40;
        static_cast<KtTbl_FIELD*>(garden.GetFieldPtr())->AddFLD("Species", &species);
        const KtGeBox2d front(0, 0, 4, 3);
        static_cast<KtTbl_SCENE*>(garden.GetScenePtr())->AddScene("Front bed",
            std::make_unique<KtScene>(1, &front, nullptr));
        seeds.push_back(Saved(garden));
        // The same garden with report definitions.
        AddReports(garden);
        seeds.push_back(Saved(garden));
    }
    {
        // A bed with a pond cut out of it, one side bulged and one hidden,
        // filled solid; and an open path beside it.
        Drawing beds;
        beds.Create();
        std::vector<KtGePoint3d> points = {KtGePoint3d(0, 0, 0), KtGePoint3d(8, 0, 0), KtGePoint3d(8, 6, 0),
                                           KtGePoint3d(0, 6, 0), KtGePoint3d(2, 2, 0), KtGePoint3d(4, 2, 0),
                                           KtGePoint3d(4, 4, 0)};
        std::vector<KtGeVertex> vertices(points.size());
        vertices[1].bulge = 0.5;
        vertices[3].flags = KtGeVertex::kHidden;
        vertices[4].flags = KtGeVertex::kLoopHeader;
        KtGePoly record;
        record.m_flags = KtDbPoly::kClosed | KtGePoly::kHasVertexData;
        record.m_count = static_cast<uint32_t>(points.size());
        record.m_points = points.data();
        record.m_vertices = vertices.data();
        auto* bed = new KtDbPoly;
        bed->SetPOLY(record);
        bed->KtDbEntity::SetPattern(1, 3);
        beds.GetListMain()->Add(bed);
        std::vector<KtGePoint3d> path = {KtGePoint3d(10, 0, 0), KtGePoint3d(12, 3, 0), KtGePoint3d(10, 6, 0)};
        KtGePoly open;
        open.m_count = 3;
        open.m_points = path.data();
        auto* walk = new KtDbPoly;
        walk->SetPOLY(open);
        beds.GetListMain()->Add(walk);
        // A rose planted twice, the second turned and smaller, and the
        // bed's label.
        auto* rose = new KtDbSymbol;
        rose->SetName("Rose");
        if (rose->AddToDwg(beds.EntityHost(), nullptr, 0) >= 0) {
            rose->GetEntList(kSymList2D)->Add(new KtDbCircle(KtGePoint3d(0, 0, 0), 0.5), true);
            rose->GetEntList(kSymList2D)->Add(new KtDbLine(KtGePoint3d(-0.5, 0, 0), KtGePoint3d(0.5, 0, 0)), true);
            for (int i = 0; i < 2; ++i) {
                auto* insert = new KtDbInsert;
                insert->AddToDwg(beds.EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
                KtGeInsert placed;
                placed.SetPosition(6 + 1.5 * i, 4, 0);
                placed.SetScaleFactors(1 - 0.25 * i, 1 - 0.25 * i, 1);
                placed.SetRotation(KtGeAngle(0.5 * i));
                placed.m_name = "Rose";
                insert->SetOBJ(placed);
            }
        }
        auto* label = new KtDbText;
        label->AddToDwg(beds.EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        KtTextFragment run;
        run.SetHeight(0.8);
        label->SetTextString("Roses", run);
        label->setPosition(KtGePoint3d(1, 7, 0));
        seeds.push_back(Saved(beds));
    }
    for (const char* version : {"416", "41a", "-415", "4150000000000", "405"})
        seeds.push_back(Header(version) + U32(0) + U32(0));
    seeds.push_back(Header("401").substr(0, 10) + U32(0) + U32(0));
    // An item as long as a length can say, a table past the end, a table
    // record of 0xFFFFFFFF in the middle.
    seeds.push_back(Header("415") + U32(7) + U32(0xFFFFFFFFu) + U32(0));
    seeds.push_back(Header("415") + U32(0) + U32(1000) + "\x05Layer" + U32(0));
    seeds.push_back(Header("415") + U32(0) + U32(4) + "\x0BGuidelines" + U32(0) + U32(0xFFFFFFFFu) + "\x05Layer" +
                    U32(0));
    // A record whose length is damaged to 0, the records going on behind it.
    seeds.push_back(Header("415") + U32(0) + U32(0) + "\x0BGuidelines" + U32(0) + U32(0) + U32(0));
    // The records kept whole: a user line style, a picture hatch, a user
    // coordinate system and a report definition with one column.
    {
        auto str = [](const std::string& text) { return char(text.size()) + text; };
        const std::string d0(8, '\0');
        const std::string style =
            str("Edge") + str("") + str("") + d0 + d0 + d0 + d0 + d0 + U32(1) + d0 + str("");
        const std::string hatch = str("Gravel") + str("Gravel") + str("") + str("") + U32(0) + U32(0) + U32(2) + "ab" +
                                  str("");
        std::string ucs = str("Terrace") + U32(0);
        for (int i = 0; i < 16; ++i)
            ucs += d0;
        ucs += str("");
        const std::string report = U32(1) + str("Plants") + str("") + str("") + U32(0) + U32(1) + U32(6) +
                                   str("Species") + str("Name") + U32(80) + U32(1);
        std::string file = Header("415") + U32(0);
        for (const auto& [cls, body] : {std::pair<std::string, std::string>{"Style", style}, {"Hatch Style", hatch},
                 {"User Coordinate System", ucs}, {"Report", report}})
            file += U32(uint32_t(body.size())) + str(cls) + body;
        seeds.push_back(file + U32(0));
        // A field, then report records: a hyperlink column with a field
        // name, a title of other case, more columns than a definition holds
        // (MaxFields plus 7), and a count past the record.
        KtField text{};
        text.type[0] = 1;
        text.type[1] = 40;
        std::string fields;
        {
            Drawing one;
            one.Create();
            static_cast<KtTbl_FIELD*>(one.GetFieldPtr())->AddFLD("Species", &text);
            const std::string saved = Saved(one);
            const std::string cls = "\x05" "Field";
            const size_t at = saved.find(cls);
            if (at != std::string::npos && at >= 4) {
                uint32_t length = 0;
                std::memcpy(&length, saved.data() + at - 4, 4);
                fields = saved.substr(at - 4, 4 + cls.size() + length);
            }
        }
        std::string column = U32(5) + str("Species") + str("Link") + U32(1) + U32(0);
        std::string many;
        for (int j = 0; j < 300; ++j)
            many += U32(1) + str("") + str("c") + U32(uint32_t(j)) + U32(0);
        const std::string reports[] = {
            U32(2) + str("Plants") + str("") + str("") + U32(0) + U32(1) + column + str("PLANTS") + str("") +
                str("") + U32(1) + U32(0),
            U32(1) + str("Wide") + str("") + str("") + U32(0) + U32(300) + many,
            U32(1) + str("Cut") + str("") + str("") + U32(0) + U32(0x7FFFFFFF) + column,
        };
        for (const std::string& body : reports)
            seeds.push_back(Header("415") + U32(0) + fields + U32(uint32_t(body.size())) + str("Report") + body +
                            U32(0));
        // The image block, passed over: a linked and an embedded picture.
        const std::string images = U32(2) + str("pond.bmp") + '\0' + str("roses.bmp") + '\1' + U32(2) + "BM";
        seeds.push_back(Header("415") + U32(0) + U32(uint32_t(images.size())) + str("Image") + images + U32(0));
    }
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInstallKtApp();
    // Each drawing gets its selection sets, as in a program.
    static const bool selection = [] {
        KtDwgSetSelectionFactory(&KtSetsMake);
        return true;
    }();
    (void)selection;
    static CountingUi ui;
    PfSetUi(&ui);
    // One set of tables for the whole run, as a program keeps it while it
    // opens drawing after drawing; building it costs more than most reads.
    static const std::unique_ptr<KtTables> tables = KtTablesInitTables();
    {
        const std::vector<uint8_t> bytes(data, data + size);
        Drawing dwg;
        dwg.Create();
        const int before = ui.boxes;
        try {
            KtMemFile file(bytes);
            KtLoad load(dwg.EntityHost(), &file, 0);
            dwg.Load_CAD3D(load);
        } catch (const PfArchiveError&) {
        } catch (const PfFileException&) {
        }
        if (ui.boxes - before > 1)
            std::abort();
        {
            // The definitions read, saved and read again, are the same.
            const std::string saved = Saved(dwg);
            Drawing again;
            again.Create();
            KtMemFile file(std::vector<uint8_t>(saved.begin(), saved.end()));
            KtLoad load(again.EntityHost(), &file, 0);
            if (!again.Load_CAD3D(load) || Reports(again) != Reports(dwg))
                std::abort();
        }
        if (!dwg.GetListMain() || !dwg.GetListStatic() || dwg.GetLightPtr()->GetCount() != 8)
            std::abort();
        std::set<uint32_t> uids;
        for (KtDbEntity* e : dwg.GetListMain()->Entities())
            if (e->GetUID() == 0 || !uids.insert(e->GetUID()).second)
                std::abort();
        Exercise(dwg);
        BoxDeleteUndo(dwg);
        SelectByRegions(dwg);
        TrimPairs(dwg);
        EditAndUndo(dwg);

        KtMemFile file(bytes);
        KtLoad load(nullptr, &file, 0);
        uint8_t buffer[64];
        for (uint32_t kind : {1u, 2u}) {
            KtDwg::Load_CAD3D_HeaderData(load, kind, buffer, sizeof buffer);
            if (load.GetPosition() != 0)
                std::abort();
        }
    }
    return 0;
}
