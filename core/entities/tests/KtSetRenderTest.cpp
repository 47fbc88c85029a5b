// A set drawn into the views of its drawing: each view's context taken
// with the panes flag, erasing in the sheet's colour or drawing in the XOR
// rubber band by the flags, every member drawn in order, and a held SPACE
// stopping the redraw of the members and views still to come.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/entities/KtDbLine.h"
#include "core/entities/KtSet.h"
#include "core/entities/tests/KtAidsFakes.h"
#include "platform/PfUi.h"
#include "tests/support/entities/KtFakeDrawing.h"
#include "tests/support/render/KtRenderFakes.h"

namespace {

// A line that counts its drawings into a shared log.
class CountedLine : public KtDbLine {
public:
    CountedLine(std::vector<std::string>& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    KtStatus Render(KtDC*, unsigned flags) override
    {
        m_log.push_back(m_name + " " + std::to_string(flags));
        return KT_STATUS_OK;
    }

private:
    std::vector<std::string>& m_log;
    std::string m_name;
};

// SPACE is down from the poll numbered pressAt (0 the first) for two polls.
class SpaceApp : public KtFakeDCApp {
public:
    bool SpaceHeld() override
    {
        const int poll = polls++;
        return pressAt >= 0 && poll >= pressAt && poll < pressAt + 2;
    }
    int pressAt = -1;
    int polls = 0;
};

// The window bridge, counting the purges of queued keys.
class PurgingUi : public PfUi {
public:
    void PurgeKeyEvents() override { ++purges; }
    int purges = 0;
};

class KtSetRender : public testing::Test {
protected:
    void TearDown() override { PfSetUi(m_uiBefore); }
    void SetUp() override
    {
        m_uiBefore = PfSetUi(&ui);
        for (int i = 0; i < 2; ++i) {
            dcs[i].view = &views[i];
            views[i].dc = &dcs[i];
            views[i].drawing = &dwg;
            host.views.push_back(&views[i]);
        }
    }
    std::vector<std::string> Contexts(int i) const
    {
        std::vector<std::string> out;
        for (const std::string& line : dcs[i].log)
            if (line.rfind("GetDC", 0) == 0 || line == "ReleaseDC" || line.rfind("SetGlobalColor", 0) == 0 ||
                line == "ClearGlobalColor" || line == "StartRubberband" || line == "EndRubberband")
                out.push_back(line);
        return out;
    }

    KtFakeDrawing dwg;
    KtFakeAidsHost host;
    SpaceApp app;
    KtRecordingDC dcs[2];
    KtFakeView views[2];
    std::vector<std::string> drawn;
    PurgingUi ui;

private:
    PfUi* m_uiBefore = nullptr;
};

TEST_F(KtSetRender, EveryMemberIntoEveryViewByTheFlags)
{
    CountedLine a(drawn, "a"), b(drawn, "b");
    KtSet set(&dwg, 0, 0);
    set.Add(&a);
    set.Add(&b);
    app.sheet = 0x102030;
    const struct {
        const char* name;
        unsigned flags;
        std::vector<std::string> contexts;
    } rows[] = {
        {"drawn", 0, {"GetDC 0x100", "ReleaseDC"}},
        {"erased", 0x40, {"GetDC 0x140", "SetGlobalColor 0x102030", "ClearGlobalColor", "ReleaseDC"}},
        {"rubber band", 0x80, {"GetDC 0x180", "StartRubberband", "EndRubberband", "ReleaseDC"}},
    };
    for (const auto& r : rows) {
        drawn.clear();
        for (KtRecordingDC& dc : dcs)
            dc.log.clear();
        app.polls = 0;
        host.sheet = app.sheet;
        EXPECT_TRUE(set.Render(r.flags, nullptr, nullptr)) << r.name;
        const std::string f = std::to_string(r.flags | 0x100);
        EXPECT_EQ(drawn, (std::vector<std::string>{"a " + f, "b " + f, "a " + f, "b " + f})) << r.name;
        EXPECT_EQ(Contexts(0), r.contexts) << r.name;
        EXPECT_EQ(Contexts(1), r.contexts) << r.name;
        EXPECT_EQ(app.polls, r.flags & 0x80 ? 0 : 4) << r.name << ": SPACE is polled before each member";
        EXPECT_EQ(ui.purges, 0) << r.name << ": no key is dropped from a redraw that ran through";
    }
    KtSet empty(&dwg, 0, 0);
    dcs[0].log.clear();
    EXPECT_TRUE(empty.Render(0, nullptr, nullptr));
    EXPECT_TRUE(dcs[0].log.empty()) << "an empty set takes no context";
}

TEST_F(KtSetRender, SpaceStopsTheRedraw)
{
    CountedLine a(drawn, "a"), b(drawn, "b"), c(drawn, "c");
    KtSet set(&dwg, 0, 0);
    for (KtDbEntity* e : {static_cast<KtDbEntity*>(&a), static_cast<KtDbEntity*>(&b), static_cast<KtDbEntity*>(&c)})
        set.Add(e);
    app.pressAt = 1; // before b in the first view
    EXPECT_FALSE(set.Render(0, nullptr, nullptr));
    EXPECT_EQ(drawn, (std::vector<std::string>{"a 256"})) << "b and c, and the second view, are not drawn";
    EXPECT_EQ(Contexts(0), (std::vector<std::string>{"GetDC 0x100", "ReleaseDC"})) << "the context is given back";
    EXPECT_TRUE(Contexts(1).empty());
    EXPECT_GE(app.polls, 3) << "the release of SPACE was waited for";
    EXPECT_EQ(ui.purges, 1) << "the keys queued meanwhile are dropped, once";
}

} // namespace
