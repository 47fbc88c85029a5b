// Kt2's text: one keystroke in a text being edited in place, InsertText and
// the re-wrap of a 2,000-character paragraph over 20 lines with characters
// measured by Pango, against Pango laying out and wrapping the same
// paragraph once. Before anything is timed, the text's wrapped lines are
// checked to start where Pango's lines start.
//
// The landscape drawing's gathering: the plants (loose inserts and those of
// clusters and symbol fills, none on internal layers) and the entities on
// layers that are on, of a drawing of 100,000 entities with 30,000 inserts
// and 500 clusters, against a plain loop over the same list giving the same
// set. Both are checked to agree first.
#include <pango/pangocairo.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchMain.h"
#include "bench/BenchRatio.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbSymbol.h"
#include "core/entities/KtDbText.h"
#include "core/landscape/LvDwg.h"
#include "core/landscape/LvPoly.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTblLayer.h"
#include "core/text/KtTextPango.h"
#include "platform/PfTextLayout.h"

namespace {

// A width in ems times this and PANGO_SCALE (1024) is what Pango takes, so 50 em becomes 5,120,000
// units.
constexpr int kEmPixels = 100; // as the text services lay out
constexpr std::size_t kCharacters = 2000;
constexpr int kLines = 20;
constexpr double kTarget = 3.0;

// Empty until LinesAgree picks a family. PangoServices and the Pango layouts read it when they are
// used or made, so neither may come before that check.
std::string g_family;

// Fonts by one family, every run measured by Pango.
class PangoServices : public KtTextServices {
public:
    // The comma sets the row and then yields true, so every font name is found and maps to row 0.
    bool FindFont(const std::string&, std::uint32_t& row) const override { return (row = 0, true); }
    std::uint32_t DefaultFont() const override { return 0; }
    std::string FontName(std::uint32_t) const override { return g_family; }
    int FontCharset(std::uint32_t) const override { return 0; }
    bool Advances(std::uint32_t, double widthFactor, std::uint32_t flags, const std::string& text,
                  std::vector<double>& advances) const override
    {
        // The font row is ignored because there is a single family; of the flags, only bold and
        // italic reach Pango.
        return KtTextPangoAdvances(g_family, flags & KtTextFragment::kBold, flags & KtTextFragment::kItalic,
                                   widthFactor, text, advances);
    }
    double AverageAdvance(std::uint32_t, double widthFactor) const override { return 0.5 * widthFactor; }
    bool DrawingTextVariables(double&, double&) const override { return false; }
    // From here on the lookups answer false and leave their output arguments untouched.
    bool PaletteEntry(const KtDbDrawing*, std::int32_t, std::string&, std::uint32_t&) const override { return false; }
    bool PaletteColor(const KtDbDrawing*, const std::string&, std::uint32_t, std::int32_t&) const override
    {
        return false;
    }
    bool ColorRgb(const KtDbDrawing*, int, std::int32_t, std::uint32_t&) const override { return false; }
    std::int32_t ClosestColor(const KtDbDrawing*, std::uint32_t) const override { return 0; }
    bool DrawingTextHeight(const KtDbDrawing*, double&) const override { return false; }
};

PangoServices g_services;

// A paragraph of garden words, exactly kCharacters long.
std::string Paragraph()
{
    static const char* words[] = {"roses",   "boxwood", "lavender", "gravel", "paving", "hedge",  "maple",
                                  "fern",    "mulch",   "edging",   "path",   "lawn",   "bed",    "hosta",
                                  "juniper", "birch",   "clover",   "thyme",  "sage",   "wall"};
    std::string s;
    // A fixed seed gives the same paragraph on every run, so the timings compare like with like.
    // The unsigned arithmetic wraps round by definition.
    unsigned seed = 7;
    while (s.size() < kCharacters) {
        seed = seed * 1103515245u + 12345u;
        if (!s.empty())
            s += ' ';
        // The word comes from the upper bits, since the low bits of such a generator repeat after
        // a short period. The 20 must match the number of words above.
        s += words[(seed >> 16) % 20];
    }
    // The loop stops at or past the limit, so the cut may fall inside the last word.
    s.resize(kCharacters);
    return s;
}

// The state shared by the text checks and timings. LinesAgree settles wrap and caret, and from
// then on the entity must hold exactly `text` whenever a keystroke begins; whoever types must call
// Restore.
struct Fixture {
    std::string text = Paragraph();
    double wrap = 0.0; // in ems: the runs are one unit high
    KtDbText entity;
    std::uint32_t caret = 0;
};

// Can be called again on the same entity: the text is set back to a single space, and selecting
// that space makes InsertText replace it, so no stray blank stays in the paragraph. The wrap width
// comes last, so the finished lines follow the current f.wrap.
void Build(Fixture& f)
{
    KtTextFragment format;
    format.SetHeight(1.0);
    format.SetFont(0);
    f.entity.setWidthFactor(1.0);
    // Plain text comes in cut into lines; the paragraph is typed in whole.
    f.entity.SetTextString(" ", format);
    f.entity.BeginInplaceEdit();
    f.entity.SetSelection(0, KtTextPos(0, 1));
    f.entity.InsertText(f.text.c_str());
    f.entity.SetWrapWidth(f.wrap);
}

// Byte offsets where the entity's lines start.
std::vector<int> OurLineStarts(KtDbText& t)
{
    // The first line starts at byte 0 whatever the runs hold.
    std::vector<int> starts{0};
    int at = 0;
    const KtTextFragmentArray& runs = t.fragments();
    for (int i = 0; i < runs.GetSize(); ++i) {
        at += static_cast<int>(runs[i].NumBytes());
        // `at` is already past this run, so a run that ends a line gives the start of the next
        // one: runs of 90 and 80 bytes, both with a break, give 0 and 90. A break on the last run
        // adds nothing, as no line follows it.
        if ((runs[i].Flags() & KtTextFragment::kLineBreaks) && i + 1 < runs.GetSize())
            starts.push_back(at);
    }
    return starts;
}

// Pango's start_index counts bytes in the text, as OurLineStarts does, so the two lists compare
// directly. The line list belongs to the layout and is not freed here; the offsets are copied out
// before the layout goes.
std::vector<int> PangoLineStarts(const std::string& text, double wrapEms)
{
    PfTextLayout laidOut(PfTextLayout::Use::Measure, g_family, false, false, kEmPixels, text);
    PangoLayout* layout = laidOut.Layout();
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
    pango_layout_set_width(layout, static_cast<int>(wrapEms * kEmPixels * PANGO_SCALE));
    std::vector<int> starts;
    for (GSList* l = pango_layout_get_lines_readonly(layout); l; l = l->next)
        starts.push_back(static_cast<PangoLayoutLine*>(l->data)->start_index);
    return starts;
}

Fixture& TheFixture()
{
    static Fixture f;
    return f;
}

// Chooses a wrap width giving 20 lines at which the lines agree with
// Pango's: widths near a break are left to rounding, so a few widths are
// tried around the first that gives 20 lines.
bool LinesAgree()
{
    // The first family present wins. "Sans" is taken without asking, so the loop cannot end with
    // no family chosen.
    for (const char* family : {"DejaVu Sans", "Liberation Sans", "Sans"})
        if (KtTextPangoHasFamily(family) || std::string(family) == "Sans") {
            g_family = family;
            break;
        }
    // The services go in after the family is known and before the first Build, whose text is
    // measured through them.
    KtTextSetServices(&g_services);
    Fixture& f = TheFixture();
    // The first Build, at width 0, serves only to add up the widths of all runs.
    f.wrap = 0.0;
    Build(f);
    double total = 0.0;
    for (int i = 0; i < f.entity.fragments().GetSize(); ++i)
        total += f.entity.fragments()[i].Width();
    for (int attempt = 0; attempt < 40; ++attempt) {
        // Lines broken between words fall short of the margin, so dividing by 20 would leave no
        // slack; 19.5 leaves half a line. Each attempt is 0.2% of the first width wider: a total
        // of 1000 em gives 51.28, then 51.38, up to 55.28 em.
        f.wrap = total / (kLines - 0.5) * (1.0 + 0.002 * attempt);
        Fixture& g = f;
        Build(g);
        const std::vector<int> ours = OurLineStarts(g.entity), pango = PangoLineStarts(f.text, f.wrap);
        if (static_cast<int>(ours.size()) == kLines && ours == pango) {
            std::printf("%zu characters, %d lines at a wrap width of %.3f em (%s), lines as Pango breaks them\n",
                        f.text.size(), kLines, f.wrap, g_family.c_str());
            // Three characters into the middle run, so typing there re-wraps from about halfway
            // down. The position refers to the runs as cut at this width, so a new width needs a
            // new caret.
            f.caret = KtTextPos(static_cast<unsigned>(g.entity.fragments().GetSize() / 2), 3);
            return true;
        }
    }
    return false;
}

// Both ends of the selection are the caret, so the letter is added and nothing is replaced.
// Calling this twice without Restore lets the text grow.
void Keystroke(Fixture& f)
{
    f.entity.SetSelection(f.caret, f.caret);
    f.entity.InsertText("e");
}

void Restore(Fixture& f)
{
    // The typed character taken away again (untimed): the same text for
    // every keystroke.
    const unsigned at = f.entity.fragments().TextPosToCharacter(f.caret);
    // Both ends go through character numbers, so the selection is one character long even if its
    // end lies in the next run.
    f.entity.SetSelection(f.entity.fragments().CharacterToTextPos(at),
                          f.entity.fragments().CharacterToTextPos(at + 1));
    f.entity.DeleteSelection();
}

// The timed keystroke itself wraps as Pango wraps the typed text, and
// taking the character away again gives back the text every keystroke
// starts from.
bool KeystrokeAgrees()
{
    Fixture& f = TheFixture();
    // The character number also serves as a byte offset into the string below, which holds because
    // the paragraph is plain ASCII.
    const unsigned at = f.entity.fragments().TextPosToCharacter(f.caret);
    const std::string typed = f.text.substr(0, at) + 'e' + f.text.substr(at);
    Keystroke(f);
    // The result is kept before Restore changes the text, and Restore runs even when it is false,
    // so the fixture is put back either way.
    const bool same = f.entity.textString() == typed &&
                      OurLineStarts(f.entity) == PangoLineStarts(typed, f.wrap);
    Restore(f);
    return same && f.entity.textString() == f.text && OurLineStarts(f.entity) == PangoLineStarts(f.text, f.wrap);
}

// Takes g_family when it is made, so it must be created after LinesAgree. One layout serves all
// calls, which keeps its creation out of the timings.
struct PangoPeer {
    PfTextLayout layout{PfTextLayout::Use::Measure, g_family, false, false, kEmPixels, ""};
    void Once(const std::string& text, double wrap)
    {
        PangoLayout* l = layout.Layout();
        pango_layout_set_wrap(l, PANGO_WRAP_WORD);
        pango_layout_set_width(l, static_cast<int>(wrap * kEmPixels * PANGO_SCALE));
        // Setting the text drops the layout Pango has cached, even when the text is the same, so
        // each call does the full work.
        pango_layout_set_text(l, text.data(), static_cast<int>(text.size()));
        // Pango lays out only when asked for a result; without this query the wrapping would never
        // happen.
        benchmark::DoNotOptimize(pango_layout_get_line_count(l));
    }
};

void BM_Keystroke(benchmark::State& state)
{
    Fixture& f = TheFixture();
    for (auto _ : state) {
        Keystroke(f);
        state.PauseTiming();
        Restore(f);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Keystroke)->Unit(benchmark::kMicrosecond);

void BM_PangoParagraph(benchmark::State& state)
{
    PangoPeer peer;
    Fixture& f = TheFixture();
    for (auto _ : state)
        peer.Once(f.text, f.wrap);
}
BENCHMARK(BM_PangoParagraph)->Unit(benchmark::kMicrosecond);

void Ratios()
{
    Fixture& f = TheFixture();
    // Each keystroke timed on its own, on the same text: the character
    // typed before is taken away again, untimed.
    bool typed = false;
    // `typed` keeps the first setup from calling Restore, which would delete a real character as
    // nothing has been typed yet.
    const double ours = bench::medianMs(
        [&] {
            if (typed)
                Restore(f);
            typed = false;
        },
        [&] {
            Keystroke(f);
            typed = true;
        },
        51);
    // No setup follows the last keystroke, so its letter is taken away here to leave the fixture
    // as it was found.
    if (typed)
        Restore(f);
    PangoPeer peer;
    const double pango = bench::medianMs([&] { peer.Once(f.text, f.wrap); }, 51);
    bench::reportRatio("keystroke: InsertText + re-wrap, 2,000 chars", ours, "Pango lays the paragraph out", pango,
                       kTarget);
}


// ---- Plants and entities of a landscape drawing -------------------------------------

constexpr int kEntities = 100000;
constexpr int kLooseInserts = 30000;
constexpr int kClusters = 500;
// These sit in their group's own list, so the 4,000 of them do not count towards kEntities.
constexpr int kClusterMembers = 8; // masked inserts of each cluster
constexpr double kGatherTarget = 1.5;

struct Garden {
    std::unique_ptr<KtTables> tables = KtTablesInitTables();
    LvDwg dwg{nullptr, nullptr, 0};
    KtDbSymbol rose;
    std::vector<char> internal; // by layer handle
    std::vector<char> hidden;   // by layer handle
};

// Built on first use and never deleted, so the definition and tables the entities rely on last
// until the process ends.
Garden& TheGarden()
{
    static Garden* garden = [] {
        auto* g = new Garden;
        g->dwg.Create();
        KtTblDrawing::SetActive(&g->dwg);
        g->dwg.InitLayers(2, LvLayers::kMiscellaneous);
        // With one of the five layers used below masked, the hidden filter has something to leave
        // out, which GatheringAgrees insists on.
        g->dwg.Layers()->SetState(LvLayers::kTree, KtLayer::kMasked);
        g->rose.SetName("Rose");
        const int layers[] = {LvLayers::kShrub, LvLayers::kTree, LvLayers::kImport, LvLayers::kMiscellaneous,
                              LvLayers::kFlower};
        KtDbList& list = *g->dwg.GetListMain();
        int made = 0;
        auto insert = [&](bool masked) {
            auto* i = new KtDbInsert;
            i->SetDefinition(&g->rose);
            if (masked)
                i->SetFlags(i->Flags() | KtDbEntity::kFlagMasked);
            return i;
        };
        for (int c = 0; c < kClusters; ++c, ++made) {
            auto* group = new KtDbGroup;
            group->SetFlags(LvDwg::kGroupCluster);
            list.Add(group);
            for (int m = 0; m < kClusterMembers; ++m)
                group->GetEntList()->Add(insert(true));
            // The remainder deals entities evenly over the five layers: 100 clusters, 6,000 loose
            // inserts and 13,900 lines each.
            g->dwg.Layers()->MoveToLayer(group, layers[c % 5]);
        }
        for (int i = 0; i < kLooseInserts; ++i, ++made) {
            KtDbInsert* loose = insert(false);
            list.Add(loose);
            g->dwg.Layers()->MoveToLayer(loose, layers[i % 5]);
        }
        // Ends on `made`, which starts at 30,500 here, so 69,500 lines fill the list up to
        // kEntities.
        for (int i = 0; made < kEntities; ++i, ++made) {
            auto* line = new KtDbLine(KtGePoint3d(i, 0, 0), KtGePoint3d(i, 1, 0));
            list.Add(line);
            g->dwg.Layers()->MoveToLayer(line, layers[i % 5]);
        }
        auto* table = dynamic_cast<KtTbl_LAYER*>(g->dwg.GetLayerPtr());
        for (int row = 0; row < table->GetCount(); ++row) {
            const int handle = table->GetHandle(row);
            // Handles need not follow row order or be without gaps, so both arrays grow together
            // to the largest seen; a gap stays 0, meaning not flagged.
            if (handle >= int(g->internal.size())) {
                g->internal.resize(size_t(handle) + 1, 0);
                g->hidden.resize(size_t(handle) + 1, 0);
            }
            // The answers are taken once, so the plain loops pay only for an array lookup.
            // Changing a layer's state later would leave them out of date.
            g->internal[size_t(handle)] = g->dwg.Layers()->IsLayerInternal(handle, false);
            g->hidden[size_t(handle)] = table->IsLayerMasked(handle);
        }
        return g;
    }();
    return *garden;
}

bool Flagged(const std::vector<char>& byHandle, int handle)
{
    // A negative handle or one beyond the array counts as not flagged, so its entity is kept.
    return handle >= 0 && size_t(handle) < byHandle.size() && byHandle[size_t(handle)];
}

// The plain loops the drawing's gathering is timed against.
void PlainPlants(Garden& g, std::vector<KtDbEntity*>& out)
{
    // Clearing keeps the vector's capacity, so repeated timed runs do not pay for allocation
    // again.
    out.clear();
    for (KtDbEntity* e : *g.dwg.GetListMain()) {
        // The group's layer decides for its members too: a cluster on an internal layer is skipped
        // whole, and the members' own layers are not looked at.
        if (Flagged(g.internal, e->Layer()))
            continue;
        if (e->Type() == KtDbInsert::kType) {
            out.push_back(e);
        } else if (e->Type() == KtDbGroup::kType && (e->Flags() & LvDwg::kGroupCluster)) {
            // Members are added where their group stands in the list. That order matters, because
            // GatheringAgrees compares sequences, not sets.
            for (KtDbEntity* m : *static_cast<KtDbGroup*>(e)->GetEntList())
                if (m->IsMasked() && m->Type() == KtDbInsert::kType)
                    out.push_back(m);
        }
    }
}

// Looks at the top level only, so a group counts as one entry whatever it holds.
void PlainShown(Garden& g, std::vector<KtDbEntity*>& out)
{
    out.clear();
    for (KtDbEntity* e : *g.dwg.GetListMain())
        if (!Flagged(g.hidden, e->Layer()))
            out.push_back(e);
}

std::vector<KtDbEntity*> Entities(const LvInsertArray& plants)
{
    std::vector<KtDbEntity*> out;
    for (const LvInsert& p : plants)
        out.push_back(p.Entity());
    return out;
}

bool GatheringAgrees()
{
    Garden& g = TheGarden();
    LvInsertArray plants;
    std::vector<KtDbEntity*> plain;
    g.dwg.GetPlants(plants, 0u);
    PlainPlants(g, plain);
    // Two empty results would agree and prove nothing, so an empty list fails the check.
    if (plain.empty() || Entities(plants) != plain)
        return false;
    HvIntArray groups;
    // The array still holds the first call's plants, so this also fails if the call adds to them
    // instead of replacing them.
    g.dwg.GetPlants(plants, groups, LvDwg::kSourceDrawing);
    if (Entities(plants) != plain)
        return false;
    KtDbEntityArray shown;
    g.dwg.GetEntities(shown, LvDwg::kEntitiesShown);
    PlainShown(g, plain);
    // Something must be shown and something hidden; otherwise a gathering that ignored the layers
    // could pass.
    return !plain.empty() && plain.size() < size_t(kEntities) && shown == plain;
}

void BM_GetPlants(benchmark::State& state)
{
    Garden& g = TheGarden();
    LvInsertArray plants;
    for (auto _ : state)
        benchmark::DoNotOptimize(g.dwg.GetPlants(plants, 0u));
}
BENCHMARK(BM_GetPlants)->Unit(benchmark::kMillisecond);

void BM_GetEntities(benchmark::State& state)
{
    Garden& g = TheGarden();
    KtDbEntityArray shown;
    for (auto _ : state)
        benchmark::DoNotOptimize(g.dwg.GetEntities(shown, LvDwg::kEntitiesShown));
}
BENCHMARK(BM_GetEntities)->Unit(benchmark::kMillisecond);

// The result arrays live outside the timed calls, so both sides can reuse their storage from one
// run to the next.
void GatheringRatios()
{
    Garden& g = TheGarden();
    LvInsertArray plants;
    KtDbEntityArray shown;
    std::vector<KtDbEntity*> plain;
    const double ours = bench::medianMs([&] { g.dwg.GetPlants(plants, 0u); }, 21);
    const double loop = bench::medianMs([&] { PlainPlants(g, plain); }, 21);
    bench::reportRatio("GetPlants, 100,000 entities", ours, "a plain loop", loop, kGatherTarget);
    const double oursShown = bench::medianMs([&] { g.dwg.GetEntities(shown, LvDwg::kEntitiesShown); }, 21);
    const double loopShown = bench::medianMs([&] { PlainShown(g, plain); }, 21);
    bench::reportRatio("GetEntities, 100,000 entities", oursShown, "a plain loop", loopShown, kGatherTarget);
}

} // namespace

int main(int argc, char** argv)
{
    // The order of the checks matters: LinesAgree sets the family, services, wrap width and caret
    // that KeystrokeAgrees and Ratios depend on.
    return bench::checkedRun(argc, argv,
                             {{&LinesAgree, "the text's wrapped lines do not start where Pango's do"},
                              {&KeystrokeAgrees, "a keystroke's re-wrap differs from Pango's lines of the typed text"},
                              {&GatheringAgrees, "the drawing's plants or entities differ from the plain loop's"}},
                             [] {
                                 Ratios();
                                 GatheringRatios();
                             });
}
