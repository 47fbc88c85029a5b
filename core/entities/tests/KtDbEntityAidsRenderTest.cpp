// The drawing every entity shares: the render gate, drawing at once into every pane, highlighting, and field values drawn as text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/entities/tests/KtAidsFakes.h"
#include "core/text/KtTextFragment.h"
#include "tests/support/entities/KtFakeDrawing.h"

namespace {

bool Contains(const std::vector<std::string>& log, const std::string& entry)
{
    return std::find(log.begin(), log.end(), entry) != log.end();
}

// Looks for log entries that start with "Render", which the entity's own drawing writes. SetPen,
// SetPoint or SetLayer entries do not count, so an entity replaced by a point reads as not drawn.
bool Drew(const KtRecordingDC& dc)
{
    return std::any_of(dc.log.begin(), dc.log.end(), [](const std::string& s) { return s.rfind("Render", 0) == 0; });
}

// Common wiring for the drawing tests: one entity in one drawing, shown by one view with one
// recording context. The pane and field fixtures derive from it and call its SetUp before adding
// their own state.
class EntityAidsRender : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The text services are shared by the whole process. TearDown puts the saved ones back;
        // without that, later tests would measure text without services.
        m_textBefore = KtTextGetServices();
        KtTextSetServices(nullptr); // plain half-em advances
        dc.view = &view;
        view.dc = &dc;
        view.drawing = &dwg;
        // Handed to the drawing and not deleted here. Entities that a test builds on the stack are
        // not added to a drawing.
        e = new KtAidsEntity;
        e->AddToDwg(&dwg, nullptr, KtDbEntity::kAddNoUndo);
        // A box of 10 by 20 has its centre at (5, 10), the anchor from which the field tests work
        // out their text positions.
        e->SetBox(0, 0, 10, 20);
    }
    void TearDown() override { KtTextSetServices(m_textBefore); }

    KtFakeDrawing dwg;
    KtFakeAidsHost host;
    KtRecordingDC dc;
    KtFakeView view;
    KtAidsEntity* e = nullptr;

private:
    KtTextServices* m_textBefore = nullptr;
};

TEST_F(EntityAidsRender, AnEntitySmallerThanAPixelIsOnePointInItsPen)
{
    // pixel is the size of one screen pixel in drawing units and localScale the context's own
    // enlargement. Both spans must be under a pixel: 0.005 and 0.004 are below 0.01, but a scale
    // of 100 makes them 0.5 and 0.4, so the last row draws normally.
    struct Row {
        const char* name;
        double width, height, pixel, localScale;
        bool point;
    };
    const Row rows[] = {
        {"both spans under a pixel", 0.005, 0.004, 0.01, 1.0, true},
        {"the same entity zoomed in", 0.005, 0.004, 0.001, 1.0, false},
        {"only narrow in X", 0.005, 1.0, 0.01, 1.0, false},
        {"only flat in Y", 1.0, 0.004, 0.01, 1.0, false},
        {"a local transform enlarges it", 0.005, 0.004, 0.01, 100.0, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        dc.Reset();
        // Wired again after Reset, since the pixel size is read through the view.
        dc.view = &view;
        dc.localScale = r.localScale;
        view.pixel = r.pixel;
        e->SetPen(3, false);
        e->SetBox(2, 3, 2 + r.width, 3 + r.height);
        EXPECT_EQ(e->Render(&dc, 0), KT_STATUS_OK);
        EXPECT_EQ(Drew(dc), !r.point) << "the entity's own drawing runs only when it is larger";
        if (r.point) {
            // The second number of SetPen is the highlight switch, 0 here and 1 in the next test.
            EXPECT_EQ(dc.log, (std::vector<std::string>{"SetPen 3 0", "SetPoint 1"}));
            ASSERT_EQ(dc.points.size(), 1u);
            EXPECT_EQ(dc.points[0], KtGePoint3d(2, 3, 0)) << "the point is the extent's minimum corner";
        }
    }
}

// Highlighting can come from the caller's flag or from the entity's own mode, and the point must
// honour both. The log is not cleared between the two calls, so the same pair of entries appears
// twice.
TEST_F(EntityAidsRender, APointOfAHighlightedEntityUsesTheHighlightedPen)
{
    view.pixel = 1.0;
    e->SetPen(4, false);
    e->SetBox(0, 0, 0.1, 0.1);
    e->Render(&dc, kRenderHighlighted);
    e->SetMode(KtProperty::kModeHighlight);
    e->Render(&dc, 0);
    EXPECT_EQ(dc.log, (std::vector<std::string>{"SetPen 4 1", "SetPoint 1", "SetPen 4 1", "SetPoint 1"}));
}

TEST_F(EntityAidsRender, AMaskedLayerIsDrawnOnlyWhenLayersAreIgnored)
{
    struct Row {
        const char* name;
        unsigned flags;
        bool inDrawing;
        bool drawn;
    };
    const Row rows[] = {
        {"masked", 0, true, false},
        {"all layers", kRenderAllLayers, true, true},
        {"layers ignored", kRenderIgnoreLayers, true, true},
        {"a free entity has no layer table", 0, false, true},
    };
    // Layer 2 is masked for all rows, so the flags and the entity's membership in the drawing are
    // what decide.
    host.maskedLayer = 2;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        KtAidsEntity free;
        KtAidsEntity* target = r.inDrawing ? e : &free;
        target->SetBox(0, 0, 10, 20);
        target->SetLayer(2);
        dc.log.clear();
        target->Render(&dc, r.flags);
        EXPECT_EQ(Drew(dc), r.drawn);
    }
}

// The number after "Render" is the flag word that reaches the entity's own drawing. A wholly
// visible entity gets 0x8 added, the same word that a caller passing kRenderInsideView produces.
TEST_F(EntityAidsRender, TheViewTestMarksWhollyVisibleEntitiesAndDropsHiddenOnes)
{
    struct Row {
        const char* name;
        int clip;
        unsigned flags;
        const char* drawn; // null: not drawn
        int clipTests;
    };
    // The last row sets the clip result to outside and still expects drawing with no clip test,
    // which shows that the caller's flag replaces the test and does not merely add to it.
    const Row rows[] = {
        {"wholly inside", kClipInside, 0, "Render 0x8", 1},
        {"partly inside", kClipPartly, 0, "Render 0x0", 1},
        {"wholly outside", kClipOutside, 0, nullptr, 1},
        {"known to be inside", kClipOutside, kRenderInsideView, "Render 0x8", 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        dc.log.clear();
        dc.clipTests = 0;
        dc.clip = r.clip;
        e->Render(&dc, r.flags);
        if (r.drawn)
            EXPECT_EQ(dc.log, (std::vector<std::string>{r.drawn}));
        else
            EXPECT_FALSE(Drew(dc));
        EXPECT_EQ(dc.clipTests, r.clipTests);
    }
}

// An abort counts only together with printing. The third row leaves the abort set on screen and
// must still draw.
TEST_F(EntityAidsRender, PrintingStopsWhenTheUserAborts)
{
    struct Row {
        const char* name;
        bool printing, aborted, drawn;
    };
    const Row rows[] = {
        {"printing, aborted", true, true, false},
        {"printing", true, false, true},
        {"on screen with a progress abort", false, true, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        dc.log.clear();
        dc.printing = r.printing;
        host.aborted = r.aborted;
        e->Render(&dc, 0);
        EXPECT_EQ(Drew(dc), r.drawn);
    }
}

TEST_F(EntityAidsRender, TheContextFollowsTheEntitysLayerUnlessLayersAreIgnored)
{
    e->SetLayer(2);
    // The context starts on another layer than the entity's 2, so the first call has to switch it.
    // The second call finds 2 already current and logs no SetLayer.
    dc.layer = 0;
    e->Render(&dc, 0);
    EXPECT_EQ(dc.log, (std::vector<std::string>{"SetLayer 2", "Render 0x0"}));
    dc.log.clear();
    e->Render(&dc, 0);
    EXPECT_EQ(dc.log, (std::vector<std::string>{"Render 0x0"})) << "already the current layer";
    // With layers ignored the context must stay on layer 1, although the entity is on layer 2.
    dc.layer = 1;
    dc.log.clear();
    e->Render(&dc, kRenderAllLayers);
    EXPECT_EQ(dc.log, (std::vector<std::string>{"Render 0x20"}));
    EXPECT_EQ(dc.layer, 1);
}

// The caller passes 0, so the 0x4 in the log comes from the entity's highlight mode.
TEST_F(EntityAidsRender, AHighlightedEntityDrawsHighlighted)
{
    e->SetMode(KtProperty::kModeHighlight);
    e->Render(&dc, 0);
    EXPECT_EQ(dc.log, (std::vector<std::string>{"Render 0x4"}));
}

// In 2D this box of 0.1 under a pixel of 1.0 would become a point, and the clip result would drop
// the entity. In 3D neither check runs, and the clip counter stays at 0.
TEST_F(EntityAidsRender, InThreeDimensionsTheExtentIsNotTested)
{
    host.in3d = true;
    view.pixel = 1.0;
    e->SetBox(0, 0, 0.1, 0.1);
    dc.clip = kClipOutside;
    e->Render(&dc, 0);
    EXPECT_EQ(dc.log, (std::vector<std::string>{"Render 0x0"}));
    EXPECT_EQ(dc.clipTests, 0);
}

// An entity of the base class has no drawing of its own and reports kRenderNothing. PreRender must
// also accept a null context and answer 0.
TEST_F(EntityAidsRender, ABareEntityRendersAsFailure)
{
    KtDbEntity bare;
    EXPECT_EQ(bare.Render(&dc, 0), KtDbEntity::kRenderNothing);
    unsigned flags = 0;
    EXPECT_EQ(bare.PreRender(nullptr, flags), 0);
}

// ---- Every pane -----------------------------------------------------------------

class EntityAidsPanes : public EntityAidsRender {
protected:
    // Of the five views only the first can be drawn into. Each of the others breaks one condition:
    // no view record, a hidden record, a window state of 0, and no device context.
    void SetUp() override
    {
        EntityAidsRender::SetUp();
        for (int i = 0; i < 5; ++i) {
            views[i].dc = &dcs[i];
            views[i].drawing = &dwg;
            dcs[i].view = &views[i];
            host.views.push_back(&views[i]);
        }
        views[1].hasRecord = false;
        views[2].recordFlags = KtDocumentView::kViewRecordHidden;
        views[3].windowState = 0;
        views[4].dc = nullptr;
    }

    KtFakeView views[5];
    KtRecordingDC dcs[5];
};

TEST_F(EntityAidsPanes, OnlyDrawableViewsWithARecordAreDrawnInto)
{
    host.sheet = 0xABCDEF;
    e->Erase();
    // Erasing means drawing the entity again in the sheet's colour. The global colour has to be
    // set after the context is obtained and cleared before it is released, or later drawing would
    // keep it. 0x140 is 0x100, which drawing into all panes adds, with 0x40 for the erase.
    EXPECT_EQ(dcs[0].log, (std::vector<std::string>{"GetDC 0x140", "SetGlobalColor 0xabcdef", "Render 0x140",
                                                     "ClearGlobalColor", "ReleaseDC"}));
    for (int i = 1; i < 5; ++i)
        EXPECT_TRUE(dcs[i].log.empty()) << "view " << i;
    EXPECT_EQ(host.viewsAskedFor, (std::vector<KtDbDrawing*>{&dwg}));
}

TEST_F(EntityAidsPanes, RubberBandDrawingIsBracketed)
{
    e->RenderAllPanes(kRenderRubberband);
    // 0x180 is the rubber-band flag 0x80 with the 0x100 of all-pane drawing. Start and end must
    // enclose the drawing, and both must lie between GetDC and ReleaseDC.
    EXPECT_EQ(dcs[0].log,
              (std::vector<std::string>{"GetDC 0x180", "StartRubberband", "Render 0x180", "EndRubberband", "ReleaseDC"}));
}

// An entity without a drawing has no views of its own, so the host's active drawing stands in. The
// host is not asked for views while there is none.
TEST_F(EntityAidsPanes, AFreeEntityDrawsIntoTheActiveDrawingsViews)
{
    KtAidsEntity free;
    free.SetBox(0, 0, 1, 1);
    free.RenderAllPanes(0);
    EXPECT_TRUE(host.viewsAskedFor.empty()) << "no active drawing, nothing to draw into";
    KtFakeDrawing other;
    host.active = &other;
    free.RenderAllPanes(0);
    EXPECT_EQ(host.viewsAskedFor, (std::vector<KtDbDrawing*>{&other}));
    EXPECT_TRUE(Contains(dcs[0].log, "Render 0x100"));
}

TEST_F(EntityAidsPanes, HighlightDrawsOnlyWhenTheStateChanges)
{
    // The second call finds the mode already set and must leave the log alone. Unhighlighting
    // works the same way, and its redraw lacks the 0x4.
    e->Highlight(0);
    e->Highlight(0);
    EXPECT_EQ(dcs[0].log, (std::vector<std::string>{"GetDC 0x100", "Render 0x104", "ReleaseDC"}));
    dcs[0].log.clear();
    e->Unhighlight(0);
    e->Unhighlight(0);
    EXPECT_EQ(dcs[0].log, (std::vector<std::string>{"GetDC 0x100", "Render 0x100", "ReleaseDC"}));
    EXPECT_EQ(e->Mode() & KtProperty::kModeHighlightMask, 0u);
}

// ---- Field values -----------------------------------------------------------------

class EntityAidsFields : public EntityAidsRender {
protected:
    void SetUp() override
    {
        EntityAidsRender::SetUp();
        host.dba.DBVisibleHeight = 2.0;
        host.dba.TextAspect = 0.8;
        host.dba.DBVisibleFont = 7;
        host.dba.DBVisibleColor = 5;
        // Flag 1 makes the entity's fields visible; with 0 nothing is drawn even when fields
        // exist.
        e->SetDBFlag(1);
    }

    // Start points of the texts drawn.
    std::vector<std::pair<std::string, KtGePoint3d>> Drawn() const
    {
        std::vector<std::pair<std::string, KtGePoint3d>> out;
        for (const auto& t : dc.texts)
            out.emplace_back(t.text, t.start);
        return out;
    }
};

// Lines are 3 apart, 1.5 times the height of 2. For n items the first line lies at 10 - 1 - 1.5 *
// (n - 1): 9 for one item, 7.5 for two, 6 for three.
TEST_F(EntityAidsFields, ThreeFieldsAreCentredOnTheAnchorFirstLowest)
{
    e->AddField(1, "A");
    e->AddField(2, "BB");
    e->AddField(3, "CCC");
    EXPECT_EQ(e->RenderDBA(&dc, 0), KT_STATUS_OK);
    // Anchor (5, 10), height 2: lines at 10 - 1 - 3, 10 - 1, 10 - 1 + 3; each
    // character half an em (1) wide, centred on x = 5.
    using P = std::pair<std::string, KtGePoint3d>;
    EXPECT_EQ(Drawn(), (std::vector<P>{{"A", {4.5, 6, 0}}, {"BB", {4, 9, 0}}, {"CCC", {3.5, 12, 0}}}));
    ASSERT_EQ(dc.texts.size(), 3u);
    EXPECT_EQ(dc.texts[2].widths, (std::vector<float>{1, 1, 1}));
    EXPECT_EQ(dc.texts[0].align, 0) << "texts are placed from their start";
    EXPECT_EQ(dc.align, 5) << "the alignment is restored";
    EXPECT_EQ(dc.font.Height(), 2.0);
    EXPECT_DOUBLE_EQ(dc.font.WidthFactor(), 0.8);
    EXPECT_EQ(dc.font.FaceRow(), 7);
}

// At scale 2 a character is 2 wide, so "CCC" takes 6 and starts at 5 - 3 = 2. The line's height of
// 9 is not affected.
TEST_F(EntityAidsFields, WidthsFollowTheContextsScale)
{
    dc.localScale = 2.0;
    e->AddField(1, "CCC");
    e->RenderDBA(&dc, 0);
    ASSERT_EQ(dc.texts.size(), 1u);
    EXPECT_EQ(dc.texts[0].widths, (std::vector<float>{2, 2, 2}));
    EXPECT_EQ(dc.texts[0].start, KtGePoint3d(2, 9, 0));
}

TEST_F(EntityAidsFields, ThePenIsTheVariablesColourOrContrastsWithTheSheet)
{
    struct Row {
        const char* name;
        std::int32_t colour;
        std::uint32_t sheet;
        std::int32_t expected;
    };
    const Row rows[] = {
        {"the variable's colour", 5, 0xFFFFFF, 5},
        // The fake palette's row i is grey i; ~0x202020 is grey 0xDF.
        {"negative: the complement of a dark sheet", -1, 0x202020, 0xDF},
        {"negative: the complement of a white sheet", -1, 0xFFFFFF, 0},
    };
    e->AddField(1, "A");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        dc.log.clear();
        host.dba.DBVisibleColor = r.colour;
        host.sheet = r.sheet;
        e->RenderDBA(&dc, 0);
        ASSERT_FALSE(dc.log.empty());
        // The pen has to be chosen before anything else is logged. The reference points into the
        // log and is valid until the next row clears it.
        const std::string& setPen = dc.log.front();
        ASSERT_EQ(setPen.rfind("SetPen ", 0), 0u) << setPen;
        // Skips the seven characters of "SetPen "; stoi then stops at the blank before the
        // highlight switch.
        const int pen = std::stoi(setPen.substr(7));
        std::int32_t c = -1, w = -1, s = -1;
        ASSERT_TRUE(dwg.GetActuals(pen, &c, &w, &s));
        EXPECT_EQ(c, r.expected);
        EXPECT_EQ(w, 0);
        EXPECT_EQ(s, 0);
        EXPECT_TRUE(Contains(dc.log, "SetLineScaleFactor 1.000000"));
    }
}

TEST_F(EntityAidsFields, NothingIsDrawnWithoutFieldsToShow)
{
    struct Row {
        const char* name;
        bool field, autoFields, shown;
        std::vector<std::string> extra;
        std::size_t texts;
    };
    // The first row offers an automatic field while the drawing variable is off, so the variable
    // is shown to decide. RenderDBA answers OK even when it draws nothing.
    const Row rows[] = {
        {"no fields, no automatic fields", false, false, true, {"auto"}, 0},
        {"automatic fields only", false, true, true, {"auto"}, 1},
        {"fields not shown", true, false, false, {}, 0},
        {"fields shown", true, false, true, {}, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A fresh entity per row, as a field added in one row would otherwise still be there in
        // the next.
        KtAidsEntity* x = new KtAidsEntity;
        x->AddToDwg(&dwg, nullptr, KtDbEntity::kAddNoUndo);
        x->SetBox(0, 0, 10, 20);
        if (r.field)
            x->AddField(1, "A");
        x->SetDBFlag(r.shown ? 1 : 0);
        host.dba.DBAutoFields = r.autoFields;
        host.autoFields = r.extra;
        dc.texts.clear();
        EXPECT_EQ(x->RenderDBA(&dc, 0), KT_STATUS_OK);
        EXPECT_EQ(dc.texts.size(), r.texts);
    }
    // The texts are cleared in each row, so the one left belongs to the last row: a single item,
    // placed at 10 - 1 = 9.
    ASSERT_EQ(dc.texts.size(), 1u);
    EXPECT_EQ(dc.texts[0].start, KtGePoint3d(4.5, 9, 0));
}

TEST_F(EntityAidsFields, AnAutomaticFieldIsPlacedLikeAnyOther)
{
    host.dba.DBAutoFields = true;
    host.autoFields = {"auto"};
    e->AddField(1, "A");
    e->RenderDBA(&dc, 0);
    using P = std::pair<std::string, KtGePoint3d>;
    // Automatic fields follow the entity's own. With two items the lines are at 7.5 and 10.5, and
    // "auto", 4 wide, starts at 5 - 2 = 3.
    EXPECT_EQ(Drawn(), (std::vector<P>{{"A", {4.5, 7.5, 0}}, {"auto", {3, 10.5, 0}}}));
}

TEST_F(EntityAidsFields, HiddenFieldRowsAreSkippedWhenLayersAreIgnored)
{
    host.fieldRows = {{"Hidden", 0}, {"Shown", 3}};
    e->AddField(1, "%Hidden");
    e->AddField(2, "B");
    e->AddField(3, "%Shown");
    using P = std::pair<std::string, KtGePoint3d>;
    // Three items: the block starts at 10 - 1 - 3 whatever is skipped.
    e->RenderDBA(&dc, kRenderIgnoreLayers);
    // A skipped item takes no line: "B" moves down to the first one at 6 and "%Shown" follows at
    // 9. The skipped item still counts in the start of the block, which would be 7.5 for two
    // items.
    EXPECT_EQ(Drawn(), (std::vector<P>{{"B", {4.5, 6, 0}}, {"%Shown", {2, 9, 0}}}));
    dc.texts.clear();
    e->RenderDBA(&dc, 0);
    EXPECT_EQ(dc.texts.size(), 3u) << "without the flag every item is drawn";
}

TEST_F(EntityAidsFields, TheApplicationsHookDrawsInstead)
{
    host.flags2 = kAppFlag2RenderDBA;
    e->AddField(1, "A");
    EXPECT_EQ(e->RenderDBA(&dc, 0), KT_STATUS_OK);
    EXPECT_EQ(host.hookedDBA, (std::vector<KtDbEntity*>{e}));
    EXPECT_TRUE(dc.texts.empty());
    // The hook replaces the whole drawing, so not even a pen may be set before it is called.
    EXPECT_TRUE(dc.log.empty());
    host.flags2 = 0x200; // the first word's 3D bit is not the switch
    e->RenderDBA(&dc, 0);
    EXPECT_EQ(dc.texts.size(), 1u);
}

// 200 characters of two bytes make 400 bytes. The cut must not split a character, and the widths
// are counted per character, not per byte.
TEST_F(EntityAidsFields, ALongValueIsCutAtACharacterBoundary)
{
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "\xC3\xA9"; // é, two bytes
    e->AddField(1, text);
    e->RenderDBA(&dc, 0);
    ASSERT_EQ(dc.texts.size(), 1u);
    // The exchange item holds 255 bytes: 127 whole characters.
    EXPECT_EQ(dc.texts[0].text.size(), 254u);
    EXPECT_EQ(dc.texts[0].widths.size(), 127u);
}

} // namespace
