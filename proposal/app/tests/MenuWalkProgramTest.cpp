// The built proposal program by real input on private folders: every enabled
// row of every menu, chosen in turn, shows a window, a message or a change of
// the main window; and a proposal asked for on the command line before the
// company is set up is not left without a word after Company Setup.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/PfProcess.h"
#include "tests/support/halvern/ProposalProgramTest.h"
#include "tests/support/xinput/PfXMenuWalk.h"

namespace {

using eDatabase = HvDbSchema::eDatabase;
const char* const kTitle = "Verdigo Proposal";

class ProposalMenuWalk : public ProposalProgramTest {
protected:
    void SetUp() override
    {
        if (!SetUpWithDatabases(true))
            return;
        PrepareProgramUser();
    }
    void StartWith(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> argv{ VERDIGO_PROPOSAL_PROGRAM };
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        pid = PfStartProgram(argv).pid;
        ASSERT_GT(pid, 0);
    }
    // The shown top-level windows of the program's title other than main.
    std::vector<PfXWindow> Boxes() const
    {
        std::vector<PfXWindow> boxes;
        for (PfXWindow w : input.FindWindows(kTitle))
            if (input.TopLevel(w) == w && w != main && input.IsMapped(w) && !input.IsPopup(w))
                boxes.push_back(w);
        return boxes;
    }
    // The words OCR reads in a window, letters and digits, lower case.
    std::string WordsOf(PfXWindow window)
    {
        const std::string png = (std::filesystem::path(Folder()) / "box.png").string();
        if (!input.Screenshot(window, png))
            return {};
        std::string text;
        if (FILE* pipe = ::popen(("convert '" + png + "' -resize 300% '" + png + ".big.png' && tesseract '" + png
                                     + ".big.png' stdout 2>/dev/null")
                                     .c_str(),
                "r")) {
            char buffer[512];
            size_t n = 0;
            while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
                text.append(buffer, n);
            ::pclose(pipe);
        }
        return PfXMenuWalk::Words(text);
    }
};

} // namespace

TEST_P(ProposalMenuWalk, EveryEnabledRowOfEveryMenuShowsWhatItDid)
{
    StartWith({});
    main = input.WaitForWindow(kTitle, 60000);
    ASSERT_NE(main, 0u) << "the main window did not appear";
    ASSERT_TRUE(input.Focus(main) && input.Sync(main, 60000)) << input.Error();

    const std::filesystem::path scratch = std::filesystem::path(Folder()) / "ocr";
    std::filesystem::create_directories(scratch);
    PfXMenuWalkOptions options;
    options.scratch = scratch.string();
    // File > Exit ends the program.
    options.skip = [](const std::string& words) { return words.rfind("exit", 0) == 0; };
    PfXMenuWalk walk(input, main, options);
    ASSERT_TRUE(walk.Run()) << walk.Error();
    EXPECT_EQ(walk.Silent(), "") << "rows that did nothing:\n" << walk.Silent();
    EXPECT_GT(walk.Rows().size(), 10u) << walk.Report();
}

TEST_P(ProposalMenuWalk, AnInstantProposalBeforeCompanySetupSaysItWasNotMade)
{
    Exec(eDatabase::Quote, "update Company set CompanyName = ''");
    StartWith({ "/instant:1:1" });
    // Company Setup comes first; its box is put away by Escape.
    ASSERT_TRUE(input.WaitFor([&] {
        main = 0;
        for (PfXWindow w : input.FindWindows(kTitle))
            if (input.TopLevel(w) == w && input.IsMapped(w)) {
                const PfXRect r = input.Geometry(w);
                if (main == 0 || long(r.width) * r.height > long(input.Geometry(main).width) * input.Geometry(main).height)
                    main = w;
            }
        return main != 0 && !Boxes().empty();
    }, 60000)) << "no Company Setup box came";
    const PfXWindow setup = Boxes().front();
    ASSERT_TRUE(input.Sync(setup, 60000)) << input.Error();
    EXPECT_NE(WordsOf(setup).find("companysetup"), std::string::npos) << WordsOf(setup);
    ASSERT_TRUE(input.Focus(setup) && input.Key("Escape")) << input.Error();

    // Then the proposal's fate is told.
    PfXWindow told = 0;
    ASSERT_TRUE(input.WaitFor([&] {
        for (PfXWindow w : Boxes())
            if (w != setup)
                told = w;
        return told != 0;
    }, 20000)) << "nothing was said about the proposal";
    ASSERT_TRUE(input.Sync(told, 60000)) << input.Error();
    const std::string words = WordsOf(told);
    EXPECT_NE(words.find("proposalwasnotmade"), std::string::npos) << words;
    EXPECT_NE(words.find("company"), std::string::npos) << words;
}

INSTANTIATE_TEST_SUITE_P(Engines, ProposalMenuWalk, testing::Values(TestEngine::Sqlite), TestEngineName);
