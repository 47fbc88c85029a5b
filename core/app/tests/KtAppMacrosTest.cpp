// What the application lets macros run, and the macro host it makes.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "core/app/KtApp.h"
#include "core/app/KtAppMacroHost.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

class KtAppMacrosTest : public KtUtilTest {};

// The drawing commands of "DrawEntity", written out one by one.
const std::set<int> kDrawEntityCommands = { 188, 189, 201, 212, 213, 214, 216, 217, 221, 222, 223, 224, 227, 228,
    229, 230, 233, 234, 235, 236, 237, 238, 239, 241, 242, 243, 244, 245, 246, 247, 249, 250, 251, 256, 257, 258,
    259, 260, 261, 262, 263, 264, 268, 269, 597, 598 };

TEST_F(KtAppMacrosTest, DrawEntityRunsOnlyItsDrawingCommands)
{
    KtApp app;
    for (int command = -1; command <= 700; ++command)
        EXPECT_EQ(app.IsCommandValidInMacro(command, 108), kDrawEntityCommands.count(command) == 1) << command;
    // "Execute" and every other procedure may run any command.
    for (int procedure : { 17, 0, 107, 109 })
        for (int command : { 1, 187, 215, 599, 40000 })
            EXPECT_TRUE(app.IsCommandValidInMacro(command, procedure)) << procedure << " " << command;
}

class CountedHost : public KtAppMacroHost {
public:
    int SetPending(uint32_t, const char*, const char*) override { return 1; }
    void RunPending() override {}
    int AutoMacro(uint32_t, int) override { return 1; }
    void Abort(uint32_t) override {}
    bool IsMacroRunning() override { return true; }
    std::string MacroLine() override { return "line"; }
    int DocumentMacro(const std::string&, const std::string&) override { return 0; }
};

TEST_F(KtAppMacrosTest, InitMacrosMakesAndInstallsTheProgramsHost)
{
    {
        KtApp app;
        app.InitMacros(); // no factory: a program without macros
        EXPECT_EQ(KtGetAppMacroHost(), nullptr);
        EXPECT_EQ(app.MacroHost().SetPending(17, "x", nullptr), 0);
    }
    const KtAppMacroHostFactory before
        = KtSetAppMacroHostFactory([]() -> std::unique_ptr<KtAppMacroHost> { return std::make_unique<CountedHost>(); });
    {
        KtApp app;
        app.InitMacros();
        ASSERT_NE(dynamic_cast<CountedHost*>(KtGetAppMacroHost()), nullptr);
        EXPECT_EQ(&app.MacroHost(), KtGetAppMacroHost());
        EXPECT_TRUE(app.MacroHost().IsMacroRunning());
    }
    // The host goes with its application.
    EXPECT_EQ(KtGetAppMacroHost(), nullptr);
    KtSetAppMacroHostFactory(before);
}

} // namespace
