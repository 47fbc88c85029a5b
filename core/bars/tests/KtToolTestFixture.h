#pragma once
// The fixture of the tool box tests: the utility layer's test application with
// the tool box application above it, and window doubles for the bars.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/bars/KtBar_Tool.h"
#include "core/bars/tests/KtToolTestApp.h"
#include "tests/support/kt2/KtTestApp.h"

inline std::vector<std::unique_ptr<KtTestToolWindow>>& KtTestToolWindows()
{
    static std::vector<std::unique_ptr<KtTestToolWindow>> windows;
    return windows;
}

inline KtBarWindow* KtMakeTestToolWindow(KtBar&, wxWindow*, uint32_t, int)
{
    KtTestToolWindows().push_back(std::make_unique<KtTestToolWindow>());
    return KtTestToolWindows().back().get();
}

class KtToolTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        app = std::make_unique<KtToolTestApp>();
        m_oldMaker = KtSetBarWindowMaker(KtMakeTestToolWindow);
    }
    void TearDown() override
    {
        KtSetBarWindowMaker(m_oldMaker);
        app.reset();
        KtTestToolWindows().clear();
        KtUtilTest::TearDown();
    }
    // The path of name in the test's own folder.
    std::string Path(const std::string& name) const { return m_folder + "/" + name; }

    std::unique_ptr<KtToolTestApp> app;

private:
    KtBarWindowMaker m_oldMaker = nullptr;
};

// The command ids of each set of bar.
inline std::vector<std::vector<int>> KtToolIds(KtBar_Tool& bar)
{
    std::vector<std::vector<int>> out;
    for (const KtToolSet& set : bar.GetToolBarPtr()->sets) {
        out.emplace_back();
        for (const KtTool& tool : set.tools)
            out.back().push_back(tool.id);
    }
    return out;
}
