// The life cycle of tab pages: lazy initialisation, activation order,
// validation before a tab change and on OK, commands to initialised pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/shared/CHvTabPages.h"

namespace {

// A page that writes what it hears into a shared log.
class LogPage : public CHvTabPageCalls {
public:
    // The log is held by reference and shared between pages, so its order shows how their calls
    // interleave. It must outlive the pages.
    LogPage(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}
    void onInit(PfPoint) override { m_log.push_back(m_name + " init"); }
    void onExit() override { m_log.push_back(m_name + " exit"); }
    void onActivate(bool shown) override { m_log.push_back(m_name + (shown ? " on" : " off")); }
    bool onValidate(PfWindow** focus, std::string* message) override
    {
        m_log.push_back(m_name + " validate");
        // A non-null refuse text makes the page refuse. The focus pointer is merely an address
        // that the test can recognise; it points to no window and must not be used as one.
        if (refuse) {
            *focus = reinterpret_cast<PfWindow*>(this);
            *message = refuse;
        }
        return !refuse;
    }
    void onCommand(int id, int code) override { m_log.push_back(m_name + " command " + std::to_string(id) + "," + std::to_string(code)); }
    const char* refuse = nullptr;

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

using Log = std::vector<std::string>;

// Two pages added as the tab control adds them: each addition selects the first.
struct TwoPages : testing::Test {
    void SetUp() override
    {
        pages.add(&a);
        pages.show(0, {});
        pages.add(&b);
        pages.show(0, {});
    }
    // The order of these members matters: the log is built before the pages that refer to it, and
    // the tab object, which is given the pages' addresses, is destroyed first.
    Log log;
    LogPage a{"a", log}, b{"b", log};
    CHvTabPages pages;
};

TEST_F(TwoPages, FirstPageInitialisedOnceActivatedTwice)
{
    // Page a was shown twice, so it is activated twice but initialised only the first time. Page b
    // was added and never shown, so it heard nothing.
    EXPECT_EQ(log, (Log{"a init", "a on", "a on"}));
    EXPECT_TRUE(pages.Created(0));
    EXPECT_FALSE(pages.Created(1));
}

TEST_F(TwoPages, ChangingWithoutValidationNeverAsks)
{
    a.refuse = "never asked";
    CHvTabPages::Refusal refusal;
    log.clear();
    // With false as the second argument the page is not asked at all, even though it would refuse.
    EXPECT_TRUE(pages.changing(0, false, refusal));
    EXPECT_TRUE(log.empty());
    pages.changed(1, {});
    // The old page is switched off first, and the new one is initialised just before its first
    // activation.
    EXPECT_EQ(log, (Log{"a off", "b init", "b on"}));
    EXPECT_EQ(pages.LastChosen(), 1);
}

TEST_F(TwoPages, RefusedChangeKeepsThePageAndNamesTheReason)
{
    a.refuse = "Enter a name";
    CHvTabPages::Refusal refusal;
    log.clear();
    EXPECT_FALSE(pages.changing(0, true, refusal));
    EXPECT_EQ(refusal.page, 0);
    EXPECT_EQ(refusal.message, "Enter a name");
    EXPECT_EQ(refusal.focus, reinterpret_cast<PfWindow*>(&a));
    // No "a off" follows: changing only asks, and the move itself is left to changed, which must
    // be called only after a true answer.
    EXPECT_EQ(log, (Log{"a validate"}));
    a.refuse = nullptr;
    EXPECT_TRUE(pages.changing(0, true, refusal));
}

TEST_F(TwoPages, OkValidatesInitialisedPagesInTabOrder)
{
    CHvTabPages::Refusal refusal;
    log.clear();
    EXPECT_TRUE(pages.validateForOk(refusal)); // b was never shown: not asked
    EXPECT_EQ(log, (Log{"a validate"}));
    pages.changed(1, {});
    log.clear();
    b.refuse = "Too long";
    EXPECT_FALSE(pages.validateForOk(refusal));
    // Page b is asked now because changed has initialised it in the meantime.
    EXPECT_EQ(log, (Log{"a validate", "b validate"}));
    EXPECT_EQ(refusal.page, 1);
    a.refuse = "First";
    log.clear();
    EXPECT_FALSE(pages.validateForOk(refusal));
    EXPECT_EQ(log, (Log{"a validate"})); // stops at the first refusal
    EXPECT_EQ(refusal.page, 0);
    log.clear();
    // The first argument is the page shown at present, the refusal names the one to go to. Page a
    // was initialised before, so it is only activated.
    pages.showRefusal(1, refusal, {});
    EXPECT_EQ(log, (Log{"b off", "a on"}));
    EXPECT_EQ(pages.LastChosen(), 0);
}

TEST_F(TwoPages, CommandsReachInitialisedPagesAndExitOnce)
{
    log.clear();
    pages.command(1001, 3);
    // Page b has not been initialised and gets no command.
    EXPECT_EQ(log, (Log{"a command 1001,3"}));
    pages.changed(1, {});
    log.clear();
    pages.exit();
    // The second exit reaches no page, so closing twice does no harm to them.
    pages.exit();
    EXPECT_EQ(log, (Log{"a exit", "b exit"}));
}

TEST(CHvTabPages, IndexesOutsideThePagesDoNothing)
{
    CHvTabPages pages;
    EXPECT_FALSE(pages.show(0, {}));
    EXPECT_EQ(pages.Page(-1), nullptr);
    EXPECT_FALSE(pages.Created(3));
    CHvTabPages::Refusal refusal;
    // Without a page at that index there is nobody to refuse, so the change is allowed.
    EXPECT_TRUE(pages.changing(2, true, refusal));
}

TEST(HvFirstFreeControlId, FromAHundredUpward)
{
    EXPECT_EQ(HvFirstFreeControlId({}), 100);
    EXPECT_EQ(HvFirstFreeControlId({100, 101}), 102);
    // The used ids need not be sorted, and those below 100 play no part.
    EXPECT_EQ(HvFirstFreeControlId({101, 99, 1}), 100);
    // A gap is filled before a higher number is taken.
    EXPECT_EQ(HvFirstFreeControlId({100, 102}), 101);
}

} // namespace
