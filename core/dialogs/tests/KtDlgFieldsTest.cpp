// Dialog fields on real controls: numbers parsed in the drawing's units with
// the standard messages and the focus and selection back in the field,
// range checks, spinners, texts, choices, lists and radio groups.
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cmath>
#include <functional>
#include <string>

#include "core/dialogs/KtDlgWindow.h"
#include "core/dialogs/tests/DlgTestSupport.h"
#include "core/util/CAD_Dlg.h"
#include "core/util/CAD_Fmt.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// Checks the CAD_Dlg field helpers against real controls in a running modal dialog. Each test
// hands InDialog a body, which runs once from onInit after the controls exist, and the dialog then
// ends with OK. Bodies call a helper and look at its return value, its output and the control's
// state. Message boxes never wait for a user: m_ui records them, and the tests compare the list
// after the dialog has closed, so every box counts, in order.
class DlgFieldsTest : public DlgTest {
protected:
    // Runs the test dialog and calls body inside it.
    void InDialog(const std::function<void(PfWindow*)>& body)
    {
        TestDialog t;
        // Capturing by reference works because RunTestDialog returns only after the modal loop has
        // ended. A failing ASSERT in body leaves just body, so CAD_DlgEnd still runs and the loop
        // can't hang.
        t.onInit = [&](PfWindow* d) {
            body(d);
            CAD_DlgEnd(d, kDlgIdOk);
        };
        KtDialog r;
        r.idTemplate = kTestTemplate;
        // A failure here returns from InDialog only; the calling test goes on to its own checks.
        ASSERT_EQ(RunTestDialog(r, t), kDlgIdOk);
    }
    // Null when the id is missing or belongs to another kind of control. In the test layout the
    // text fields are 1500 and 1100.
    static wxTextCtrl* Field(PfWindow* d, int id = 1500)
    {
        return dynamic_cast<wxTextCtrl*>(KtWx(d)->FindWindow(id));
    }
};

TEST_F(DlgFieldsTest, NumbersParseInTheDrawingsUnits)
{
    m_units.linearType = 2; // feet and inches
    InDialog([&](PfWindow* d) {
        // Starts at -1 so that the 0 read from the empty field must have been written by the call.
        double v = -1;
        Field(d)->ChangeValue("");
        EXPECT_EQ(CAD_DlgParNumber(d, 1500, kTypeLength, &v), 1);
        EXPECT_EQ(v, 0.0) << "an empty field reads 0";
        Field(d)->ChangeValue("1/2");
        EXPECT_EQ(CAD_DlgParNumber(d, 1500, kTypeLength, &v), 1);
        // Lengths come back in inches: 1/2 foot * 12 = 6.
        EXPECT_DOUBLE_EQ(v, 6.0) << "a bare number in feet and inches is feet: half a foot";
        Field(d)->ChangeValue("12'6");
        EXPECT_EQ(CAD_DlgParNumber(d, 1500, kTypeLength, &v), 1);
        // 12 * 12 + 6 = 150; the closing inch mark may be left out.
        EXPECT_DOUBLE_EQ(v, 150.0) << "12 feet 6 inches";
    });
    EXPECT_TRUE(m_ui.boxes.empty());
}

TEST_F(DlgFieldsTest, ABadNumberShowsItsMessageAndSelectsTheField)
{
    struct Row {
        uint32_t type;
        unsigned message;
    };
    const Row rows[] = {
        {kTypeAngle, kIdsTheAngleIsInvalid},
        {kTypeLength, kIdsTheLengthIsInvalid},
        {kTypeArea, kIdsTheAreaIsInvalid},
        {kTypeNumber, kIdsNotANumberText},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        // m_ui outlives the four dialogs, so the boxes of the previous row have to go first.
        m_ui.boxes.clear();
        InDialog([&](PfWindow* d) {
            Field(d)->ChangeValue("abc");
            // The focus starts in the other field, so the selection found in 1500 comes from the
            // failed parse.
            KtWx(d)->FindWindow(1100)->SetFocus();
            double v = 42;
            EXPECT_EQ(CAD_DlgParNumber(d, 1500, row.type, &v), 0);
            EXPECT_EQ(v, 42) << "the value stays";
            long from = 0, to = 0;
            Field(d)->GetSelection(&from, &to);
            EXPECT_EQ(from, 0);
            EXPECT_EQ(to, 3) << "the whole text selected";
        });
        char expected[256];
        // The message text is itself a printf format that takes the typed text.
        std::snprintf(expected, sizeof expected, Text(row.message).c_str(), "abc");
        // The parser may say why first; the field's own message comes last.
        ASSERT_FALSE(m_ui.boxes.empty());
        EXPECT_EQ(m_ui.boxes.back().text, expected);
        EXPECT_EQ(m_ui.boxes.back().kind, PfMessageKind::Error);
        // The macro text isn't cleared between rows and keeps growing, hence a search instead of a
        // comparison.
        EXPECT_NE(m_ui.macro.find(std::string("[Error] ") + expected), std::string::npos);
    }
}

TEST_F(DlgFieldsTest, BadInputIsRefusedOrReadAsAFiniteNumber)
{
    const std::string longText(10000, '7');
    // 1e400 has valid syntax but lies beyond the largest double, about 1.8e308; 1e300 below still
    // fits.
    const char* refused[] = {"nan", "inf", "=1/0", "--", "1e400"};
    InDialog([&](PfWindow* d) {
        for (const char* text : refused) {
            SCOPED_TRACE(text);
            Field(d)->ChangeValue(text);
            double v = 42;
            EXPECT_EQ(CAD_DlgParNumber(d, 1500, kTypeNumber, &v), 0);
            EXPECT_EQ(v, 42);
        }
        Field(d)->ChangeValue("1e300");
        double v = 0;
        EXPECT_EQ(CAD_DlgParNumber(d, 1500, kTypeNumber, &v), 1);
        EXPECT_DOUBLE_EQ(v, 1e300);
        // Either answer is accepted for these texts. What must hold is that an accepted value is
        // finite and a refused one leaves v at 42.
        for (const char* text : {"1/0", "--5"}) {
            SCOPED_TRACE(text);
            Field(d)->ChangeValue(text);
            v = 42;
            if (CAD_DlgParNumber(d, 1500, kTypeNumber, &v)) {
                EXPECT_TRUE(std::isfinite(v));
            } else {
                EXPECT_EQ(v, 42);
            }
        }
        // Ten thousand sevens are far beyond a double's range, so this too must be refused or read
        // as something finite.
        Field(d)->ChangeValue(longText);
        v = 42;
        if (CAD_DlgParNumber(d, 1500, kTypeNumber, &v)) {
            EXPECT_TRUE(std::isfinite(v));
        } else {
            EXPECT_EQ(v, 42);
        }
        EXPECT_EQ(CAD_DlgParNumber(d, 4242, kTypeNumber, &v), 0) << "a missing control";
    });
}

TEST_F(DlgFieldsTest, ZeroSignAndRangeChecksName)
{
    InDialog([&](PfWindow* d) {
        // The limit itself doesn't count as zero: 0.000001 passes, 0.0000009 is reported. A return
        // of 1 means the check failed and a box was shown.
        EXPECT_EQ(CAD_DlgIsZero(d, 1500, 0.000001, nullptr), 0);
        EXPECT_EQ(CAD_DlgIsZero(d, 1500, 0.0000009, nullptr), 1);
        EXPECT_EQ(CAD_DlgIsZero(d, 1500, 0.0, "Width"), 1);
        EXPECT_EQ(CAD_DlgIsNegative(d, 1500, -0.5, "Width"), 1);
        // Both bounds belong to the range: 5 is outside 1 to 4, while 4 is inside.
        EXPECT_EQ(CAD_DlgIsOutOfRange(d, 1500, 5, 1, 4, nullptr), 1);
        EXPECT_EQ(CAD_DlgIsOutOfRange(d, 1500, 4, 1, 4, nullptr), 0);
        EXPECT_EQ(CAD_DlgIsOutOfRange(d, 1500, 0, 1, 4, "Count"), 1);
        EXPECT_EQ(CAD_DlgIsOutOfRangeNumber(d, 1500, 2.5, 0.0, 2.0, kTypeNumber, nullptr), 1);
        EXPECT_EQ(CAD_DlgIsOutOfRangeNumber(d, 1500, 2.0, 0.0, 2.0, kTypeNumber, nullptr), 0);
    });
    // Nine calls give six boxes, as the three that returned 0 show none. A null name selects the
    // shorter wording.
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{
                              "Value can't be zero!",
                              "Value for 'Width' can't be zero!",
                              "Value for 'Width' can't be less than zero (negative)!",
                              "Value '5' must be between '1' and '4'!",
                              "Value for 'Count' of '0' must be between '1' and '4'!",
                              "Value '2.5' must be between '0.0000' and '2.0000'!",
                          }));
}

TEST_F(DlgFieldsTest, AnUpDownOutsideItsRangeEmptiesItsField)
{
    InDialog([&](PfWindow* d) {
        // 10 is above the range 0 to 5; the field is emptied, not clamped to 5.
        PfWindow* spinner = CAD_DlgUpDown(d, 1500, 0, 5, 10);
        ASSERT_NE(spinner, nullptr);
        EXPECT_EQ(KtWx(spinner)->GetId(), 1500 + kDlgUpDownIdOffset);
        EXPECT_NE(dynamic_cast<wxSpinButton*>(KtWx(spinner)), nullptr);
        EXPECT_EQ(Field(d)->GetValue(), "");
        CAD_DlgUpDown(d, 1100, 0, 5, 3);
        EXPECT_EQ(Field(d, 1100)->GetValue(), "3");
        EXPECT_EQ(CAD_DlgUpDown(d, 4242, 0, 5, 3), nullptr);
    });
}

TEST_F(DlgFieldsTest, TextsAmpersandsLimitsAndNumbers)
{
    InDialog([&](PfWindow* d) {
        wxWindow* label = nullptr;
        for (wxWindow* child : KtWx(d)->GetChildren())
            if (dynamic_cast<wxStaticText*>(child))
                label = child;
        ASSERT_NE(label, nullptr);
        // The label gets an id of its own so that CAD_DlgSetText can address it.
        label->SetId(1550);
        CAD_DlgSetText(d, 1550, "Salt & Pepper", 0, kDlgEscapeAmpersand);
        // A single ampersand in a label marks a mnemonic, so a literal one has to be doubled.
        EXPECT_EQ(label->GetLabel(), "Salt && Pepper");
        EXPECT_EQ(wxStaticText::GetLabelText(label->GetLabel()), "Salt & Pepper") << "shown as one ampersand";
        CAD_DlgSetText(d, 1500, "Salt & Pepper", 0, kDlgEscapeAmpersand);
        EXPECT_EQ(Field(d)->GetValue(), "Salt & Pepper") << "an edit takes the text unchanged";
        // The literal is split because the hex escape would otherwise swallow the letters b to f
        // as digits. The first letter takes two bytes, so the five characters kept are six bytes
        // long.
        CAD_DlgSetText(d, 1500, "\xc3\xa4" "bcdefgh", 6, 0);
        EXPECT_EQ(Field(d)->GetValue().utf8_string(), "\xc3\xa4" "bcde") << "limit 6 takes 5 characters, not bytes";

        CAD_DlgFmtNumber(d, 1100, kTypeNumber, kDlgDisable, 2.5);
        EXPECT_EQ(Field(d, 1100)->GetValue(), "2.5");
        // IsThisEnabled reads the control's own state, whatever its parents' state is.
        EXPECT_FALSE(Field(d, 1100)->IsThisEnabled());
        CAD_DlgEnableItem(d, 1100, 1);
        EXPECT_TRUE(Field(d, 1100)->IsThisEnabled());
    });
}

TEST_F(DlgFieldsTest, ChoicesListsAndRadioButtons)
{
    InDialog([&](PfWindow* d) {
        auto* choice = dynamic_cast<wxChoice*>(KtWx(d)->FindWindow(1800));
        choice->SetSelection(2);
        EXPECT_EQ(CAD_DlgComboSetString(d, 1800, 1, kIdsUntitled), 1);
        EXPECT_EQ(choice->GetString(1), "Untitled");
        EXPECT_EQ(choice->GetSelection(), 2) << "the selection is kept";
        EXPECT_EQ(CAD_DlgComboSetString(d, 1800, 7, kIdsUntitled), 0);

        auto* list = dynamic_cast<wxListBox*>(KtWx(d)->FindWindow(1900));
        list->SetSelection(0);
        // The list allows multiple selection, so this adds entry 2 to entry 0.
        list->SetSelection(2);
        int indexes[4] = {};
        int count = -1;
        CAD_DlgGetListSelection(d, 1900, indexes, &count, 4);
        EXPECT_EQ(count, 2);
        EXPECT_EQ(indexes[0], 0);
        EXPECT_EQ(indexes[1], 2);
        // The call resets count from 2 to 0 and shows the one box expected at the end.
        CAD_DlgGetListSelection(d, 1500, indexes, &count, 4);
        EXPECT_EQ(count, 0) << "a text field is no list";

        // The answer is the offset from the first id: 1700 gives 0, 1701 gives 1.
        EXPECT_EQ(CAD_DlgGetRadio(d, 1700, 1701), 0);
        dynamic_cast<wxRadioButton*>(KtWx(d)->FindWindow(1701))->SetValue(true);
        EXPECT_EQ(CAD_DlgGetRadio(d, 1700, 1701), 1);
        // 1600 is a check box, so no radio button is found.
        EXPECT_EQ(CAD_DlgGetRadio(d, 1600, 1600), -1);
    });
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{Text(kIdsBadListbox)}));
}

TEST_F(DlgFieldsTest, ASettingsFieldReadsItsIntegerWithinTheSettingsRange)
{
    constexpr int kMaxFileRecall = 230; // 4 to 8
    // 31 spaces put the 5 in 32nd place, so the cut drops "abc" and leaves a valid number.
    const std::string cut = std::string(31, ' ') + "5abc";
    InDialog([&](PfWindow* d) {
        int value = -1;
        // A missing control counts as success here, whereas CAD_DlgParNumber answers 0 for one.
        EXPECT_EQ(CAD_DlgGetValue(d, 4242, kMaxFileRecall, &value), 1);
        EXPECT_EQ(value, -1) << "a missing control changes nothing";
        Field(d)->ChangeValue("6");
        EXPECT_EQ(CAD_DlgGetValue(d, 1500, kMaxFileRecall, &value), 1);
        EXPECT_EQ(value, 6);
        Field(d)->ChangeValue(cut);
        EXPECT_EQ(CAD_DlgGetValue(d, 1500, kMaxFileRecall, &value), 1) << "cut at 32 characters before parsing";
        EXPECT_EQ(value, 5);
        Field(d)->ChangeValue("9");
        // Reset from 5, so that a refused 9 can be seen to write nothing.
        value = -1;
        EXPECT_EQ(CAD_DlgGetValue(d, 1500, kMaxFileRecall, &value), 0);
        EXPECT_EQ(value, -1);
        Field(d)->ChangeValue("x");
        EXPECT_EQ(CAD_DlgGetValue(d, 1500, kMaxFileRecall, &value), 0);
    });
    // Only the two refused entries show a box; the missing control shows none.
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Value '9' must be between '4' and '8'!",
                              "The numeric value 'x' is invalid, i.e. it is not a number."}));
}

} // namespace
