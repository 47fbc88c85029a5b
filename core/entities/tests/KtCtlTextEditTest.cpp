// The text controls' three targets: the running editor's selection, the bar's
// text, the drawing's text variables, through a fake of what the drawing
// commands install.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/entities/KtCtlText.h"
#include "core/entities/KtTextEditHost.h"
#include "core/entities/tests/KtDbTextTestAids.h"

namespace {

using F = KtTextFragment;

// An editor that runs (or not, or only nested) over its own text, and a
// drawing's variables, with a log of the caret and view calls.
class KtFakeTextEditHost : public KtTextEditHost {
public:
    // The constructor installs this host and keeps the one it replaces; the destructor puts that
    // one back. Hosts that overlap must therefore end in the reverse order of their making.
    KtFakeTextEditHost() : m_before(KtSetTextEditHost(this)) {}
    ~KtFakeTextEditHost() override { KtSetTextEditHost(m_before); }
    // A copy's destructor would put the earlier host back a second time, so copying is ruled out.
    KtFakeTextEditHost(const KtFakeTextEditHost&) = delete;
    KtFakeTextEditHost& operator=(const KtFakeTextEditHost&) = delete;

    // A running editor answers either question, while a nested one answers only a caller that asks
    // with nested true. With only runningNested set, EditorText(false) is null and
    // EditorText(true) is the text, which stays owned by this host.
    KtDbText* EditorText(bool nested) override { return running || (nested && runningNested) ? &editing : nullptr; }
    void HideCaret() override { log.push_back("hide"); }
    void ShowCaret(int full) override { log.push_back("show " + std::to_string(full)); }
    void InvalidateViews() override { log.push_back("views"); }
    // The comma expression stores the variable and then yields true, meaning that the host has
    // such a variable. The getters below work the same way.
    bool TextFont(std::int32_t& row) override { return (row = font, true); }
    void SetTextFont(std::int32_t row) override { font = row; }
    bool TextHeight(double& h) override { return (h = height, true); }
    void SetTextHeight(double h) override { height = h; }
    bool TextAngle(double& a) override { return (a = angle, true); }
    void SetTextAngle(double a) override { angle = a; }
    bool TextAlign(std::int32_t& row) override { return (row = align, true); }
    void SetTextAlign(std::int32_t row) override { align = row; }
    void SetTextIsFormula(bool on) override { formula = on; }
    void SetTextBorder(bool on) override { border = on; }

    bool running = false, runningNested = false;
    KtDbText editing;
    std::vector<std::string> log;
    std::int32_t font = 0, align = 0;
    double height = 0.25, angle = 0.0;
    bool formula = false, border = false;

private:
    KtTextEditHost* m_before;
};

// Only the begins are counted, which is enough to tell whether the bar's text was about to be
// changed. The entity is borrowed and may be null for a bar without a text.
struct TextBar : KtControlBarFace {
    KtDbEntity* entity = nullptr;
    int begun = 0;
    KtDbEntity* GetEntity() const override { return entity; }
    void BeginTransaction(KtDbEntity*, KtDbDrawing*) override { ++begun; }
    void EndTransaction(KtDbEntity*, KtDbDrawing*) override {}
};

class KtCtlTextEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetText(edits.editing, "abcd");
        edits.editing.BeginInplaceEdit();
        // Positions are a fragment index and a character offset, so offsets 1 to 3 of "abcd"
        // select "bc". The text has to be set first, since the positions refer to its fragments.
        edits.editing.SetSelection(KtTextPos(0, 1), KtTextPos(0, 3));
        SetText(barText, "bar text");
        bar.entity = &barText;
    }
    // The services and hosts are declared before barText and so are destroyed after it.
    KtFakeTextServices services;
    KtFakeTextHost host;
    KtFakeTextEditHost edits;
    KtDbText barText;
    TextBar bar;
};

TEST_F(KtCtlTextEditTest, AFontGoesToTheEditorsSelectionOnly)
{
    edits.running = true;
    KtCtl_TextFont font;
    font.SetBar(&bar);
    font.ApplyRow(KtFakeTextHost::kVectorFont);
    // The font applies to part of a fragment, so the one run is split in three and only the middle
    // one takes row 1.
    EXPECT_EQ(RunTexts(edits.editing.fragments()), "[a][bc][d]");
    EXPECT_EQ(edits.editing.fragments()[1].Font(), 1u);
    EXPECT_EQ(edits.editing.fragments()[0].Font(), 0u);
    EXPECT_EQ(edits.font, 0) << "TextFont stays";
    EXPECT_EQ(bar.begun, 0) << "the bar's text stays";
    EXPECT_EQ(barText.fragments()[0].Font(), 0u);
    // The caret is hidden before the change and shown after it. No "views" entry follows, unlike
    // for an alignment.
    EXPECT_EQ(edits.log, (std::vector<std::string>{"hide", "show 1"}));
    // The shown row is spoilt on purpose; otherwise the 1 could be left over from ApplyRow and
    // would not prove that UpdateState reads the selection.
    font.SetRow(0);
    font.UpdateState();
    EXPECT_EQ(font.GetRow(), 1) << "the selection's font is shown";
}

TEST_F(KtCtlTextEditTest, WithoutAnEditorAFontIsTheDefaultAndTheBarsText)
{
    KtCtl_TextFont font;
    font.SetBar(&bar);
    // The variable is set before Init, because Init is what copies it into the list.
    edits.font = 1;
    ASSERT_TRUE(font.Init());
    EXPECT_EQ(font.GetRow(), 1) << "the list starts at TextFont";
    // With no editor, one choice does two things: it sets the variable, and it changes the bar's
    // text inside a transaction.
    font.ApplyRow(0);
    EXPECT_EQ(edits.font, 0);
    EXPECT_EQ(bar.begun, 1);
    EXPECT_EQ(RunTexts(edits.editing.fragments()), "[abcd]");
    // Only the nested flag is set here. The font control passes that editor by and writes the
    // variable, whereas the height control in the next test accepts it.
    edits.runningNested = true;
    font.ApplyRow(1);
    EXPECT_EQ(edits.font, 1) << "an editor nested in another command is not the active one for fonts";
}

TEST_F(KtCtlTextEditTest, AHeightGoesToANestedEditorsSelection)
{
    edits.runningNested = true;
    KtCtl_TextHeight height;
    height.SetBar(&bar);
    ASSERT_TRUE(height.Init());
    EXPECT_EQ(height.GetField().values[0], 0.25) << "the field starts at TextHeight";
    height.ApplyNumber(0, 2.5);
    EXPECT_EQ(edits.editing.fragments()[1].Height(), 2.5);
    // The fragment before the selection keeps the height of 1.0 that the text was made with.
    EXPECT_EQ(edits.editing.fragments()[0].Height(), 1.0);
    EXPECT_EQ(edits.height, 0.25) << "TextHeight stays";
    EXPECT_EQ(bar.begun, 0);
    EXPECT_EQ(height.GetField().values[0], 2.5);

    // The same control now finds no editor, so the next height goes to the variable and the bar's
    // text. The target is chosen at each change and not kept from Init.
    edits.runningNested = false;
    height.ApplyNumber(0, 3.0);
    EXPECT_EQ(edits.height, 3.0);
    EXPECT_EQ(barText.fragments()[0].Height(), 3.0);

    edits.running = true;
    // The caret is an empty selection inside fragment 1, the "bc" that took 2.5 above. The field
    // still holds 3.0 from the last change, so 2.5 can only come from the text at the caret.
    edits.editing.SetSelection(KtTextPos(1, 1), KtTextPos(1, 1));
    height.UpdateState();
    EXPECT_EQ(height.GetField().values[0], 2.5) << "the height at the caret";
}

TEST_F(KtCtlTextEditTest, AnAlignmentGoesToTheEditorsText)
{
    edits.running = true;
    KtCtl_TextAlign align;
    align.SetBar(&bar);
    align.ApplyRow(4);
    // The alignment belongs to the whole text, so the selection plays no part. The views are
    // invalidated as well, after the caret is shown again.
    EXPECT_EQ(edits.editing.alignment(), 4);
    EXPECT_EQ(edits.align, 0) << "TextAlign stays";
    EXPECT_EQ(barText.alignment(), 0);
    EXPECT_EQ(edits.log, (std::vector<std::string>{"hide", "show 1", "views"}));
    edits.running = false;
    align.ApplyRow(8);
    EXPECT_EQ(barText.alignment(), 8);
    EXPECT_EQ(edits.align, 8);
}

TEST_F(KtCtlTextEditTest, AngleFormulaAndBorderAreDefaultsToo)
{
    KtCtl_TextAngleZ angle;
    // A bar whose entity is null leaves the variable as the only target.
    TextBar empty;
    angle.SetBar(&empty);
    edits.angle = 0.5;
    ASSERT_TRUE(angle.Init());
    EXPECT_EQ(angle.GetField().values[0], 0.5);
    angle.ApplyNumber(0, 1.25);
    EXPECT_EQ(edits.angle, 1.25);
    EXPECT_EQ(angle.GetField().values[0], 1.25) << "without a text the field shows TextAngle";
    // The same control moves to a bar with a text, and one change now reaches both the variable
    // and the text's rotation.
    angle.SetBar(&bar);
    angle.ApplyNumber(0, 0.75);
    EXPECT_EQ(edits.angle, 0.75);
    EXPECT_DOUBLE_EQ(double(barText.rotation()), 0.75);

    KtCtl_TextIsFormula formula;
    formula.SetBar(&empty);
    formula.ApplyCheck(true);
    EXPECT_TRUE(edits.formula);
    KtCtl_TextBorder border;
    border.SetBar(&bar);
    border.ApplyCheck(true);
    EXPECT_TRUE(edits.border);
    EXPECT_TRUE(barText.Flags() & KtDbText::kFlagBorder);
}

// No edit host is made here, so the one that stands in by default answers. That holds in any test
// order, because the fake puts the earlier host back when it ends.
TEST(KtCtlTextNoHost, WithoutAHostOnlyTheBarsTextChanges)
{
    KtFakeTextServices services;
    KtFakeTextHost host;
    KtDbText t;
    SetText(t, "ab");
    TextBar bar;
    bar.entity = &t;
    KtCtl_TextFont font;
    font.SetBar(&bar);
    ASSERT_TRUE(font.Init());
    // Without a TextFont variable to start from, the list has no chosen row.
    EXPECT_EQ(font.GetRow(), -1);
    font.ApplyRow(1);
    EXPECT_EQ(t.fragments()[0].Font(), 1u);
    EXPECT_EQ(KtGetTextEditHost().EditorText(true), nullptr);
    // The 7 is a marker value: the default host must return false and leave the caller's variable
    // untouched.
    std::int32_t row = 7;
    EXPECT_FALSE(KtGetTextEditHost().TextFont(row));
    EXPECT_EQ(row, 7);
}

} // namespace
