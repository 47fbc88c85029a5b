// Dialog number fields: a control's text read as a number of its unit class, and zero or negative values refused with a message and the focus on the control.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/util/CAD_Dlg.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/CAD_Msg.h"
#include "core/util/tests/KtUnitsFixture.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// One dialog with controls by id; records where the focus went.
class DialogItems : public PfTestUi {
public:
    // Gives null for another dialog or for an id without an entry in texts, so a test creates a
    // control simply by giving it a text.
    PfWindow* GetDlgItem(PfWindow* dialog, int id) override
    {
        return dialog == Dialog() && texts.count(id) ? Item(id) : nullptr;
    }
    // Searches backwards from handle to id by rebuilding each handle. An unknown window reads as
    // empty, just like a control whose text is empty.
    std::string GetWindowText(PfWindow* window) override
    {
        for (const auto& [id, text] : texts)
            if (Item(id) == window)
                return text;
        return {};
    }
    void SetFocus(PfWindow* window) override { focused.push_back(window); }

    static PfWindow* Dialog() { return reinterpret_cast<PfWindow*>(0x100); }
    // Handles are made-up addresses that are compared but must never be dereferenced. Id 5 gives
    // 0x200 + 40 = 0x228; ids from 0 up stay distinct from each other and from the dialog's 0x100.
    static PfWindow* Item(int id) { return reinterpret_cast<PfWindow*>(0x200 + std::intptr_t(id) * 8); }

    std::map<int, std::string> texts;
    std::vector<PfWindow*> focused;
};

class CAD_DlgTest : public KtUnitsTest {
protected:
    // Fetches the wording from the string resources, so the tests follow a changed message without
    // being edited.
    std::string Text(unsigned id)
    {
        char buffer[256];
        CAD_MsgLoadString(nullptr, id, buffer, sizeof buffer);
        return buffer;
    }
};

TEST_F(CAD_DlgTest, ControlTextsParseByTheirType)
{
    // The calls below do not take this object as an argument yet read its controls, so it has to
    // exist before them and outlive them.
    DialogItems ui;
    ui.texts = {{1, "12.5"}, {2, "2'"}, {3, "twelve"}, {4, ""}};
    double v = -1;
    EXPECT_TRUE(CAD_DlgParNumber(DialogItems::Dialog(), 1, kTypeNumber, &v));
    EXPECT_EQ(v, 12.5);
    EXPECT_TRUE(CAD_DlgParNumber(DialogItems::Dialog(), 2, kTypeLength, &v));
    EXPECT_EQ(v, 24.0) << "two feet in inches";
    EXPECT_TRUE(CAD_DlgParNumber(DialogItems::Dialog(), 4, kTypeNumber, &v));
    EXPECT_EQ(v, 0.0) << "an empty text reads as 0";
    EXPECT_TRUE(ui.focused.empty());

    // Reset to a value that no control here holds, so that a write by the failing call would be
    // seen.
    v = -1;
    EXPECT_FALSE(CAD_DlgParNumber(DialogItems::Dialog(), 3, kTypeNumber, &v));
    EXPECT_EQ(v, -1) << "a failed parse leaves the value";
    EXPECT_EQ(ui.focused, (std::vector<PfWindow*>{DialogItems::Item(3)}));
    EXPECT_FALSE(CAD_DlgParNumber(DialogItems::Dialog(), 9, kTypeNumber, &v)) << "no such control";
    EXPECT_FALSE(CAD_DlgParNumber(nullptr, 1, kTypeNumber, &v)) << "no dialog";
    EXPECT_FALSE(CAD_DlgParNumber(DialogItems::Dialog(), 1, kTypeNumber, nullptr));
}

TEST_F(CAD_DlgTest, ZeroAndNegativeValuesAreRefusedWithTheirMessages)
{
    struct Row {
        const char* name;
        bool zeroTest; // else the negative test
        double value;
        int refused;
    };
    // The zero test refuses values strictly within 1e-6 of zero on either side: -9e-7 is refused,
    // 1e-6 and -1e-6 pass. The negative test has no such tolerance, so even -1e-9 is refused.
    const Row rows[] = {
        {"zero", true, 0.0, 1},
        {"just inside the tolerance", true, -9e-7, 1},
        {"at the tolerance, which is not zero", true, 1e-6, 0},
        {"at the tolerance below zero", true, -1e-6, 0},
        {"negative is not zero", true, -3.0, 0},
        {"negative", false, -1e-9, 1},
        {"zero is not negative", false, 0.0, 0},
        {"positive", false, 2.0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Built anew for each row, so boxes and focus calls of one row cannot count for the next.
        DialogItems ui;
        // The text only makes control 5 exist. The number under test is passed as an argument, so
        // it does not matter that x is not a number.
        ui.texts = {{5, "x"}};
        const int got = r.zeroTest ? CAD_DlgIsZero(DialogItems::Dialog(), 5, r.value, 0)
                                   : CAD_DlgIsNegative(DialogItems::Dialog(), 5, r.value, 0);
        EXPECT_EQ(got != 0, r.refused != 0);
        if (r.refused) {
            // Has to stop the test on failure, because the next line reads the first box.
            ASSERT_EQ(ui.boxes.size(), 1u);
            EXPECT_EQ(ui.boxes[0].text, Text(r.zeroTest ? kIdsValueCantBeZero : kIdsNegativeValue));
            EXPECT_EQ(ui.focused, (std::vector<PfWindow*>{DialogItems::Item(5)}));
        } else {
            EXPECT_TRUE(ui.boxes.empty());
            EXPECT_TRUE(ui.focused.empty());
        }
    }
}

} // namespace
