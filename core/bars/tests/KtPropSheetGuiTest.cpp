// The entity properties sheet on the X server, in its harness, through the
// real pointer and keyboard: with a line and a closed polygon selected, F2
// (Edit > Properties) shows the sheet with its Pattern Settings; a new pen
// colour and the Hatch mode with a hatch row, then OK: both entities take
// the colour, only the polygon the hatch; one undo gives both back.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "core/bars/tests/KtBarHarnessProgram.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

// The sheet's OK button.
constexpr int kOk = 5100;

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

// One entity as the harness logs it.
struct State {
    int colour = -99, method = -99, index = -99;
};

class KtPropSheetGuiTest : public KtBarHarnessProgramTest {
protected:
    KtPropSheetGuiTest() : KtBarHarnessProgramTest("KtPropSheetGuiTest", KT_PROP_SHEET_HARNESS, "Properties sheet harness") {}

    // Waits for a log line starting with head after what was seen; the rest
    // of that line.
    bool WaitLine(const std::string& head, std::string* rest = nullptr, int timeoutMs = 15000)
    {
        // A line that begins with head, after the lines seen; m_seen then
        // stands at the end of that line.
        size_t at = std::string::npos;
        std::string log;
        const bool found = x.WaitFor(
            [&] {
                log = LogText();
                for (size_t from = m_seen; (at = log.find(head, from)) != std::string::npos; from = at + 1)
                    if ((at == 0 || log[at - 1] == '\n') && log.find('\n', at) != std::string::npos)
                        return true;
                return false;
            },
            timeoutMs);
        if (!found)
            return false;
        const size_t lineEnd = head.back() == '\n' ? at + head.size() - 1 : log.find('\n', at);
        if (rest)
            *rest = log.substr(at + head.size(), lineEnd - at - head.size());
        m_seen = lineEnd;
        return true;
    }
    // The entities line: the line's state, then the polygon's.
    static std::pair<State, State> Parse(const std::string& rest)
    {
        std::istringstream in(rest);
        std::pair<State, State> s;
        std::string word, bar;
        in >> word >> s.first.colour >> word >> s.first.method >> word >> s.first.index >> bar >> word
            >> s.second.colour >> word >> s.second.method >> word >> s.second.index;
        return s;
    }
    // Tab until the window with id has the keyboard, each press waited
    // for until the focus moved.
    bool TabTo(int id)
    {
        const std::string line = "focus " + std::to_string(id) + "\n";
        for (int press = 0; press < 24; ++press) {
            if (WaitLine(line, nullptr, 0))
                return true;
            const size_t before = LogText().size();
            if (!x.Key("Tab"))
                return false;
            x.WaitFor([&] { return LogText().find("\nfocus ", before - 1) != std::string::npos; }, 3000);
        }
        return false;
    }

    // One notch of the wheel towards the user over the list id: its next
    // row, the choice waited for in the log.
    bool WheelDown(PfXWindow sheet, int id, const std::string& expect, int clicks = -1)
    {
        const Rect r = controls[id];
        return x.Wheel(sheet, r.x + r.w / 2, r.y + r.h / 2, clicks) && WaitLine(expect);
    }

    size_t m_seen = 0;
    std::map<int, Rect> controls;
    Rect ok;
};

TEST_F(KtPropSheetGuiTest, ANewColourAndTheHatchModeGoToBothPensAndOnlyThePolygonsFillAndOneUndoRestoresThem)
{
    StartProgram();
    if (HasFatalFailure())
        return;
    std::string first;
    ASSERT_TRUE(WaitLine("entities ", &first)) << LogText();
    const auto before = Parse(first);
    const PfXRect g = x.Geometry(m_window);
    ASSERT_TRUE(x.Click(m_window, g.width / 2, g.height / 2, 1)) << x.Error();
    ASSERT_TRUE(x.WaitFor(
        [&] {
            x.Key("F2");
            return x.WaitFor([&] { return LogText().find("listed\n") != std::string::npos; }, 5000);
        },
        30000))
        << LogText();
    const std::string log = LogText();
    EXPECT_NE(log.find("group Pattern Settings\n"), std::string::npos) << log;
    const size_t titleAt = log.find("title ");
    ASSERT_NE(titleAt, std::string::npos) << log;
    const std::string title = log.substr(titleAt + 6, log.find('\n', titleAt) - titleAt - 6);
    const PfXWindow sheet = x.WaitForWindow(title, 15000);
    ASSERT_NE(sheet, 0u) << x.Error() << " " << title;
    ASSERT_TRUE(x.WaitUncovered(sheet, 15000)) << x.Error();
    // Without a window manager nobody gives the new window the keyboard.
    ASSERT_TRUE(x.Focus(sheet)) << x.Error();
    std::istringstream in(log.substr(titleAt));
    std::string word;
    while (in >> word) {
        if (word == "control") {
            int id = 0;
            Rect r;
            in >> id >> r.x >> r.y >> r.w >> r.h;
            controls[id] = r;
        } else if (word == "ok") {
            in >> ok.x >> ok.y >> ok.w >> ok.h;
        } else if (word == "listed") {
            break;
        }
    }
    ASSERT_TRUE(controls.count(3443) && controls.count(3485) && controls.count(3487)) << log;
    m_seen = log.find("listed\n");

    // The sheet opens with the keyboard in its first list; Tab walks on.
    ASSERT_TRUE(WaitLine("focus 3442\n")) << LogText();
    EXPECT_TRUE(x.KeepScreenshot(sheet, "properties-sheet-line-and-polygon.png")) << x.Error();
    // The lists step by the wheel: the next colour, Hatch two rows below
    // None. The hatch list shows no row (the polygon has none), where the
    // wheel finds nothing to step from: the Hatch mode gives the polygon
    // the hatch table's first row.
    ASSERT_TRUE(WheelDown(sheet, 3443, "choice 3443 ")) << LogText();
    ASSERT_TRUE(WheelDown(sheet, 3485, "choice 3485 1\n")) << LogText();
    ASSERT_TRUE(WheelDown(sheet, 3485, "choice 3485 2\n")) << LogText();
    EXPECT_TRUE(x.KeepScreenshot(sheet, "properties-sheet-colour-and-hatch.png")) << x.Error();
    // On to OK, and press it.
    ASSERT_TRUE(TabTo(kOk)) << LogText();
    ASSERT_TRUE(x.Key("space")) << x.Error();
    ASSERT_TRUE(WaitLine("sheet closed\n")) << LogText();
    std::string after;
    ASSERT_TRUE(WaitLine("entities ", &after)) << LogText();
    const auto applied = Parse(after);
    EXPECT_NE(applied.first.colour, before.first.colour) << after;
    EXPECT_EQ(applied.second.colour, applied.first.colour) << after;
    EXPECT_EQ(applied.first.method, before.first.method) << after;
    EXPECT_EQ(applied.first.index, before.first.index) << after;
    EXPECT_EQ(applied.second.method, 2) << after;

    // One undo, from the frame.
    ASSERT_TRUE(x.Focus(m_window)) << x.Error();
    ASSERT_TRUE(x.Click(m_window, g.width / 2, g.height / 2, 1)) << x.Error();
    ASSERT_TRUE(x.Key("Ctrl+z")) << x.Error();
    std::string undone;
    ASSERT_TRUE(WaitLine("entities ", &undone)) << LogText();
    EXPECT_EQ(undone, first);
    x.Key("Ctrl+q");
}

} // namespace
