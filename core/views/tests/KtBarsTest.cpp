// The main frame's bars ask the application for its own bars and its user
// bars once the frame's bars are made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app/KtApp.h"
#include "core/util/KtAppCommands.h"
#include "core/views/KtBars.h"

namespace {

class BarsApp : public KtApp {
public:
    void InitAppBars() override { asked.push_back("application bars"); }
    void InitUserBars() override { asked.push_back("user bars"); }
    std::vector<std::string> asked;
};

TEST(KtBarsTest, TheFramesBarsEndWithTheApplicationsBarsThenItsUserBars)
{
    BarsApp app;
    KtAppCommands* before = KtSetAppCommands(&app);
    const bool made = KtCreateFrameBars(nullptr, false);
    KtSetAppCommands(before);
    EXPECT_TRUE(made);
    EXPECT_EQ(app.asked, (std::vector<std::string>{ "application bars", "user bars" }));
    EXPECT_EQ(KtBars::Count(), 21);
}

} // namespace
