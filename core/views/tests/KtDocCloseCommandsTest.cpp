// Closing a drawing ends the commands running on it: nothing left on the
// command stack holds the closed drawing, so the next base command (or any
// later end of a command) never reaches into a drawing that is gone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdStack.h"
#include "core/document/tests/KtDwgFileFixture.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/settings/KtIni.h"
#include "core/views/KtDoc.h"
#include "core/views/KtViewsSources.h"
#include "core/views/KtViewsState.h"

namespace {

using Log = std::vector<std::string>;

// A command working on a drawing, as a line or a cloud does: its end and
// its going read the drawing it holds.
class DrawingCommand : public KtCmd {
public:
    DrawingCommand(const std::string& name, KtDwg* dwg, Log& log) : m_name(name), m_log(log) { SetDwg(dwg); }
    ~DrawingCommand() override { m_log.push_back(m_name + " gone on " + Count()); }
    void End(unsigned wParam, long lParam) override
    {
        m_log.push_back(m_name + " ended on " + Count());
        if (!m_keep)
            KtCmd::End(wParam, lParam);
    }
    int Pop(unsigned, long) override
    {
        m_log.push_back(m_name + " resumed on " + Count());
        return 1;
    }
    // An end that keeps the command (as a command whose own end does not
    // take it off the stack).
    bool m_keep = false;

private:
    std::string Count() const
    {
        return m_dwg ? std::to_string(m_dwg->GetListMain()->GetCount()) + " entities" : "no drawing";
    }
    std::string m_name;
    Log& m_log;
};

class KtDocCloseCommandsTest : public KtDwgFileFixture {
protected:
    void SetUp() override
    {
        KtDwgFileFixture::SetUp();
        KtIni::ResetToDefaults();
        m_stack = std::make_unique<KtCmdStack>();
        KtViews().stack = m_stack.get();
    }
    void TearDown() override
    {
        KtViews().stack = nullptr;
        m_stack.reset();
        KtIni::ResetToDefaults();
        KtDwgFileFixture::TearDown();
    }
    // A new drawing of n lines.
    std::unique_ptr<KtDoc> NewDoc(int n)
    {
        auto doc = std::make_unique<KtDoc>(nullptr);
        EXPECT_TRUE(doc->OnNewDocument());
        for (int i = 0; i < n; ++i)
            doc->GetDwg()->GetListMain()->Add(new KtDbLine(KtGePoint3d(i, 0, 0), KtGePoint3d(i, 5, 0)));
        return doc;
    }
    DrawingCommand* Base(KtDwg* dwg)
    {
        auto* base = new DrawingCommand("base", dwg, log);
        EXPECT_TRUE(m_stack->Create(kBaseId, 0, base, 2, 0, 0));
        base->SetCommandFlags(kCmdFlagResident);
        return base;
    }
    DrawingCommand* Run(const std::string& name, KtDwg* dwg)
    {
        auto* cmd = new DrawingCommand(name, dwg, log);
        EXPECT_TRUE(m_stack->Create(kLineId, kLineId, cmd, 0, 0, 0));
        return cmd;
    }
    // Closed as its last window closes it, and destroyed with its drawing.
    static void Close(std::unique_ptr<KtDoc>& doc)
    {
        doc->OnCloseDocument();
        doc.reset();
    }
    // What the base command does when it is sent: the commands above the
    // base end, one at a time.
    static void SendBaseCommand()
    {
        KtViewsRoadStack road;
        while (road.HasActive() && !road.ActiveIsBottom())
            road.EndActive(0, 0);
    }

    static constexpr int kBaseId = 101;
    static constexpr int kLineId = 216;
    std::unique_ptr<KtCmdStack> m_stack;
    Log log;
};

TEST_F(KtDocCloseCommandsTest, ClosingTheLastDrawingEndsTheCommandRunningOnIt)
{
    auto doc = NewDoc(2);
    DrawingCommand* base = Base(doc->GetDwg());
    Run("line", doc->GetDwg());
    log.clear();

    Close(doc);
    // Ended as Escape ends it, while its drawing still stood; the base
    // resumes and keeps nothing of the closed drawing.
    EXPECT_EQ(log, (Log{"line ended on 2 entities", "line gone on 2 entities", "base resumed on no drawing"}));
    EXPECT_EQ(m_stack->GetCount(), 1u);
    EXPECT_EQ(m_stack->GetActiveCommand(), base);
    EXPECT_EQ(base->GetDwg(), nullptr);

    // A new drawing and the base command: nothing is left to end.
    log.clear();
    auto next = NewDoc(1);
    SendBaseCommand();
    EXPECT_TRUE(log.empty()) << ::testing::PrintToString(log);
    EXPECT_EQ(m_stack->GetCount(), 1u);
    Run("line", next->GetDwg());
    SendBaseCommand();
    EXPECT_EQ(log, (Log{"line ended on 1 entities", "line gone on 1 entities", "base resumed on no drawing"}));
    Close(next);
}

TEST_F(KtDocCloseCommandsTest, CommandsStackedOnTheClosedDrawingEndTopFirst)
{
    auto doc = NewDoc(3);
    Base(nullptr);
    Run("line", doc->GetDwg());
    // A nested command without a drawing of its own (a zoom inside the
    // line) ends with the line it interrupts.
    Run("zoom", nullptr);
    log.clear();

    Close(doc);
    EXPECT_EQ(log, (Log{"zoom ended on no drawing", "zoom gone on no drawing", "line resumed on 3 entities",
                        "line ended on 3 entities", "line gone on 3 entities",
                        "base resumed on no drawing"}));
    EXPECT_EQ(m_stack->GetCount(), 1u);
    SendBaseCommand();
    EXPECT_EQ(m_stack->GetCount(), 1u);
}

TEST_F(KtDocCloseCommandsTest, CommandsOfAnotherDrawingKeepRunning)
{
    auto garden = NewDoc(1);
    auto terrace = NewDoc(4);
    DrawingCommand* base = Base(terrace->GetDwg());
    DrawingCommand* line = Run("line", terrace->GetDwg());
    log.clear();

    Close(garden);
    EXPECT_TRUE(log.empty()) << ::testing::PrintToString(log);
    EXPECT_EQ(m_stack->GetCount(), 2u);
    EXPECT_EQ(m_stack->GetActiveCommand(), line);
    EXPECT_EQ(base->GetDwg(), terrace->GetDwg());

    // The terrace's turn: its line ends, and the base resumes without it.
    Close(terrace);
    EXPECT_EQ(log, (Log{"line ended on 4 entities", "line gone on 4 entities", "base resumed on no drawing"}));
    EXPECT_EQ(m_stack->GetCount(), 1u);
    EXPECT_EQ(base->GetDwg(), nullptr);
}

TEST_F(KtDocCloseCommandsTest, ACommandThatEndDoesNotTakeOrThatWaitsGoesWithoutFollowingTheDrawing)
{
    auto doc = NewDoc(2);
    Base(nullptr);
    DrawingCommand* stubborn = Run("stubborn", doc->GetDwg());
    stubborn->m_keep = true;
    // Waiting inside its own handler: ended for good, its wait answers
    // cancelled, and it is no longer given its drawing.
    DrawingCommand* waiter = Run("waiter", doc->GetDwg());
    waiter->SetWaiting(1);
    log.clear();

    Close(doc);
    EXPECT_EQ(log, (Log{"waiter gone on no drawing", "stubborn resumed on 2 entities", "stubborn ended on 2 entities",
                        "stubborn gone on 2 entities", "base resumed on no drawing"}));
    EXPECT_EQ(m_stack->GetCount(), 1u);
    SendBaseCommand();
    EXPECT_EQ(m_stack->GetCount(), 1u);
}

TEST_F(KtDocCloseCommandsTest, ABaseAloneOnTheClosedDrawingResumesWithoutIt)
{
    auto doc = NewDoc(2);
    DrawingCommand* base = Base(doc->GetDwg());
    log.clear();
    Close(doc);
    EXPECT_EQ(log, (Log{"base resumed on no drawing"}));
    EXPECT_EQ(base->GetDwg(), nullptr);
    EXPECT_EQ(m_stack->GetCount(), 1u);
}

} // namespace
