// What the editing windows' folder puts in place without opening a window:
// the inquiry list's window and layouts, and the tool tips of the inquiry
// result dialogs' buttons.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/dialogs/CAD_Dlg.h"
#include "core/draw/KtCmd_Inquire.h"
#include "core/edit/KtInquireProperties.h"
#include "core/editwx/KtDlgInquireProperties.h"
#include "core/editwx/KtEditWxInstall.h"
#include "core/editwx/KtInquireResultDlg.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"

namespace {

TEST(KtEditWxInstall, PutsTheInquiryWindowAndBothLayoutsInPlace)
{
    KtEditWxInstall();
    EXPECT_TRUE(KtEditWxInstalled());
    EXPECT_EQ(KtGetInquireWindow(), &KtInquirePropertiesWindow);
    EXPECT_NE(KtDlgFindLayout(nullptr, kDlgInquireEntity), nullptr);
    EXPECT_NE(KtDlgFindLayout(nullptr, kDlgInquireSummary), nullptr);
    KtSetInquireWindow(nullptr);
}

// A host that knows one command's description.
class DescribingHost : public KtDlgHost {
public:
    bool GetCommandString(int id, int kind, char* buffer, unsigned size) override
    {
        if (id != kInqCopy || kind != 3)
            return false;
        std::snprintf(buffer, size, "%s", description.c_str());
        return true;
    }
    std::string description;
};

TEST(KtInquireToolTips, AreTheCommandsDescriptionWhileTipsAreShown)
{
    KtIni::ResetToDefaults();
    DescribingHost host;
    host.description = "Copies the values";
    KtDlgHost* before = KtSetDlgHost(&host);
    KtIni::SetBoolean(kDisplayToolTips, 1);
    EXPECT_EQ(CAD_DlgToolTipText(kInqCopy), "Copies the values");
    EXPECT_EQ(CAD_DlgToolTipText(kInqSave), "") << "a command without a description";
    // The request's own buffer holds 80 characters.
    host.description = std::string(120, 'x');
    EXPECT_EQ(CAD_DlgToolTipText(kInqCopy), std::string(80, 'x'));
    KtIni::SetBoolean(kDisplayToolTips, 0);
    EXPECT_EQ(CAD_DlgToolTipText(kInqCopy), "");
    KtSetDlgHost(before);
    KtIni::ResetToDefaults();
}

} // namespace
