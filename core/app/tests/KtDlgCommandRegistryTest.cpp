// The dialog commands run by the folders above the application object: the
// road of a dialog id runs what is registered for it, 215 what its row's
// first id (353, the layers, pens and colours sheet) runs, and any other id
// still reaches the frames' host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app/KtDlgCommandRegistry.h"
#include "core/app/tests/KtAppRoadFakes.h"

namespace {

std::vector<std::string>* g_ran = nullptr;

int Sheet(int id, KtDialog& request, uint32_t param)
{
    if (g_ran)
        g_ran->push_back("sheet " + std::to_string(id) + " " + std::to_string(request.userData) + " " +
            std::to_string(param));
    return 1;
}

class KtDlgCommandRoad : public KtAppRoadTest {
protected:
    void SetUp() override
    {
        KtAppRoadTest::SetUp();
        g_ran = &log;
        for (int id : {215, 353, 355, 1900})
            road.flags[id] = CMF_DIALOG | CMF_PARENTHETIC;
    }
    void TearDown() override
    {
        KtRegisterDialogCommand(353, nullptr);
        KtRegisterDialogCommand(1900, nullptr);
        g_ran = nullptr;
        KtAppRoadTest::TearDown();
    }
};

TEST_F(KtDlgCommandRoad, Command215RunsTheSheetOf353WithItsOwnId)
{
    EXPECT_EQ(KtFindDialogCommand(215), nullptr);
    KtRegisterDialogCommand(353, &Sheet);
    EXPECT_EQ(road.CommandSend(215, 0, 0, 4), 1);
    EXPECT_EQ(road.CommandSend(353, 0, 0, 5), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"sheet 215 4 4", "sheet 353 5 5"}));
}

TEST_F(KtDlgCommandRoad, AnIdWithoutItsOwnRunnerStillReachesTheHost)
{
    KtRegisterDialogCommand(353, &Sheet);
    EXPECT_EQ(road.CommandSend(355, 0, 0, 6), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"dialog 355 6 6"}));
    log.clear();
    KtRegisterDialogCommand(1900, &Sheet);
    road.CommandSend(1900, 0, 0, 7);
    EXPECT_EQ(log, (std::vector<std::string>{"sheet 1900 7 7"}));
}

} // namespace
