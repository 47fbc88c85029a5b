// The text entity's members: setters and their side effects, alignment moves,
// formula mode and evaluation, properties, match properties, inquiry rows,
// the edit table and its protocol, the edit bar and its controls, stretches,
// flattening and copies.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/entities/KtCtlText.h"
#include "core/util/KtAppContext.h"
#include "core/util/KtNumberSettings.h"
#include "core/entities/KtCurveAids.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/entities/KtSet.h"
#include "core/entities/KtStretch.h"
#include "core/entities/tests/KtAidsFakes.h"
#include "core/entities/tests/KtCurveTestAids.h"
#include "core/entities/tests/KtDbTextTestAids.h"
#include "geometry/ge/AcGePlane.h"
#include "geometry/primitives/KtGeSize.h"
#include "tests/support/entities/KtFakeDrawing.h"

namespace {

using F = KtTextFragment;
constexpr double kPi = KtGeAngle::kPi;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The host member installs itself in its constructor and puts the previous host back in its
// destructor, so each test starts with its own switches, formula values and recorded contexts, and
// nothing of them reaches the next test.
class KtDbTextTest : public ::testing::Test {
protected:
    KtFakeTextServices services;
    KtFakeTextHost host;
};

TEST_F(KtDbTextTest, WidthFactorIsLimitedToFourAndMustBePositive)
{
    // The rows share one text and run in order. The last three expect 0.5 because a refused value
    // leaves what the fourth row stored, so moving rows changes the expected results.
    struct Case {
        double set, stored;
    } cases[] = {{5, 4}, {1e300, 4}, {4, 4}, {0.5, 0.5}, {-1, 0.5}, {0, 0.5}, {kNaN, 0.5}};
    KtDbText t;
    for (const Case& c : cases) {
        t.setWidthFactor(c.set);
        EXPECT_EQ(t.widthFactor(), c.stored) << c.set;
    }
}

TEST_F(KtDbTextTest, AlignmentMovesTheInsertionPointToKeepTheWrapFrame)
{
    // Rows count left, centre, right within bottom, middle, top, so row % 3 is the horizontal step
    // and row / 3 the vertical one. The move is the difference of steps times half the wrap size:
    // 8 to 0 gives (0 - 2) * 5 = -10 and (0 - 2) * 3 = -6.
    struct Case {
        std::int32_t from, to;
        double wrap, height, rotation;
        KtGePoint3d moved;
    } cases[] = {
        {0, 4, 10, 6, 0, {5, 3, 0}},            // bottom left to middle centre
        {0, 2, 10, 6, 0, {10, 0, 0}},           // left to right: w
        {2, 1, 10, 6, 0, {-5, 0, 0}},           // right to centre: w/2 back
        {8, 0, 10, 6, 0, {-10, -6, 0}},         // top right to bottom left
        {7, 4, 10, 6, 0, {0, -3, 0}},           // top to middle: H/2 down
        {0, 8, 10, 6, kPi / 2, {-6, 10, 0}},    // turned a quarter: along is +y, up is -x
        {0, 4, 0, 6, 0, {0, 0, 0}},             // no wrap width: the point stays
        {0, 4, 10, 0, 0, {5, 0, 0}},            // no wrap height: only the horizontal move
    };
    for (const Case& c : cases) {
        KtDbText t;
        SetText(t, "abc");
        // The starting row is set while the wrap frame is still unset, so the point stays at the
        // origin and the later position is the move itself. The rotation must come before the
        // second alignment, since the move follows the turned axes.
        t.setAlignment(c.from);
        t.SetWrapWidth(c.wrap);
        t.SetWrapHeight(c.height);
        t.setRotation(KtGeAngle(c.rotation));
        t.setAlignment(c.to);
        EXPECT_EQ(t.alignment(), c.to);
        EXPECT_TRUE(Near(t.position(), c.moved, 1e-12)) << c.from << " -> " << c.to;
    }
}

TEST_F(KtDbTextTest, AnAlignmentRowTheTableLacksIsRefused)
{
    KtDbText t;
    // Row 4 is set first so that a refusal can be told from a fall back to row 0.
    t.setAlignment(4);
    for (std::int32_t row : {99, -1, 9}) {
        t.setAlignment(row);
        EXPECT_EQ(t.alignment(), 4) << row;
    }
}

TEST_F(KtDbTextTest, ModesFollowTheRowsAndReplaceOnePart)
{
    // A row's mode is one horizontal bit (1, 2 or 4) with one vertical bit (32, 16 or 8). Row 5,
    // for example, is 4 with 16.
    const int horizontal[9] = {1, 2, 4, 1, 2, 4, 1, 2, 4};
    const int vertical[9] = {32, 32, 32, 16, 16, 16, 8, 8, 8};
    KtDbText t;
    for (int row = 0; row < 9; ++row) {
        t.setAlignment(row);
        EXPECT_EQ(t.horizontalMode(), horizontal[row]) << row;
        EXPECT_EQ(t.verticalMode(), vertical[row]) << row;
    }
    // The frame gets a size so that a move would show: going from row 3 to row 5 through
    // setAlignment would shift the point by the full width of 10.
    t.SetWrapWidth(10);
    t.SetWrapHeight(6);
    t.setAlignment(3);
    const KtGePoint3d before = t.position();
    // Row 3 is 1 with 16. Replacing the horizontal part by 4 gives 4 with 16, which is row 5, and
    // the vertical 8 then gives 4 with 8, row 8.
    t.setHorizontalMode(4);
    EXPECT_EQ(t.alignment(), 5);
    EXPECT_EQ(t.position(), before) << "the point does not move";
    t.setVerticalMode(8);
    EXPECT_EQ(t.alignment(), 8);
    t.setVerticalMode(3); // no row has vertical part 0
    EXPECT_EQ(t.alignment(), 8);
}

TEST_F(KtDbTextTest, FormulaFlagAndWrapWidthExcludeEachOther)
{
    KtDbText t;
    SetText(t, "a <b> c");
    t.SetWrapWidth(3);
    EXPECT_EQ(t.WrapWidth(), 3);
    // The flag is combined with the flags already there, because SetFlags takes the whole set and
    // would otherwise drop the others.
    t.SetFlags(t.Flags() | KtDbText::kFlagFormula);
    EXPECT_TRUE(t.IsFormula());
    EXPECT_EQ(t.WrapWidth(), 0) << "turning formulas on turns the wrap off";
    // Turning the flag on cuts the single run at the brackets, and the middle run carries
    // kFormula. The spaces stay with the plain runs, so joining the texts gives the original
    // string again.
    EXPECT_EQ(RunTexts(t.fragments()), "[a ][<b>][ c]");
    EXPECT_TRUE(t.fragments()[1].Flags() & F::kFormula);
    t.SetWrapWidth(20);
    EXPECT_FALSE(t.IsFormula()) << "a wrap width turns formulas off";
    // The wrap width has just cleared the flag, so it is set once more to have cut runs for the
    // next line to join.
    t.SetFlags(t.Flags() | KtDbText::kFlagFormula);
    t.SetFlags(t.Flags() & ~KtDbText::kFlagFormula);
    EXPECT_EQ(RunTexts(t.fragments()), "[a <b> c]") << "turning formulas off joins the runs";
}

TEST_F(KtDbTextTest, NegativeAndNotANumberWrapWidthsMeanNoWrap)
{
    KtDbText t;
    SetText(t, "aaaa bbbb cccc");
    for (double w : {-5.0, kNaN, -std::numeric_limits<double>::infinity()}) {
        // Every pass wraps the text anew: 14 characters of one em do not fit in 6, so there is
        // more than one run. Without this step the single run expected below could be left over
        // from the pass before.
        t.SetWrapWidth(6);
        ASSERT_GT(t.fragments().GetSize(), 1);
        // A NaN compares false with any number, so a plain test for less than zero would let it
        // through. It has to end as 0 like the negative widths.
        t.SetWrapWidth(w);
        EXPECT_EQ(t.WrapWidth(), 0);
        EXPECT_EQ(RunTexts(t.fragments()), "[aaaa bbbb cccc]");
    }
    t.SetWrapHeight(-2);
    EXPECT_EQ(t.WrapHeight(), 0);
}

TEST_F(KtDbTextTest, FormulasShowTheirValuesForTheContext)
{
    KtFakeDrawing dwg;
    KtDbText* t = new KtDbText;
    SetText(*t, "Plant: <name>!");
    t->AddToDwg(&dwg, nullptr, KtDbEntity::kAddNoUndo);
    t->SetFlags(t->Flags() | KtDbText::kFlagFormula);
    // The second argument of fragments chooses between evaluating the formulas (1) and copying the
    // stored runs (0). The third is the entity the formulas are evaluated for, which reaches the
    // host.
    KtTextFragmentArray out;
    KtDbText context;
    t->fragments(out, 1, &context);
    EXPECT_EQ(RunTexts(out), "[Plant: ][<name>][!]") << "the expansion has no value: formulas show unexpanded";
    // The host now reports a size of 4 for this formula, three letters and one more, where it
    // reported 0 before. A size of 0 is what made the formula show unexpanded above.
    host.values["<name>"] = "Oak";
    t->fragments(out, 1, &context);
    EXPECT_EQ(RunTexts(out), "[Plant: Oak!]") << "expanded runs join their neighbours of one format";
    ASSERT_FALSE(host.contexts.empty());
    // The host notes the context on each FormulaSize call, so the last entry belongs to the
    // evaluation just made.
    EXPECT_EQ(host.contexts.back(), &context);
    // The formula has a value by now, so the unexpanded runs show that the 0 argument alone stops
    // the evaluation.
    t->fragments(out, 0, &context);
    EXPECT_EQ(RunTexts(out), "[Plant: ][<name>][!]") << "without evaluation the runs are copied";
    EXPECT_EQ(RunTexts(t->fragments()), "[Plant: ][<name>][!]") << "the stored runs keep the formula";
    t->Delete(KtDbEntity::kAddNoUndo);
}

TEST_F(KtDbTextTest, FontEffectsReplaceTheFourBitsAndKeepLineEnds)
{
    KtDbText t;
    SetText(t, "one\r\ntwo");
    // The second run starts with two other effects, so the check below can tell replacing the
    // effect bits from adding bold to them. The line end sits in the same flag word of the first
    // run and has to survive.
    t.fragments()[1].SetFlags(F::kItalic | F::kUnderline);
    t.SetFontEffects(F::kBold);
    ASSERT_EQ(t.fragments().GetSize(), 2);
    EXPECT_EQ(t.fragments()[0].Flags(), F::kBold | F::kLineEnd);
    EXPECT_EQ(t.fragments()[1].Flags(), F::kBold);
}

TEST_F(KtDbTextTest, HeightFontAndTabWidthReachEveryRun)
{
    KtDbText t;
    SetText(t, "ab\r\ncd");
    t.SetHeight(2.5);
    t.SetFaceRow(KtFakeTextHost::kVectorFont);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(t.fragments()[i].Height(), 2.5);
        EXPECT_EQ(t.fragments()[i].Font(), 1u);
    }
    KtGeSize2d size;
    t.GetLineSize(0, size);
    EXPECT_DOUBLE_EQ(size.width, 5.0) << "two characters of one em at height 2.5";
    t.SetTabWidth(0.75);
    EXPECT_EQ(t.TabWidth(), 0.75);
    // A NaN is refused and the width set before stays. 0.75 differs from both default widths, so a
    // reset to the default would be noticed.
    t.SetTabWidth(kNaN);
    EXPECT_EQ(t.TabWidth(), 0.75);
}

TEST_F(KtDbTextTest, TheDefaultTabWidthFollowsTheMeasurementSystem)
{
    // Answers the measurement system from value and 0 for any other setting, so the test can
    // switch the system between two texts.
    struct Numbers : KtNumberSettingSource {
        std::int32_t value = 0;
        std::int32_t NumberSetting(int id) override { return id == kMeasurementSystem ? value : 0; }
    } numbers;
    // The setter hands back the former source. It has to be put back at the end because numbers is
    // a local object and would be gone after the test.
    KtNumberSettingSource* before = KtSetNumberSettingSource(&numbers);
    numbers.value = 1;
    // A new text is built after each change of the setting, since the default width is what a
    // fresh text starts with. The other system gives 20 / 25.4, about 0.787: 20 millimetres in
    // inches.
    EXPECT_EQ(KtDbText().TabWidth(), 0.5);
    numbers.value = 0;
    EXPECT_DOUBLE_EQ(KtDbText().TabWidth(), 20.0 / 25.4);
    KtSetNumberSettingSource(before);
}

TEST_F(KtDbTextTest, RtfThatCannotBeConvertedLosesNothing)
{
    KtFakeDrawing dwg;
    KtDbText* t = new KtDbText;
    SetText(*t, "keep me");
    EXPECT_FALSE(t->SetRTFString("{\\rtf1 free}", TextRun(1))) << "a free text has no drawing to convert with";
    EXPECT_EQ(t->textString(), "keep me");
    // From here on the text has a drawing, so the refusals in the loop come from the strings
    // themselves and not from the missing drawing.
    t->AddToDwg(&dwg, nullptr, KtDbEntity::kAddNoUndo);
    // 300 nested groups are more than the reader follows. The single character inside must not
    // replace the old text either.
    const std::string deep = std::string(300, '{') + "x" + std::string(300, '}');
    for (const char* bad : {"", deep.c_str()}) {
        EXPECT_FALSE(t->SetRTFString(bad, TextRun(1))) << bad;
        EXPECT_EQ(t->textString(), "keep me") << bad;
    }
    EXPECT_TRUE(t->SetRTFString("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 new text\\par}", TextRun(1)));
    // Looks for the words instead of comparing the whole text, so the test does not depend on what
    // the closing paragraph mark adds.
    EXPECT_NE(t->textString().find("new text"), std::string::npos);
    t->Delete(KtDbEntity::kAddNoUndo);
}

TEST_F(KtDbTextTest, TheSelectionOfEditingIsReplacedByRtf)
{
    KtFakeDrawing dwg;
    KtDbText* t = new KtDbText;
    SetText(*t, "abcd\r\nefgh");
    t->AddToDwg(&dwg, nullptr, KtDbEntity::kAddNoUndo);
    EXPECT_FALSE(t->SetSelectionRTFString("{\\rtf1\\ansi XY}", TextRun(1))) << "outside editing";
    // Editing must have begun before a selection can be replaced. The selection below is given
    // with its later position first, so the replacement also has to cope with a selection made
    // backwards.
    t->BeginInplaceEdit();
    // From after "a" to after "ef": "bcd", the line end and "ef".
    t->SetSelection(KtTextPos(1, 2), KtTextPos(0, 1));
    // Nested deeper than the reader follows: refused.
    const std::string deep = std::string(300, '{') + "x" + std::string(300, '}');
    EXPECT_FALSE(t->SetSelectionRTFString(deep.c_str(), TextRun(1)));
    EXPECT_EQ(t->textString(), "abcd\r\nefgh") << "nothing is lost";
    // The second run is marked so that its rest, "gh", can be recognised after the cut. The flag
    // is set after the refused call and before the one that succeeds.
    t->fragments()[1].SetFlags(F::kItalic);
    EXPECT_TRUE(t->SetSelectionRTFString("{\\rtf1\\ansi XY}", TextRun(1)));
    // The selection takes "bcd", the line end and "ef" out of the text. What stays is "a" in front
    // and "gh" behind, with "XY" between them, now on one line.
    EXPECT_EQ(t->textString(), "aXYgh");
    const KtTextFragmentArray& runs = t->fragments();
    EXPECT_EQ(runs[0].TextString(), "a");
    EXPECT_EQ(runs[runs.GetSize() - 1].TextString(), "gh");
    EXPECT_EQ(runs[runs.GetSize() - 1].Flags() & F::kItalic, F::kItalic) << "the tail keeps its run's format";
    EXPECT_EQ(t->SelectionAnchor(), t->SelectionEnd()) << "the cursor stands after the inserted text";
    // The cursor counts characters from the start of the text: "a", "X" and "Y" make 3.
    EXPECT_EQ(t->fragments().TextPosToCharacter(t->SelectionEnd()), 3u);
    t->Delete(KtDbEntity::kAddNoUndo);
}

TEST_F(KtDbTextTest, EditingStateIsNotCopied)
{
    KtDbText t;
    SetText(t, "abc");
    t.setPosition(KtGePoint3d(1, 2, 0));
    t.SetWrapWidth(7);
    // The copy below is made while editing is on, with a selection that starts at 0, so a copied
    // editing state would show.
    t.BeginInplaceEdit();
    EXPECT_TRUE(t.IsInplaceEditing());
    EXPECT_EQ(t.SelectionAnchor(), 0u);
    KtDbText copy(t);
    EXPECT_FALSE(copy.IsInplaceEditing());
    EXPECT_EQ(copy.SelectionAnchor(), KtDbText::kNoSelection);
    EXPECT_EQ(copy.SelectionEnd(), KtDbText::kNoSelection);
    EXPECT_EQ(copy.position(), KtGePoint3d(1, 2, 0));
    EXPECT_EQ(copy.WrapWidth(), 7);
    // Runs point back to their text. A copy whose runs still named the original would lead changes
    // to the wrong text, or to one that is gone.
    EXPECT_EQ(copy.fragments().Parent(), &copy) << "the copied runs belong to the copy";
    t.EndInplaceEdit();
    EXPECT_EQ(t.SelectionEnd(), KtDbText::kNoSelection);
}

TEST_F(KtDbTextTest, AnEmptyTextAnswersWithoutRuns)
{
    KtDbText t;
    SetText(t, "");
    ASSERT_EQ(t.fragments().GetSize(), 0);
    // With no runs there is no colour or font to share, so only the layer is left to match.
    EXPECT_EQ(t.MPF(), KtMatchProperty::kLayer);
    KtMatchProperty m;
    m.which = KtMatchProperty::kFont | KtMatchProperty::kColor;
    EXPECT_NO_THROW(t.GetMatchProperty(m));
    KtTextInquiry inquiry;
    EXPECT_NO_THROW(t.Inquire(&inquiry));
    EXPECT_EQ(inquiry.Value(8919), "0");
    // The preview is the start of the text followed by three dots, so an empty text shows the dots
    // alone.
    EXPECT_EQ(inquiry.Value(8944), "...");
}

TEST_F(KtDbTextTest, MatchPropertiesGroupColourAndFont)
{
    KtDbText t;
    SetText(t, "ab\r\ncd");
    t.setWidthFactor(0.7);
    t.fragments()[1].SetFlags(t.fragments()[1].Flags() | F::kFormula);
    // The mask loses a bit when the runs disagree: different colours take away 0x2, different
    // heights take away 0x40, and 0x1 stays.
    EXPECT_EQ(t.MPF(), 0x43u) << "line ends and the formula bit are no font";
    t.fragments()[1].SetColor(5);
    EXPECT_EQ(t.MPF(), 0x41u);
    t.fragments()[1].SetHeight(3);
    EXPECT_EQ(t.MPF(), 0x01u);

    KtMatchProperty m;
    m.which = KtMatchProperty::kFont | KtMatchProperty::kColor;
    // The runs now differ in colour (9 and 5) and in height (1 and 3), so the values read below
    // show that the first run answers for the text. The width factor belongs to the text as a
    // whole.
    t.fragments()[0].SetColor(9);
    t.GetMatchProperty(m);
    EXPECT_EQ(m.textFont.FaceRow(), KtFakeTextHost::kOutlineFont);
    EXPECT_EQ(m.textFont.Height(), 1.0);
    EXPECT_DOUBLE_EQ(m.textFont.WidthFactor(), 0.7);
    EXPECT_EQ(m.colour, 9);

    KtDbText target;
    SetText(target, "x");
    m.textFont.SetHeight(2).SetWidthFactor(1.5).SetFaceRow(KtFakeTextHost::kVectorFont).SetFlags(F::kItalic);
    target.MatchProperty(m);
    EXPECT_EQ(target.fragments()[0].Height(), 1.0) << "fonts change only with the drawing's switch";
    // The same match is applied a second time with the switch on, so the difference in the result
    // comes from the switch alone.
    host.changeFont = true;
    target.MatchProperty(m);
    EXPECT_EQ(target.fragments()[0].Height(), 2.0);
    EXPECT_EQ(target.fragments()[0].Font(), 1u);
    EXPECT_EQ(target.fragments()[0].Flags() & F::kEffects, F::kItalic);
    EXPECT_DOUBLE_EQ(target.widthFactor(), 1.5);
}

TEST_F(KtDbTextTest, InquiryRows)
{
    KtFakeDrawing dwg;
    KtDbText* t = new KtDbText;
    // "Grün" and a line break: 7 characters, 8 bytes with the line break.
    SetText(*t, "Grün\r\nab", 0.5);
    t->setPosition(KtGePoint3d(1, 2, 0));
    t->setAlignment(4);
    t->AddToDwg(&dwg, nullptr, KtDbEntity::kAddNoUndo);
    KtTextInquiry inquiry;
    t->Inquire(&inquiry);
    // Four letters, two for the line break and two more letters make 8. The umlaut counts once
    // although it takes two bytes in UTF-8.
    EXPECT_EQ(inquiry.Value(8919), "8") << "characters, each line break two";
    // The six characters are the four letters and the two of the line break, which show as two
    // spaces so that the preview stays on one line.
    EXPECT_EQ(inquiry.Value(8944), "Grün  ...") << "six characters then three dots";
    EXPECT_EQ(inquiry.Value(8902), "0.5");
    EXPECT_EQ(inquiry.Value(8898), "Liberation Sans");
    EXPECT_EQ(inquiry.Value(8903), "Middle Center");
    EXPECT_EQ(inquiry.Value(9121), "None");
    EXPECT_EQ(inquiry.Value(8873), "1: Colour 0") << "the colour index + 1";
    // The host answers ten times the colour with this palette, so colour 4 shows as 40 and cannot
    // be mixed up with the index + 1, which would be 5.
    host.acadPalette = true;
    t->SetPenColor(4);
    // The list only grows and Value returns the first row of a label, so without clearing it the
    // checks would read the rows of the earlier inquiry.
    inquiry.rows.clear();
    inquiry.propertySelections.clear();
    t->Inquire(&inquiry);
    EXPECT_EQ(inquiry.Value(8873), "40: Colour 4") << "the AutoCAD index with the AutoCAD palette";
    t->SetPenColor(-1);
    inquiry.rows.clear();
    inquiry.propertySelections.clear();
    t->Inquire(&inquiry);
    EXPECT_EQ(inquiry.Value(8873).substr(0, 3), "0: ") << "no number for by-layer";
    EXPECT_NE(inquiry.Value(8873).find(" (ByLayer)"), std::string::npos);
    host.acadPalette = false;
    t->SetPenColor(0);
    // The second run now differs from the first in font, height and colour, so the three rows show
    // no single value.
    t->fragments()[1].SetFont(KtFakeTextHost::kVectorFont);
    t->fragments()[1].SetHeight(0.7);
    t->fragments()[1].SetColor(3);
    t->SetWrapWidth(12);
    inquiry.rows.clear();
    inquiry.propertySelections.clear();
    t->Inquire(&inquiry);
    EXPECT_EQ(inquiry.Value(8898), "Mixed");
    EXPECT_EQ(inquiry.Value(8902), "Mixed");
    EXPECT_EQ(inquiry.Value(8873), "Mixed");
    EXPECT_EQ(inquiry.Value(9121), "12");
    // The inquiry asks for two groups of common property rows, in this order. The second selection
    // is 337, that is 81 with 0x100 added.
    EXPECT_EQ(inquiry.propertySelections, (std::vector<std::uint32_t>{128, 81 + 0x100}));
    t->Delete(KtDbEntity::kAddNoUndo);
}

TEST_F(KtDbTextTest, EditTableFillsMarksMixedAndApplies)
{
    KtFakeAidsHost aids;
    KtDbText a, b;
    SetText(a, "ab\r\ncd", 1.0);
    a.fragments()[1].SetHeight(2.0);
    // Both runs of a are bold and b is not. The bold row is therefore uniform after a and becomes
    // mixed when b is added.
    a.fragments()[0].SetFlags(a.fragments()[0].Flags() | F::kBold);
    a.fragments()[1].SetFlags(a.fragments()[1].Flags() | F::kBold);
    a.setPosition(KtGePoint3d(3, 4, 0));
    SetText(b, "x", 1.0);
    b.setPosition(KtGePoint3d(3, 9, 0));
    EXPECT_EQ(a.EditDlgID(), 2191);
    aids.in3d = true;
    EXPECT_EQ(a.EditDlgID(), 2192);
    ASSERT_EQ(a.EditDlgDataCount(), 15);
    // The pointer is taken from a, yet the calls on b below fill and read the same rows: the table
    // is shared by the texts being edited.
    EDITDLGDATA* rows = a.EditDlgDataPtr();
    const int ids[15] = {3471, 3472, 3473, 3474, 3475, 3477, 3478, 3543, 3544, 3479, 3480, 3481, 3482, 3483, 3429};
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(rows[i].controlId, ids[i]) << i;
    // After clearing, the first text stores its values. A text that follows sets bit 0x2 where it
    // differs: Y is 4 in a and 9 in b, while X is 3 in both and stays unmarked.
    a.EditDlgDataClear();
    a.EditDlgSetData();
    EXPECT_EQ(*static_cast<double*>(rows[2].value), 3.0);
    EXPECT_EQ(*static_cast<double*>(rows[5].value), 1.0) << "the first run's height";
    EXPECT_TRUE(rows[5].state & 0x2) << "the second run's height differs";
    EXPECT_EQ(*static_cast<std::int32_t*>(rows[10].value), 1);
    EXPECT_FALSE(rows[10].state & 0x2);
    b.EditDlgSetData();
    EXPECT_TRUE(rows[3].state & 0x2) << "a later text's Y differs";
    EXPECT_FALSE(rows[2].state & 0x2);
    EXPECT_TRUE(rows[10].state & 0x2) << "the later text is not bold";

    *static_cast<double*>(rows[5].value) = 3.0;
    // Bit 0x4 marks a row as changed by the user, and EditDlgApply goes by it. The bold row still
    // holds the 1 from a but has no such mark, so b does not become bold.
    rows[5].state |= 0x4;
    *static_cast<std::int32_t*>(rows[14].value) = 1;
    rows[14].state |= 0x4;
    *static_cast<std::int32_t*>(rows[11].value) = 1;
    rows[11].state |= 0x4;
    b.EditDlgApply();
    EXPECT_EQ(b.fragments()[0].Height(), 3.0);
    EXPECT_TRUE(b.Flags() & KtDbText::kFlagBorder);
    EXPECT_TRUE(b.fragments()[0].Flags() & F::kItalic);
    EXPECT_FALSE(b.fragments()[0].Flags() & F::kBold) << "only changed effects are set";
    EXPECT_EQ(b.position(), KtGePoint3d(3, 9, 0));
    // The table outlives the two texts, so it is emptied again for whoever uses it next.
    a.EditDlgDataClear();
}

TEST_F(KtDbTextTest, EditBarControlsInOrder)
{
    KtDbText t;
    KtRecordingBar bar;
    t.AddControls(&bar, 0);
    // The count is asserted first because the next line copies the first eight calls and would run
    // past the end of a shorter list.
    ASSERT_GE(bar.calls.size(), 9u);
    const std::vector<std::string> head(bar.calls.begin(), bar.calls.begin() + 8);
    EXPECT_EQ(head, (std::vector<std::string>{"control 2413 0 f", "control 2414 0 f", "control 2410 0 f",
                                              "control 2409 0 f", "control 2415 0 f", "control 2611 0 f",
                                              "control 2389 0 f", "command 155 128 f"}));
    EXPECT_EQ(bar.calls.back(), "command 158 0 f");
    EXPECT_EQ(t.DoubleClick(), 155);
}

// An edit bar holding one entity that counts its transactions.
struct TextBar : KtControlBarFace {
    // Stays null for a bar without a text, which the last part of the controls test uses.
    KtDbEntity* entity = nullptr;
    int begun = 0, ended = 0;
    KtDbEntity* GetEntity() const override { return entity; }
    void BeginTransaction(KtDbEntity*, KtDbDrawing*) override { ++begun; }
    void EndTransaction(KtDbEntity*, KtDbDrawing*) override { ++ended; }
};

TEST_F(KtDbTextTest, ControlsChangeTheBarsTextInsideATransaction)
{
    KtDbText t;
    SetText(t, "ab cd");
    TextBar bar;
    bar.entity = &t;
    KtCtl_TextHeight height;
    height.SetBar(&bar);
    ASSERT_TRUE(height.Init());
    // UpdateOnChange carries the value from the text to the control and ApplyNumber carries it
    // back. The change has to be enclosed in exactly one begin and one end.
    height.UpdateOnChange();
    EXPECT_EQ(height.GetField().values[0], 1.0);
    height.ApplyNumber(0, 2.0);
    EXPECT_EQ(t.fragments()[0].Height(), 2.0);
    EXPECT_EQ(bar.begun, 1);
    EXPECT_EQ(bar.ended, 1);

    KtCtl_TextAngleZ angle;
    angle.SetBar(&bar);
    angle.ApplyNumber(0, kPi / 4);
    EXPECT_DOUBLE_EQ(double(t.rotation()), kPi / 4);

    KtCtl_TextAlign align;
    align.SetBar(&bar);
    ASSERT_TRUE(align.Init());
    EXPECT_EQ(align.GetTableId(), 32);
    align.ApplyRow(7);
    EXPECT_EQ(t.alignment(), 7);

    KtCtl_TextFont font;
    font.SetBar(&bar);
    font.ApplyRow(KtFakeTextHost::kVectorFont);
    EXPECT_EQ(t.fragments()[0].Font(), 1u);
    font.UpdateOnChange();
    EXPECT_EQ(font.GetRow(), 1);

    KtCtl_TextWrapWidth wrap;
    wrap.SetBar(&bar);
    ASSERT_TRUE(wrap.Init());
    wrap.UpdateOnChange();
    // The check box shows whether the text has a wrap width. A number of 6 switches the wrap on,
    // and clearing the box sets the width to 0 and disables the field.
    EXPECT_FALSE(wrap.GetCheck());
    wrap.ApplyNumber(0, 6.0);
    EXPECT_EQ(t.WrapWidth(), 6.0);
    wrap.UpdateOnChange();
    EXPECT_TRUE(wrap.IsFieldEnabled());
    wrap.ApplyCheck(false);
    EXPECT_EQ(t.WrapWidth(), 0.0);
    EXPECT_FALSE(wrap.IsFieldEnabled());

    KtCtl_TextBorder border;
    border.SetBar(&bar);
    border.ApplyCheck(true);
    EXPECT_TRUE(t.Flags() & KtDbText::kFlagBorder);
    KtCtl_TextIsFormula formula;
    formula.SetBar(&bar);
    // This comes after the wrap was switched off. Setting a wrap width afterwards would clear the
    // formula flag again.
    formula.ApplyCheck(true);
    EXPECT_TRUE(t.IsFormula());
    formula.UpdateOnChange();
    EXPECT_TRUE(formula.GetCheck());

    KtDbText other;
    KtCtl_TextHeight lonely;
    TextBar empty;
    lonely.SetBar(&empty);
    lonely.Init();
    // The bar has no entity, so there is nothing to change. The number stays in the field and no
    // transaction is opened.
    lonely.ApplyNumber(0, 9.0);
    EXPECT_EQ(lonely.GetField().values[0], 9.0) << "without a text the field shows the value";
    EXPECT_EQ(empty.begun, 0);
}

TEST_F(KtDbTextTest, StretchesFlatteningAndPlacement)
{
    KtDbText t;
    SetText(t, "a");
    t.setPosition(KtGePoint3d(1, 1, 0));
    KtStretch st;
    st.displacement = AcGeVector3d(2, 3, 0);
    KtSet set;
    EXPECT_EQ(t.Stretch2D(st, set), 1);
    EXPECT_EQ(t.position(), KtGePoint3d(3, 4, 0));
    // In copy mode the text stays at (3, 4) and a moved copy is put into the set: (3, 4) plus (2,
    // 3) is (5, 7).
    st.mode = KtStretch::kModeCopy;
    EXPECT_EQ(t.Stretch2D(st, set), 1);
    ASSERT_EQ(set.GetEntityCount(), 1);
    EXPECT_EQ(static_cast<KtDbText*>(set.Entities()[0])->position(), KtGePoint3d(5, 7, 0));
    EXPECT_EQ(t.position(), KtGePoint3d(3, 4, 0));
    // The copy is deleted by hand, and ClearArray then drops the pointer so that the set no longer
    // refers to a deleted entity.
    delete set.Entities()[0];
    set.ClearArray();

    // A height of 2e-6 already counts as 3D, so flattening has something to remove.
    t.setPosition(KtGePoint3d(3, 4, 2e-6));
    EXPECT_TRUE(t.Is3D());
    // The unique_ptr holds the set, while the flattened text in it is deleted separately below.
    std::unique_ptr<KtSet> flat(t.Flatten(AcGePlane::kXYPlane));
    ASSERT_TRUE(flat);
    auto* f = static_cast<KtDbText*>(flat->Entities()[0]);
    EXPECT_EQ(f->position(), KtGePoint3d(3, 4, 0));
    EXPECT_FALSE(f->Is3D());
    EXPECT_EQ(f->textString(), "a");
    delete f;
    KtGePoint3d about;
    EXPECT_EQ(t.GetAbout(about), 1);
    EXPECT_EQ(about, t.position());
    for (int c : {20, 21, 256, 257, 258, 259, 419})
        EXPECT_EQ(t.IsSelectable(c, 0), 1) << c;
    EXPECT_EQ(t.GetTYPE(), 9);
    EXPECT_EQ(t.Class(), 5);
    // Compares addresses: the registry must return the class object itself for type 9, the number
    // GetTYPE gives.
    EXPECT_EQ(KtDbClassRegistry::FindByType(9), &KtDbText::classKtDbText) << "the reader makes texts";
}

} // namespace
