#pragma once
// What the lock and snap-mode tests share: a host with one drawing, an
// active command and the bar buttons it was told to check, installed over
// the command tests' fixture.
#include <map>
#include <string>
#include <vector>

#include "core/commands/tests/KtCmdTestSupport.h"
#include "core/document/KtDwg.h"

class KtModeHost : public KtCmdTestHost {
public:
    KtDwg* DrawingOf(KtView*) override { return dwg; }
    KtCmd* ActiveCommand() override { return activeCommand; }
    void CheckCommand(int id, bool checked) override { buttons[id] = checked; }
    void ShowCommandCursor(const PfCursor* cursor) override { shown.push_back(cursor); }
    void EnableFullScreenCursor(bool on) override { fullScreen.push_back(on); }

    // The ids of the buttons now checked.
    std::vector<int> Checked() const
    {
        std::vector<int> ids;
        for (const auto& [id, on] : buttons)
            if (on)
                ids.push_back(id);
        return ids;
    }

    KtDwg* dwg = nullptr;
    std::map<int, bool> buttons;
    std::vector<const PfCursor*> shown;
    std::vector<bool> fullScreen;
};

class KtCmdModeTest : public KtCmdTest {
protected:
    void SetUp() override
    {
        KtCmdTest::SetUp();
        modeHost.activeView = view.get();
        modeHost.dwg = &dwg;
        m_before = KtSetCmdHost(&modeHost);
    }
    void TearDown() override
    {
        KtSetCmdHost(m_before);
        KtCmdTest::TearDown();
    }
    KtVar& Vars() { return dwg.Variables(); }
    // Whether the user was told text, in a box or on the message line.
    bool Told(const std::string& text)
    {
        for (const PfMessageRequest& box : Ui().boxes)
            if (box.text.find(text) != std::string::npos)
                return true;
        for (const std::string& line : Ui().status)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    KtDwg dwg;
    KtModeHost modeHost;

private:
    KtCmdHost* m_before = nullptr;
};
