// The entity operations object and the automatic selection: what each
// operation does to an entity's look, to the drawing and to the selection,
// bars and grips it reaches through the host.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/entities/KtAutoSelect.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbEllipse.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbMarker.h"
#include "core/entities/KtDbText.h"
#include "core/entities/KtSet.h"
#include "core/entities/KtStretch.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGePoint.h"
#include "tests/support/entities/KtFakeDrawing.h"
#include "tests/support/kt2/KtTestEditBarSlot.h"
#include "tests/support/platform/PfTestUi.h"

namespace {

// An entity that records what is done to its look and answers as told.
class LookEntity : public KtDbEntity {
public:
    // The type number steers how the operations treat the entity; the tests use 4 for a polyline,
    // 9 for a text and 14 for an insert. Without a log the entity records nothing, which suits
    // tests that look only at answers.
    explicit LookEntity(std::int32_t type = 1, std::vector<std::string>* log = nullptr) : type(type), log(log) {}

    std::int32_t Type() const override { return type; }
    void RenderAllPanes(unsigned) override { Note("render"); }
    void Erase() override { Note("erase"); }
    void Highlight(int how) override { Note("highlight " + std::to_string(how)); }
    void Unhighlight(int how) override { Note("unhighlight " + std::to_string(how)); }
    void SetHighlight(int on) override
    {
        highlighted = on != 0;
        Note("sethighlight " + std::to_string(on));
    }
    int DoubleClick() override { return doubleClick; }
    void EditBarCreate(int how) override { editBarControls = how; }
    // The point is written even when hasAbout is 0, so a caller has to go by the returned value.
    int GetAbout(KtGePoint3d& point) const override
    {
        point = about;
        return hasAbout;
    }
    int TransformBy(const KtGeMatrix3d& m) override
    {
        // Noted before the outcome is known, so a refused transform shows in the log as well.
        Note("transform");
        if (!transforms)
            return 0;
        moved = moved.transformBy(m);
        return 1;
    }
    // The copy shares the original's log and takes over its answer to TransformBy, so a row set up
    // to fail also fails on the copy. Its entries carry the prefix "copy ". Members not assigned
    // here go back to their defaults, converts and stretchResults among them.
    std::unique_ptr<KtDbEntity> Copy() const override
    {
        auto copy = std::make_unique<LookEntity>(type, log);
        copy->transforms = transforms;
        copy->moved = moved;
        copy->isCopy = true;
        return copy;
    }
    int Stretch2D(const KtStretch&, KtSet& set) override
    {
        Note("stretch");
        // The results go into the caller's set whatever stretchSucceeds says. They write to the
        // same log without the copy prefix.
        for (int i = 0; i < stretchResults; ++i)
            set.Add(new LookEntity(type, log));
        return stretchSucceeds;
    }
    // Makes its own set rather than asking the host for one. This is the case that
    // RecordingHost::FreeSet tells apart from the sets it handed out.
    KtSet* ConvertAndTransform(const KtGeMatrix3d&) const override
    {
        if (!converts)
            return nullptr;
        auto* set = new KtSet;
        set->Add(new LookEntity(2, log));
        set->Add(new LookEntity(3, log));
        return set;
    }
    int GetAngle(KtGeAngle& angle, KtGePoint3d&) override
    {
        angle = ownAngle;
        return hasAngle;
    }
    int GetDistance(double& distance, KtGePoint3d&) override
    {
        distance = ownDistance;
        return hasDistance;
    }

    // Every recorded action passes through here, so the order of entries across an original, its
    // copies and its results is the real order of calls.
    void Note(const std::string& what)
    {
        if (log)
            log->push_back((isCopy ? "copy " : "") + what);
    }

    std::int32_t type;
    std::vector<std::string>* log;
    bool highlighted = false;
    // Not zero, so that an entity's answer can be told from the 0 that stands for no double click
    // at all.
    int doubleClick = 7;
    int editBarControls = 0;
    KtGePoint3d about{1, 2, 3};
    int hasAbout = 1;
    bool transforms = true;
    AcGePoint3d moved{0, 0, 0};
    bool isCopy = false;
    int stretchResults = 0;
    int stretchSucceeds = 1;
    bool converts = true;
    double ownAngle = 0.5;
    int hasAngle = 1;
    double ownDistance = 4;
    int hasDistance = 1;
};

// A host that records every call and answers from its members.
class RecordingHost : public KtDbEntitiesHost {
public:
    // Commands 150 to 159 are left to the entity's type; for the others no flag is set.
    std::uint32_t GetCommandFlags(std::int32_t command) override
    {
        return command >= 150 && command < 160 ? KtDbEntities::kEntityDecides : 0;
    }
    bool AutoSelectSetting() override { return autoSelect; }
    void RestoreFocus() override { calls.push_back("focus"); }
    void SetSelectionCoordinateSystem(std::int32_t value) override { selectionSystem = value; }
    // Hands out a copy of the list, so a caller can walk it while UserClear empties the selection.
    std::vector<KtDbEntity*> UserEntities() override { return selection; }
    void UserClear(bool, bool) override
    {
        calls.push_back("userclear");
        selection.clear();
    }
    void MakeEntityListCurrent(std::vector<KtEntityHandle> list) override { current = std::move(list); }
    // The host owns the sets it makes and keeps them until it is destroyed, so a set that has been
    // freed can still be looked at. Each set is allocated separately, so earlier pointers stay
    // valid as the vector grows.
    KtSet* NewSet() override
    {
        sets.push_back(std::make_unique<KtSet>());
        return sets.back().get();
    }
    // A set from NewSet is only counted, since its unique_ptr will delete it and a second delete
    // here would be fatal. A set an entity made has no other owner and is deleted.
    void FreeSet(KtSet* set) override
    {
        ++freed;
        if (std::none_of(sets.begin(), sets.end(), [&](auto& s) { return s.get() == set; }))
            delete set; // one an entity made
    }
    std::vector<KtDbEntity*> SetEntities(KtSet* set) override { return set->Entities(); }
    void SetAdd(KtSet* set, KtDbEntity* entity) override { set->Add(entity); }
    // Needs dwg to be set, which the fixture's constructor does before any operation runs.
    void SetAddToDwg(KtSet* set) override
    {
        for (KtDbEntity* e : set->Entities())
            e->AddToDwg(dwg, nullptr, 0);
    }
    void RenderEntities(const std::vector<KtDbEntity*>& entities) override { rendered.push_back(entities); }
    void SetAboutPoint(const KtGePoint3d& point) override { aboutPoints.push_back(point); }
    void Unrubberband() override { calls.push_back("unrubberband"); }
    // Keeps the command number it was asked with, so a test can check that the question was put at
    // all.
    bool EntityInRegion2D(KtDbEntity*, const KtStretch&, std::int32_t command) override
    {
        regionCommand = command;
        return inRegion;
    }
    // A false answer sends the caller back to the entity's own Highlight. The vertex is recorded
    // only when the host takes the job.
    bool HighlightVertex(KtDbEntity* entity, std::int32_t vertex) override
    {
        if (!polylines)
            return false;
        vertices.push_back({entity, vertex});
        return true;
    }
    // The placement is written even with no nested pick, so only a non-null result gives it
    // meaning.
    KtDbEntity* LastPickedNested(KtGeMatrix3d& placement) override
    {
        placement = nestedPlacement;
        return nested;
    }
    bool LastPickedSegment(KtGePoint3d& start, KtGePoint3d& end) override
    {
        start = segmentStart;
        end = segmentEnd;
        return hasSegment;
    }

    KtFakeDrawing* dwg = nullptr;
    bool autoSelect = true;
    std::int32_t selectionSystem = 0;
    std::vector<KtDbEntity*> selection;
    std::vector<KtEntityHandle> current;
    std::vector<std::unique_ptr<KtSet>> sets;
    int freed = 0;
    std::vector<std::vector<KtDbEntity*>> rendered;
    // A null entry is recorded too, which is how a cleared bar shows up.
    std::vector<KtDbEntity*> editBar; // the entities the edit bar was given
    // The application's edit bar while the host lives: it records what the
    // entities tell it.
    struct Bar : KtControlBarFace {
        explicit Bar(RecordingHost& h) : host(h) {}
        void SetEntity(KtDbEntity* entity) override { host.editBar.push_back(entity); }
        void NotifyOfChange() override { host.calls.push_back("notify"); }
        RecordingHost& host;
    };
    // The bar is built while the host is still under construction. It only stores the reference,
    // so members not yet initialised are not touched.
    Bar bar{*this};
    // Declared after the bar, so it is destroyed before it and does not outlive the object it
    // points to.
    KtTestEditBarSlot barSlot;
    RecordingHost() { barSlot = &bar; }
    std::vector<KtGePoint3d> aboutPoints;
    std::vector<std::string> calls;
    std::int32_t regionCommand = 0;
    bool inRegion = true;
    bool polylines = false;
    std::vector<std::pair<KtDbEntity*, std::int32_t>> vertices;
    KtDbEntity* nested = nullptr;
    KtGeMatrix3d nestedPlacement;
    bool hasSegment = false;
    KtGePoint3d segmentStart, segmentEnd;
};

class KtDbEntitiesTest : public ::testing::Test {
protected:
    // Puts the test's own automatic selection in place of the one the operations bring along, so
    // tests can inspect its members directly. The host gets its drawing first because it adds
    // entities there.
    KtDbEntitiesTest()
    {
        host.dwg = &dwg;
        ops.SetHost(&host);
        ops.SetAutoSelectObject(&autoSelect);
    }

    // The new entity belongs to the drawing from here on, which is why no test deletes it. It is
    // added without an undo record.
    LookEntity* Add(std::int32_t type = 1)
    {
        auto* e = new LookEntity(type, &log);
        e->AddToDwg(&dwg, nullptr, KtDbEntity::kAddNoUndo);
        return e;
    }

    // The nested pick's placement: turned a quarter, scaled by 2 and moved to
    // (10, 0), as a plan places an insert.
    void PlaceNestedTurnedScaledAndMoved()
    {
        host.nestedPlacement.setToRotation(KtGeAngle::kPi / 2, AcGeVector3d(0, 0, 1), AcGePoint3d(0, 0, 0));
        KtGeMatrix3d scale;
        scale.setToScaling(2.0, 2.0, 1.0, AcGePoint3d(0, 0, 0));
        KtGeMatrix3d move;
        move.setToTranslation(AcGeVector3d(10, 0, 0));
        // The rightmost factor applies first: scale, turn, move. (1, 0) becomes (2, 0), then (0,
        // 2), then (10, 2). In general (x, y) lands on (10 - 2y, 2x), the rule behind the numbers
        // in the nested tests.
        host.nestedPlacement = KtGeMatrix3d(move * host.nestedPlacement * scale);
    }

    PfTestUi ui;
    KtFakeDrawing dwg;
    RecordingHost host;
    // The order of these members is needed: ops takes the drawing's address and autoSelect takes
    // that of ops. Destruction runs in reverse, so the drawing and the host outlast the objects
    // that point to them.
    KtDbEntities ops{&dwg};
    KtAutoSelect autoSelect{&ops};
    std::vector<std::string> log;
};

TEST_F(KtDbEntitiesTest, PaintByKind)
{
    struct Row {
        // The bit 4 changes nothing: 5 acts like 1, 6 like 2, 12 like 8 and 20 like 16. Mixed
        // kinds are not carried out one after another; 3, which is 1 and 2 together, does nothing,
        // and neither does 13.
        int kind;
        std::vector<std::string> expected;
    };
    const Row rows[] = {
        {1, {"render"}},      {5, {"render"}},      {2, {"erase"}},       {6, {"erase"}},
        {16, {"erase"}},      {20, {"erase"}},      {8, {"highlight 0"}}, {12, {"highlight 0"}},
        {3, {}},              {0, {}},              {13, {}},
    };
    LookEntity* e = Add();
    for (const Row& row : rows) {
        log.clear();
        ops.Paint(e, nullptr, row.kind);
        EXPECT_EQ(log, row.expected) << "kind " << row.kind;
    }
    ops.Paint(nullptr, nullptr, 1); // nothing to draw, no crash
}

TEST_F(KtDbEntitiesTest, HighlightTakesAPolylineVertexThroughTheHost)
{
    LookEntity* e = Add(4);
    // With polylines off the host declines vertex 3, and the whole entity is highlighted instead
    // so that the request is not lost.
    ops.Highlight(e, 1, 3);
    EXPECT_EQ(log, std::vector<std::string>{"highlight 1"}) << "no polyline support: the entity's own";
    host.polylines = true;
    log.clear();
    ops.Highlight(e, 1, 3);
    EXPECT_TRUE(log.empty());
    ASSERT_EQ(host.vertices.size(), 1u);
    EXPECT_EQ(host.vertices[0].second, 3);
    // kNoVertex means the whole polyline, so the entity's own highlight is used although the host
    // could now take vertices.
    ops.Highlight(e, 1, KtDbEntities::kNoVertex);
    EXPECT_EQ(log, std::vector<std::string>{"highlight 1"});
}

TEST_F(KtDbEntitiesTest, IsMenuEnabledByTypeForCommandsEntitiesDecide)
{
    struct Row {
        std::int32_t type;
        std::int32_t command;
        int enabled;
    };
    // 151, 155 and 157 lie in the range the host flags, so the type decides. 33 lies outside it
    // and stays enabled even for the marker, which refuses the decided commands tried here.
    const Row rows[] = {
        {9, 155, 1}, {9, 157, 0}, {9, 151, 0},  // text: only 155
        {1, 157, 1}, {1, 155, 0}, {18, 157, 1}, // other decided kinds: only 157
        {8, 155, 0}, {8, 157, 0}, {14, 157, 0}, // marker, insert: never
        {15, 151, 1}, {16, 151, 1}, {17, 151, 1}, // container, picture, detail
        {19, 151, 1}, {0, 151, 1}, {-1, 151, 1}, // outside 1 .. 18
        {9, 33, 1}, {8, 33, 1},                 // commands without the flag
    };
    for (const Row& row : rows) {
        LookEntity e(row.type);
        EXPECT_EQ(ops.IsMenuEnabled(&e, row.command), row.enabled) << "type " << row.type << ", command " << row.command;
    }
    LookEntity text(9);
    host.selection = {&text};
    EXPECT_EQ(ops.IsMenuEnabled(nullptr, 155), 1) << "the selection's first entity decides";
    EXPECT_EQ(ops.IsMenuEnabled(nullptr, 157), 0);
    host.selection.clear();
    // With neither an entity nor a selection there is no type to object, so the command stays
    // enabled.
    EXPECT_EQ(ops.IsMenuEnabled(nullptr, 157), 1) << "nothing selected";
}

TEST_F(KtDbEntitiesTest, GetHyperlinkOverTheSelection)
{
    // Entity b has no hyperlink and sits between two that agree. Entities without one are passed
    // over and do not count as a differing value.
    LookEntity a, b, c;
    a.SetHyperlink("https://plants.example/rose");
    c.SetHyperlink("https://plants.example/rose");
    host.selection = {&a, &b, &c};
    std::string out = "unchanged";
    EXPECT_EQ(ops.GetHyperlink(&out), 1);
    EXPECT_EQ(out, "https://plants.example/rose");

    c.SetHyperlink("https://plants.example/Rose");
    // Reset so that the check below proves a failed call leaves the caller's string alone.
    out = "unchanged";
    EXPECT_EQ(ops.GetHyperlink(&out), 0) << "case counts";
    EXPECT_EQ(out, "unchanged");
    host.selection = {&b};
    EXPECT_EQ(ops.GetHyperlink(&out), 0) << "none has one";
    host.selection.clear();
    EXPECT_EQ(ops.GetHyperlink(&out), 0);
}

TEST_F(KtDbEntitiesTest, DoubleClickTakesTheOnlySelectedEntity)
{
    LookEntity a, b;
    a.doubleClick = 11;
    // A given entity is used directly; the selection matters only when null is passed.
    EXPECT_EQ(ops.DoubleClick(&b), 7);
    // An empty selection is quiet. The message box appears only when several entities are
    // selected, as below.
    EXPECT_EQ(ops.DoubleClick(nullptr), 0) << "nothing selected";
    EXPECT_TRUE(ui.boxes.empty());
    host.selection = {&a};
    EXPECT_EQ(ops.DoubleClick(nullptr), 11);
    host.selection = {&a, &b};
    EXPECT_EQ(ops.DoubleClick(nullptr), 0);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text,
              "Can't perform double-click edit because only one entity is allowed in the selection set.");
}

TEST_F(KtDbEntitiesTest, EditBar)
{
    LookEntity* a = Add();
    LookEntity* b = Add();
    // With flag 0 the entity becomes the only member of the automatic selection. The bar receives
    // it and is then told of the change.
    ops.EditBarUpdate(a, 0);
    EXPECT_EQ(autoSelect.Members(), std::vector<KtDbEntity*>{a});
    EXPECT_EQ(ops.GetEditBarEntity(), a);
    EXPECT_EQ(host.editBar, std::vector<KtDbEntity*>{a});
    EXPECT_EQ(host.calls, std::vector<std::string>{"notify"});

    log.clear();
    host.calls.clear();
    host.selection = {b};
    // With flag 1 the user's selection is cleared and the old single member loses its highlight,
    // yet the automatic selection still holds a and not b.
    ops.EditBarUpdate(b, 1);
    EXPECT_EQ(log, std::vector<std::string>{"unhighlight 1"}) << "the old single member";
    EXPECT_EQ(autoSelect.Members(), std::vector<KtDbEntity*>{a}) << "with the flag the members stay";
    EXPECT_EQ(host.calls, (std::vector<std::string>{"notify", "userclear"}));

    autoSelect.SetOnly(nullptr);
    autoSelect.AddOne(a);
    autoSelect.Members();
    EXPECT_EQ(ops.GetEditBarEntity(), a);
    host.calls.clear();
    // Clearing hands the bar a null entity, so the last entry recorded is null and
    // GetEditBarEntity has nothing to return.
    ops.EditBarClear();
    EXPECT_EQ(ops.GetEditBarEntity(), nullptr);
    EXPECT_EQ(host.calls, std::vector<std::string>{"unrubberband"});
    EXPECT_EQ(host.editBar.back(), nullptr);

    ops.EditBarCreate(a, 5);
    // What reaches the entity is compared with the constant kEditBarControls, not with the 5
    // passed in.
    EXPECT_EQ(a->editBarControls, KtDbEntities::kEditBarControls);
    ops.EditBarCreate(nullptr, 5);
}

TEST_F(KtDbEntitiesTest, AutoSelectFollowsTheSetting)
{
    LookEntity* e = Add();
    // With the setting on, selecting does four things: it highlights the entity, hands it to the
    // edit bar, sets the about point from the entity's (1, 2, 3) and restores the focus last.
    EXPECT_EQ(ops.AutoSelect(e), 1);
    EXPECT_EQ(log, std::vector<std::string>{"highlight 0"});
    EXPECT_EQ(host.editBar, std::vector<KtDbEntity*>{e});
    ASSERT_EQ(host.aboutPoints.size(), 1u);
    EXPECT_EQ(host.aboutPoints[0], KtGePoint3d(1, 2, 3));
    EXPECT_EQ(host.calls.back(), "focus");

    host.autoSelect = false;
    log.clear();
    host.editBar.clear();
    // With the setting off the entity must still be drawn, otherwise a new one would stay
    // invisible. The edit bar is left alone.
    EXPECT_EQ(ops.AutoSelect(e), 0);
    EXPECT_EQ(log, std::vector<std::string>{"render"});
    EXPECT_TRUE(host.editBar.empty());
}

TEST_F(KtDbEntitiesTest, TheAutomaticSelectionOfNewEntities)
{
    LookEntity* a = Add();
    LookEntity* b = Add();
    autoSelect.AddOne(a);
    EXPECT_EQ(host.selectionSystem, KtAutoSelect::kSelectionCoordinateSystem);
    EXPECT_TRUE(a->highlighted);
    EXPECT_EQ(host.editBar, std::vector<KtDbEntity*>{a});
    EXPECT_EQ(host.aboutPoints.size(), 1u);

    // A new entity replaces the earlier selection instead of joining it, so a has to lose its
    // highlight and b ends up as the sole member.
    autoSelect.AddOne(b);
    EXPECT_FALSE(a->highlighted) << "the old members are unhighlighted";
    EXPECT_TRUE(b->highlighted);
    EXPECT_EQ(autoSelect.Members(), std::vector<KtDbEntity*>{b});

    // Setting off: drawn normally and forgotten.
    host.autoSelect = false;
    log.clear();
    // The member left from above is b. It is drawn plainly and dropped, so a later switch back on
    // does not find a stale member.
    EXPECT_EQ(autoSelect.Select(), 0);
    EXPECT_EQ(log, std::vector<std::string>{"render"});
    EXPECT_TRUE(autoSelect.Members().empty());
}

TEST_F(KtDbEntitiesTest, AutomaticSelectionHighlightsPolylineVerticesAndDrawsTheRestOnce)
{
    LookEntity* a = Add();
    LookEntity* b = Add();
    autoSelect.SetOnly(a);
    host.rendered.clear();
    // Without a vertex the members are marked first and then drawn together in a single call to
    // the host.
    autoSelect.Highlight(0, KtDbEntities::kNoVertex);
    EXPECT_TRUE(a->highlighted);
    EXPECT_EQ(host.rendered, std::vector<std::vector<KtDbEntity*>>{{a}});
    (void)b;
    host.polylines = true;
    host.rendered.clear();
    // The host takes the vertex highlight for the only member, so an empty list remains and
    // RenderEntities must not be called.
    autoSelect.Highlight(0, 2);
    EXPECT_EQ(host.vertices.size(), 1u);
    EXPECT_TRUE(host.rendered.empty()) << "no member left to draw as a set";
}

TEST_F(KtDbEntitiesTest, DefaultHostReadsTheAutoSelectSetting)
{
    // The setting is shared by the whole process. It is saved here and put back below so that
    // other tests do not inherit the value.
    const bool before = KtIni::GetBool(kAutoSelect);
    KtIni::SetBool(kAutoSelect, false);
    EXPECT_FALSE(KtDefaultEntitiesHost().AutoSelectSetting());
    KtIni::SetBool(kAutoSelect, true);
    EXPECT_TRUE(KtDefaultEntitiesHost().AutoSelectSetting());
    KtIni::SetBool(kAutoSelect, before);
    KtDefaultEntitiesHost().RestoreFocus();
    EXPECT_EQ(ui.focusRestores, 1);
}

TEST_F(KtDbEntitiesTest, SetModeSetsOrClearsBits)
{
    LookEntity e;
    e.SetMode(0x100);
    // Setting joins the bits: 0x100 with 0x9 gives 0x109. Clearing 0x101 then removes 0x100 and
    // 0x1 and leaves 0x8.
    ops.SetMode(&e, 0x9, 1);
    EXPECT_EQ(e.Mode(), 0x109u);
    ops.SetMode(&e, 0x101, 0);
    EXPECT_EQ(e.Mode(), 0x8u);
}

TEST_F(KtDbEntitiesTest, TransformsByTheirFlags)
{
    struct Row {
        const char* name;
        // The flags combine. 0x1 erases first, 0x2 works on a copy, 0x80 only marks the highlight,
        // and 0x200 leaves the highlight out. So 0x202 is a copy that is simply rendered, and
        // 0x280 transforms without touching the look.
        unsigned flags;
        bool transforms;
        // An entry without the prefix comes from the original. In the copy row the original loses
        // its highlight before the copy is even transformed, as the highlight passes to the copy.
        std::vector<std::string> look; // what the entity and a copy see
        bool resultIsCopy;
        bool resultNull;
    };
    const Row rows[] = {
        {"in place", 0, true, {"transform", "sethighlight 0", "highlight 0"}, false, false},
        {"erase first", 0x1, true, {"erase", "transform", "sethighlight 0", "highlight 0"}, false, false},
        {"copy", 0x2, true, {"unhighlight 0", "copy sethighlight 0", "copy transform", "copy sethighlight 0",
                             "copy highlight 0"}, true, false},
        {"copy, drawn normally", 0x202, true, {"copy sethighlight 0", "copy transform", "copy render"}, true, false},
        {"highlight only", 0x80, true, {"transform", "sethighlight 1"}, false, false},
        {"highlight only, copy", 0x82, true, {"sethighlight 0", "copy sethighlight 0", "copy transform",
                                             "copy sethighlight 1"}, true, false},
        {"highlight only, drawn", 0x280, true, {"transform"}, false, false},
        {"in place fails: drawn again", 0x1, false, {"erase", "transform", "render"}, false, true},
        {"copy fails", 0x2, false, {"unhighlight 0", "copy sethighlight 0", "copy transform"}, false, true},
        {"highlight only fails", 0x80, false, {"transform"}, false, true},
    };
    KtGeMatrix3d move;
    move.setToTranslation(AcGeVector3d(5, 0, 0));
    for (const Row& row : rows) {
        // A fresh entity for each row, as a successful in-place transform leaves its position
        // changed. The count below is taken after this addition.
        LookEntity* e = Add();
        e->transforms = row.transforms;
        log.clear();
        // The drawing keeps this flag once it is raised, so it is lowered before each row to show
        // what that row alone did.
        dwg.modified = false;
        const std::size_t before = dwg.main.GetCount();
        KtDbEntity* result = ops.Transform(e, move, row.flags);
        EXPECT_EQ(log, row.look) << row.name;
        // A failed transform must leave no trace: null result, drawing not marked as modified and
        // no half-made copy in its list.
        if (row.resultNull) {
            EXPECT_EQ(result, nullptr) << row.name;
            EXPECT_FALSE(dwg.modified) << row.name;
            EXPECT_EQ(dwg.main.GetCount(), before) << row.name << ": a failed copy is not kept";
            continue;
        }
        ASSERT_NE(result, nullptr) << row.name;
        EXPECT_EQ(result != e, row.resultIsCopy) << row.name;
        EXPECT_EQ(static_cast<LookEntity*>(result)->moved, AcGePoint3d(5, 0, 0)) << row.name;
        // Only one of the two may move. With a copy the original stays at the origin; in place,
        // result and original are the same object at (5, 0, 0).
        EXPECT_EQ(e->moved, row.resultIsCopy ? AcGePoint3d(0, 0, 0) : AcGePoint3d(5, 0, 0)) << row.name;
        EXPECT_TRUE(dwg.modified) << row.name;
        if (row.resultIsCopy) {
            EXPECT_EQ(result->GetList(), &dwg.main) << row.name;
        }
    }
}

TEST_F(KtDbEntitiesTest, TransformCollectsIntoTheEntityList)
{
    LookEntity* a = Add();
    LookEntity* b = Add();
    KtGeMatrix3d identity;
    EXPECT_EQ(ops.GetListPtr(), nullptr);
    // 0x400 asks for the result to be collected, but without an open list the request has no
    // effect and must do no harm.
    ops.Transform(a, identity, 0x400); // not open: nothing collected
    ops.ListOpen();
    ASSERT_NE(ops.GetListPtr(), nullptr);
    ops.Transform(a, identity, 0x400);
    // Without 0x400 nothing is collected, even though the list is open.
    ops.Transform(b, identity, 0);
    // 0x402 collects the copy and not b, so the list holds what the operation produced.
    KtDbEntity* copy = ops.Transform(b, identity, 0x402);
    EXPECT_EQ(*ops.GetListPtr(), (std::vector<KtEntityHandle>{a, copy}));
    // 1 passes the collected entities to the host as the current list; 0, used further down,
    // throws them away. Either way the list is gone afterwards.
    ops.ListClose(1);
    EXPECT_EQ(ops.GetListPtr(), nullptr);
    EXPECT_EQ(host.current, (std::vector<KtEntityHandle>{a, copy}));

    host.current.clear();
    ops.ListOpen();
    ops.ListAdd(a);
    ops.ListClose(0);
    EXPECT_TRUE(host.current.empty()) << "closed without handing it over";
    ops.ListClose(1); // not open: nothing
}

TEST_F(KtDbEntitiesTest, ConvertAndTransformAddsTheConvertedEntities)
{
    LookEntity* e = Add();
    KtGeMatrix3d identity;
    ops.ListOpen();
    // One entity becomes two, and both results join the open list because of 0x400. The source is
    // not collected.
    KtSet* set = ops.ConvertAndTransform(e, identity, 0x400);
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->Entities().size(), 2u);
    for (KtDbEntity* r : set->Entities())
        EXPECT_EQ(r->GetList(), &dwg.main);
    EXPECT_EQ(e->GetList(), &dwg.main) << "the entity is left to the caller";
    EXPECT_EQ(*ops.GetListPtr(), set->Entities());
    EXPECT_TRUE(dwg.modified);

    // The drawing now holds the source and two results. With 0x2 a temporary copy is converted and
    // removed again, so the count rises by 2 and not by 3.
    const std::size_t before = dwg.main.GetCount();
    KtSet* copied = ops.ConvertAndTransform(e, identity, 0x2);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(dwg.main.GetCount(), before + 2) << "the copy is gone, its results stay";

    // Flag 0 converts e itself. A copy would begin with converts back at true and would not show
    // the refusal.
    e->converts = false;
    EXPECT_EQ(ops.ConvertAndTransform(e, identity, 0), nullptr);
    ops.ListClose(0);
}

TEST_F(KtDbEntitiesTest, StretchInPlaceOrAsACopy)
{
    struct Row {
        const char* name;
        // 1 changes the entity in place. Both 2 and 0 leave the original where it stands and add
        // the results beside it.
        std::int32_t mode;
        bool inRegion;
        int results;
        int succeeds;
        int answer;
        // In place the old image is erased before the stretch, while its old shape is still known.
        // The entity is rendered again only if it survives; when results replace it, they are
        // drawn through the host instead.
        std::vector<std::string> look;
        std::size_t added; // entities the drawing gains
        bool entityKept;
    };
    const Row rows[] = {
        {"outside the region", 1, false, 0, 1, 0, {}, 0, true},
        {"in place, changed where it stands", 1, true, 0, 1, 1, {"erase", "stretch", "render"}, 0, true},
        {"in place, replaced by results", 1, true, 2, 1, 1, {"erase", "stretch"}, 2, false},
        {"copy mode keeps the original", 2, true, 1, 1, 1, {"stretch"}, 1, true},
        {"another mode is a copy too", 0, true, 1, 1, 1, {"stretch"}, 1, true},
        {"failed in place: drawn again", 1, true, 0, 0, 0, {"erase", "stretch", "render"}, 0, true},
    };
    for (const Row& row : rows) {
        LookEntity* e = Add();
        e->stretchResults = row.results;
        e->stretchSucceeds = row.succeeds;
        host.inRegion = row.inRegion;
        host.rendered.clear();
        log.clear();
        dwg.modified = false;
        const std::size_t before = dwg.main.GetCount();
        KtStretch stretch;
        stretch.mode = row.mode;
        // The entity may be gone after the stretch, so it is looked up by this number and its
        // pointer is not used again.
        const std::uint32_t uid = e->GetUID();
        EXPECT_EQ(ops.Stretch(e, &stretch), row.answer) << row.name;
        EXPECT_EQ(log, row.look) << row.name;
        EXPECT_EQ(host.regionCommand, KtDbEntities::kStretchRegionCommand) << row.name;
        const bool kept = dwg.FindEntityByUID(uid) != nullptr;
        EXPECT_EQ(kept, row.entityKept) << row.name;
        // For the replaced entity this is before + 2 - 1: two results come in and the original
        // goes.
        EXPECT_EQ(dwg.main.GetCount(), before + row.added - (kept ? 0 : 1)) << row.name;
        EXPECT_EQ(dwg.modified, row.answer == 1) << row.name;
        if (row.added) {
            EXPECT_EQ(host.rendered.size(), 1u) << row.name << ": the results are drawn";
        }
        // Reset so that each row, including the one outside the region, proves that the region
        // test was asked.
        host.regionCommand = 0;
    }
    EXPECT_EQ(ops.Stretch(nullptr, nullptr), 0);
}

TEST_F(KtDbEntitiesTest, AnglesAndDistancesByTheKindOfEntity)
{
    constexpr double kPi = KtGeAngle::kPi;
    // A 3-4-5 triangle, so the length is 5 and the angle atan2(4, 3). Picked near its end, the
    // line is read backwards, which adds pi.
    KtDbLine line(KtGePoint3d(0, 0, 0), KtGePoint3d(3, 4, 0));
    KtDbArc arc(KtGePoint3d(1, 1, 0), 2, 0, kPi / 2); // from (3, 1) to (1, 3)
    KtDbCircle circle(KtGePoint3d(0, 0, 0), 2.5);
    KtDbMarker marker;
    // The two scale factors differ so that the expected distance 3 can only be the height, not the
    // width 2. The pick at (9, 9) has no influence on a marker.
    KtGeMarker placement;
    placement.SetRotation(KtGeAngle(0.7));
    placement.SetScaleFactors(2, 3, 1);
    marker.SetMKR(placement);
    KtDbText text;
    text.setRotation(KtGeAngle(1.2));
    LookEntity polyline(4), other(7);
    // The segment points straight up and has length 2. A pick at (5, 8) is nearer its end, so the
    // direction is reversed from pi/2 to 3 pi/2.
    host.segmentStart = KtGePoint3d(5, 5, 0);
    host.segmentEnd = KtGePoint3d(5, 7, 0);
    host.hasSegment = true;
    const struct {
        const char* name;
        KtDbEntity* entity;
        KtGePoint3d at;
        double angle;
        double distance;
    } cases[] = {
        {"a line, near its start: towards its end", &line, KtGePoint3d(0, 0.1, 0), std::atan2(4.0, 3.0), 5},
        {"a line, near its end: towards its start", &line, KtGePoint3d(3, 4.1, 0), std::atan2(4.0, 3.0) + kPi, 5},
        {"an arc, near its start", &arc, KtGePoint3d(3, 0, 0), 0, 2},
        {"an arc, near its end", &arc, KtGePoint3d(0, 3, 0), kPi / 2, 2},
        {"a marker: its rotation and its height", &marker, KtGePoint3d(9, 9, 0), 0.7, 3},
        {"a polyline: its last picked segment, near its end", &polyline, KtGePoint3d(5, 8, 0), 3 * kPi / 2, 2},
        {"a polyline: its last picked segment, near its start", &polyline, KtGePoint3d(5, 4, 0), kPi / 2, 2},
        {"any other kind: its own", &other, KtGePoint3d(0, 0, 0), 0.5, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both calls take the point by non-const reference, so the row's value is copied first.
        KtGePoint3d at = c.at;
        KtGeAngle angle;
        double distance = 0;
        ASSERT_EQ(ops.GetAngle(c.entity, &angle, at), 1);
        EXPECT_NEAR(double(angle), c.angle, 1e-12);
        ASSERT_EQ(ops.GetDistance(c.entity, &distance, at), 1);
        EXPECT_NEAR(distance, c.distance, 1e-12);
    }

    KtGePoint3d at(0, 0, 0);
    KtGeAngle angle;
    double distance = 0;
    EXPECT_EQ(ops.GetAngle(&circle, &angle, at), 0) << "a circle answers for its own angle, and has none";
    ASSERT_EQ(ops.GetDistance(&circle, &distance, at), 1);
    EXPECT_DOUBLE_EQ(distance, 2.5) << "its radius";
    ASSERT_EQ(ops.GetAngle(&text, &angle, at), 1);
    EXPECT_DOUBLE_EQ(double(angle), 1.2) << "a text's rotation";
    double own = -1;
    // The text is asked directly and the operations must agree with it. Whether a text has a
    // distance at all is left to the text.
    const int answered = text.GetDistance(own, at);
    distance = -1;
    EXPECT_EQ(ops.GetDistance(&text, &distance, at), answered) << "a text's own distance";
    if (answered) {
        EXPECT_EQ(distance, own);
    }

    // Without a picked segment there is nothing to measure, and the polyline is treated like any
    // other kind, giving its ownAngle of 0.5.
    host.hasSegment = false;
    ASSERT_EQ(ops.GetAngle(&polyline, &angle, at), 1);
    EXPECT_DOUBLE_EQ(double(angle), 0.5) << "no segment picked: the polyline's own";
    other.hasAngle = 0;
    other.hasDistance = 0;
    EXPECT_EQ(ops.GetAngle(&other, &angle, at), 0);
    EXPECT_EQ(ops.GetDistance(&other, &distance, at), 0);
}

TEST_F(KtDbEntitiesTest, AnglesAndDistancesOfNestedPicksTakeThePlacement)
{
    constexpr double kPi = KtGeAngle::kPi;
    LookEntity insert(14);
    PlaceNestedTurnedScaledAndMoved();

    // The line (0, 0)-(1, 0) lies from (10, 0) to (10, 2) in the drawing.
    KtDbLine line(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    host.nested = &line;
    KtGeAngle angle;
    double distance = 0;
    // Both picks are in drawing coordinates. In the line's own frame they are (-0.05, 0) and
    // (1.05, 0). Compared with the line without the placement, both would be nearer to (1, 0), and
    // the first answer would come out reversed.
    KtGePoint3d nearStart(10, -0.1, 0), nearEnd(10, 2.1, 0);
    ASSERT_EQ(ops.GetAngle(&insert, &angle, nearStart), 1);
    EXPECT_NEAR(double(angle), kPi / 2, 1e-12) << "its own angle 0, turned a quarter";
    ASSERT_EQ(ops.GetAngle(&insert, &angle, nearEnd), 1);
    // Read from its end the line points at pi in its own frame; the quarter turn makes that 3
    // pi/2.
    EXPECT_NEAR(double(angle), 3 * kPi / 2, 1e-12) << "the end is nearer where the line lies";
    ASSERT_EQ(ops.GetDistance(&insert, &distance, nearEnd), 1);
    EXPECT_NEAR(distance, 2.0, 1e-12) << "its length 1, scaled by 2";

    // A marker turned by 6: the sum is reduced below 2 pi; its height scaled.
    KtDbMarker marker;
    KtGeMarker placement;
    placement.SetRotation(KtGeAngle(6.0));
    placement.SetScaleFactors(1, 3, 1);
    marker.SetMKR(placement);
    host.nested = &marker;
    ASSERT_EQ(ops.GetAngle(&insert, &angle, nearStart), 1);
    // 6 + 1.5708 = 7.5708, which is more than one turn, so 2 pi comes off and about 1.2876
    // remains.
    EXPECT_NEAR(double(angle), 6.0 + kPi / 2 - KtGeAngle::kTwoPi, 1e-12);
    ASSERT_EQ(ops.GetDistance(&insert, &distance, nearStart), 1);
    // The height factor 3 times the placement's scale of 2.
    EXPECT_NEAR(distance, 6.0, 1e-12);

    LookEntity inside(7);
    // The insert itself would answer 0.5 and 4. A refusal by the nested entity has to be passed on
    // and not covered up with the insert's own values.
    inside.hasAngle = 0;
    inside.hasDistance = 0;
    host.nested = &inside;
    EXPECT_EQ(ops.GetAngle(&insert, &angle, nearStart), 0);
    EXPECT_EQ(ops.GetDistance(&insert, &distance, nearStart), 0);
    host.nested = nullptr;
    ASSERT_EQ(ops.GetAngle(&insert, &angle, nearStart), 1) << "no nested pick: the insert's own";
    EXPECT_DOUBLE_EQ(double(angle), 0.5);
}

TEST_F(KtDbEntitiesTest, ANestedEntityAnswersForItselfAtThePickInItsOwnFrame)
{
    constexpr double kPi = KtGeAngle::kPi;
    LookEntity insert(14);
    PlaceNestedTurnedScaledAndMoved();

    // An elliptic arc of radii 10 and 5 from (10, 0) to (0, 5): in the drawing
    // its centre is (10, 0), its major axis runs along y and its ends lie at
    // (10, 20) and (0, 0).
    KtDbEllipse arc(KtGePoint3d(0, 0, 0), 0.5, AcGeVector3d(10, 0, 0), AcGeVector3d::kZAxis, 0, kPi / 2, 0.0);
    host.nested = &arc;
    // (10, 15) lies on the placed major axis, at (7.5, 0) of the arc's own
    // frame: the major radius 10, scaled by 2.
    KtGePoint3d onMajor(10, 15, 0);
    double distance = 0;
    // If the pick were not taken back to the arc's frame, (10, 15) would lie nearer the minor axis
    // line and give 5 * 2 = 10.
    ASSERT_EQ(ops.GetDistance(&insert, &distance, onMajor), 1);
    EXPECT_NEAR(distance, 20.0, 1e-12);
    // (10, 19) lies next to the placed start, at (9.5, 0) of its own frame:
    // the start angle 0, turned a quarter.
    KtGePoint3d nearStart(10, 19, 0);
    KtGeAngle angle;
    ASSERT_EQ(ops.GetAngle(&insert, &angle, nearStart), 1);
    EXPECT_NEAR(double(angle), kPi / 2, 1e-12);
    // The point is passed by reference and converted for the nested entity, so the conversion has
    // to work on a copy.
    EXPECT_EQ(nearStart, KtGePoint3d(10, 19, 0)) << "the caller's point stays where it was";
}

TEST_F(KtDbEntitiesTest, ForwardingOperations)
{
    LookEntity e;
    KtGePoint3d about;
    EXPECT_EQ(ops.GetAbout(&e, &about), 1);
    EXPECT_EQ(about, KtGePoint3d(1, 2, 3));
    EXPECT_EQ(ops.GetAbout(nullptr, &about), 0);
    EXPECT_EQ(ops.GetDuplicateLayer(&e), KtDbEntities::kKeepLayer);
    // The log is attached only now, so the queries above leave no entries and the list below holds
    // just the four forwarded actions.
    e.log = &log;
    ops.Unhighlight(&e, 1);
    ops.Erase(&e);
    ops.Render(&e);
    ops.SetHighlight(&e, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"unhighlight 1", "erase", "render", "sethighlight 1"}));
    // Null is allowed here and must do nothing.
    ops.Unhighlight(nullptr, 1);
    ops.Render(nullptr);
    KtDbEntities free;
    EXPECT_EQ(free.GetDrawing(), nullptr);
}

// A drawing's new entity reaches the screen whether or not a selection
// layer is installed: the drawing's entity operations bring their own
// automatic selection, and the default host draws what it highlights.
TEST(KtDbEntitiesOwnSelection, ANewEntityIsDrawnThroughTheDefaultHost)
{
    PfTestUi ui;
    const bool before = KtIni::GetBool(kAutoSelect);
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "AutoSelect on" : "AutoSelect off");
        KtIni::SetBool(kAutoSelect, on);
        KtFakeDrawing dwg;
        // Neither a host nor an automatic selection is installed, unlike in the fixture, so this
        // runs on the defaults the operations create for themselves.
        KtDbEntities ops(&dwg);
        KtAutoSelect* autoSelect = ops.GetAutoSelectObject();
        ASSERT_NE(autoSelect, nullptr) << "the drawing's entity operations have no automatic selection";
        std::vector<std::string> log;
        auto* e = new LookEntity(1, &log);
        e->AddToDwg(&dwg, nullptr, KtDbEntity::kAddNoUndo);
        autoSelect->AddOne(e);
        // On, it is drawn highlighted and stays a member; off, drawn plainly.
        const std::vector<std::string> drawn = on ? std::vector<std::string>{"sethighlight 1", "render"}
                                                  : std::vector<std::string>{"render"};
        EXPECT_EQ(log, drawn);
        // On, the entity stays selected after it has been drawn; off, it is let go at once, as in
        // the fixture's test of the same setting.
        EXPECT_EQ(autoSelect->Members().size(), on ? 1u : 0u);
    }
    KtIni::SetBool(kAutoSelect, before);
    // Without a drawing there is nothing to select into.
    EXPECT_EQ(KtDbEntities().GetAutoSelectObject(), nullptr);
}

} // namespace
