// Text runs: plain text in and out, widths with tabs and fallbacks, places in
// the text, formulas, formatting part of a run, character edits and the run
// record of the native file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "core/text/KtTextFragmentArray.h"
#include "core/text/tests/KtFakeTextServices.h"
#include "geometry/primitives/KtGeSize.h"
#include "platform/PfArchive.h"
#include "platform/PfFile.h"

namespace {

using F = KtTextFragment;

// Puts text runs and their lists through splitting, joining, measuring, editing and the native
// record, and compares the results with literals. MakeRun and List build the input, and Shape
// turns a list into one string, so a changed break or flag shows in a single comparison. Widths
// come from whichever KtFakeTextServices object is in scope, as no test hands it to a run, so it
// must live as long as the measuring does. FakeOwner stands above a list and supplies the tab
// width and width factor. Record tests build bytes with the Put helpers and get the opposite
// direction from Saved.
class FakeOwner : public KtTextOwner {
public:
    double widthFactor = 1.0, tab = 0.5;
    int dirty = 0;
    double WidthFactor() const override { return widthFactor; }
    double TabWidth() const override { return tab; }
    // Counts the calls, so a test can see that a change in the list reached its owner.
    void SetExtentDirty() override { ++dirty; }
};

// Font, colour and offset stay at their defaults. The flags are set as a whole, so a paragraph end
// or wrap is passed in here together with bold or formula.
F MakeRun(const char* text, std::uint32_t flags = 0, double height = 1.0)
{
    F run;
    run.SetText(text);
    run.SetFlags(flags);
    run.SetHeight(height);
    return run;
}

// The list has no owner. A test that depends on the owner's tab width builds its list by hand and
// calls SetParent before adding runs.
KtTextFragmentArray List(std::initializer_list<F> runs)
{
    KtTextFragmentArray list;
    for (const F& run : runs)
        list.Add(run);
    return list;
}

// "text|flags" per run, so a whole list compares in one line.
std::string Shape(const KtTextFragmentArray& list)
{
    // The letters follow in the fixed order L, W, F, B, so a bold run at a paragraph end reads
    // "[cd]LB". Height, offset, font and colour do not appear, and a test that changes one of them
    // has to check it separately.
    std::string out;
    for (int i = 0; i < list.GetSize(); ++i) {
        if (i)
            out += ' ';
        out += std::string("[") + list[i].Text() + "]";
        if (list[i].Flags() & F::kLineEnd)
            out += 'L';
        if (list[i].Flags() & F::kWrapEnd)
            out += 'W';
        if (list[i].Flags() & F::kFormula)
            out += 'F';
        if (list[i].Flags() & F::kBold)
            out += 'B';
    }
    return out;
}

TEST(KtTextPlainText, LinesBecomeRunsAndComeBack)
{
    KtTextFragmentArray list;
    list.SetToText("ab\r\ncd\ref", F());
    // CR LF counts as one break and a lone CR as another. The last line has no break after it, so
    // its run carries no L.
    EXPECT_EQ(Shape(list), "[ab]L [cd]L [ef]");
    // With no buffer the call returns the size needed: three lines of 2 bytes, two breaks of 2
    // bytes and the terminator make 11. The lone CR of the input comes back as CR LF.
    EXPECT_EQ(list.GetText(nullptr, 0), 11);
    char out[11];
    EXPECT_EQ(list.GetText(out, sizeof out), 11);
    EXPECT_STREQ(out, "ab\r\ncd\r\nef");
    char small[4] = "zzz";
    // A short buffer gets what fits and a terminator, here 3 bytes and a zero, even if that cuts a
    // CR LF in half. The result is still the full 11, which tells the caller that text was cut.
    EXPECT_EQ(list.GetText(small, sizeof small), 11);
    EXPECT_STREQ(small, "ab\r");
    for (int i = 0; i < list.GetSize(); ++i)
        EXPECT_EQ(list[i].Parent(), &list);
}

TEST(KtTextPlainText, BreaksEmptyLinesAndLongLines)
{
    struct Row { const char* name; std::string text; std::string shape; };
    // A break ends the line before it and does not open a new one, so "a\r\n" is one run, while
    // "a\n\rb" has an empty line between its two breaks.
    const Row rows[] = {
        {"empty", "", ""},
        {"lone LF between", "a\n\nb", "[a]L []L [b]"},
        {"trailing break", "a\r\n", "[a]L"},
        {"LF CR is two breaks", "a\n\rb", "[a]L []L [b]"},
    };
    for (const Row& row : rows) {
        KtTextFragmentArray list;
        list.SetToText(row.text.c_str(), F());
        EXPECT_EQ(Shape(list), row.shape) << row.name;
    }
    KtTextFragmentArray list;
    // The second argument lends its format to the new runs, here bold. Of the 300 characters 256
    // are kept and the rest dropped, not carried into a second run.
    list.SetToText(std::string(300, 'q').c_str(), MakeRun("", F::kBold));
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ(list[0].NumBytes(), 256u);
    EXPECT_EQ(list[0].Flags(), F::kBold);
    // A line of two-byte characters is cut by characters, never inside one.
    std::string wide;
    for (int i = 0; i < 300; ++i)
        wide += "\xC3\xA9";
    // The call replaces the earlier contents. The limit counts characters, so 256 of them take 512
    // bytes here.
    list.SetToText(wide.c_str(), F());
    EXPECT_EQ(list[0].NumCharacters(), 256u);
    EXPECT_EQ(list[0].NumBytes(), 512u);
}

TEST(KtTextWidths, TabsStopAtTheOwnersTabWidth)
{
    KtFakeTextServices services;
    FakeOwner owner;
    KtTextFragmentArray list;
    list.SetParent(&owner);
    list.Add(MakeRun("\tW", 0, 0.25));
    std::vector<float> widths;
    // The run starts 0.3 along its line and the next tab stop is at 0.5, so the tab is 0.2 wide.
    // The W is two ems in the fake font, at height 0.25 that is 0.5.
    list[0].CharWidths(0.3, widths);
    ASSERT_EQ(widths.size(), 2u);
    EXPECT_NEAR(widths[0], 0.2, 1e-6);
    EXPECT_NEAR(widths[1], 0.5, 1e-6);
    EXPECT_GT(owner.dirty, 0);
    EXPECT_EQ(services.lastWidthFactor, 1.0);

    // A tab width of zero has no next stop to move to, so the tab gets no width at all.
    owner.tab = 0.0;
    // Widths are kept once measured. The owner's tab changed without the run being told, so they
    // have to be worked out again.
    list[0].RecalcCharWidths(0.3);
    list[0].CharWidths(0.3, widths);
    EXPECT_EQ(widths[0], 0.0f);
}

TEST(KtTextWidths, RunsContinueTheirLineAndRestartAfterABreak)
{
    KtFakeTextServices services;
    FakeOwner owner;
    owner.tab = 1.0;
    KtTextFragmentArray list;
    list.SetParent(&owner);
    list.Add(MakeRun("a", 0, 0.25));       // 0.25 wide
    list.Add(MakeRun("\t", F::kLineEnd));  // tab from 0.25 to 1
    list.Add(MakeRun("\t"));               // new line: a whole tab
    // A run's start is the sum of the runs before it on the same line, and the paragraph end on
    // the second run sets the third back to 0.
    EXPECT_NEAR(list[1].Width(), 0.75, 1e-6);
    EXPECT_NEAR(list[2].Width(), 1.0, 1e-6);
    KtGeSize2d size;
    // The result is the index of the run after the line, so a caller can go on from there. The
    // width is 0.25 + 0.75 and the height that of the tallest run.
    EXPECT_EQ(list.GetLineSize(0, size), 2);
    EXPECT_NEAR(size.width, 1.0, 1e-6);
    EXPECT_EQ(size.height, 1.0);
    // A start past the last run gives the same index back and an empty size, which ends such a
    // walk.
    EXPECT_EQ(list.GetLineSize(3, size), 3);
    EXPECT_EQ(size.width, 0.0);
}

TEST(KtTextWidths, FallbacksAndDefaults)
{
    {
        KtFakeTextServices services;
        F run = MakeRun("x!a", 0, 2.0);
        std::vector<float> widths;
        run.CharWidths(0.0, widths);
        // Untrusted advances take the font's average, 0.75 em.
        EXPECT_EQ(widths, (std::vector<float>{1.5f, 1.5f, 2.0f}));
        // This run has no list and so no owner. The width factor then comes from the services: 0.6
        // without a drawing, 0.8 with one.
        EXPECT_EQ(services.lastWidthFactor, 0.6);
        services.hasDrawing = true;
        // Without this the widths measured at 0.6 would still be returned.
        run.ClearWidthCache();
        run.CharWidths(0.0, widths);
        EXPECT_EQ(services.lastWidthFactor, 0.8);
        // The average is that of the width factor measured at.
        EXPECT_EQ(widths, (std::vector<float>{2.0f, 2.0f, 2.0f}));
        F empty;
        EXPECT_EQ(empty.Width(), 0.0);
        empty.CharWidths(0.0, widths);
        // An empty run still yields one entry, a zero, so the vector is not empty.
        EXPECT_EQ(widths, std::vector<float>{0.0f});
    }
    // Without any services a character is half an em.
    F run = MakeRun("ab", 0, 2.0);
    // Two characters of half an em at height 2.0 make 2.0.
    EXPECT_EQ(run.Width(), 2.0);
}

TEST(KtTextPlaces, PositionsAndCharactersMapBothWays)
{
    // A paragraph end takes up one character of its own. "ab" holds characters 0 and 1, its end is
    // character 2, and "cd" therefore starts at 3.
    const KtTextFragmentArray list = List({MakeRun("ab", F::kLineEnd), MakeRun("cd")});
    const struct { unsigned run, ch, character; } toChar[] = {{0, 0, 0}, {0, 2, 2}, {1, 0, 3}, {1, 2, 5}};
    for (const auto& row : toChar)
        EXPECT_EQ(list.TextPosToCharacter(KtTextPos(row.run, row.ch)), row.character) << row.run << "," << row.ch;
    const struct { unsigned character; std::uint32_t pos; } toPos[] = {
        {0, KtTextPos(0, 0)}, {1, KtTextPos(0, 1)}, {2, KtTextPos(0, 2)}, {3, KtTextPos(1, 0)},
        {4, KtTextPos(1, 1)}, {5, KtTextPos(1, 2)}, {6, KtTextPos(1, 2)}, {7, 0}, {100, 0}};
    // The text ends at character 5. One past that still maps to the end, and anything further
    // gives 0, which is also the place of the first character, so 0 alone does not tell a refusal.
    for (const auto& row : toPos)
        EXPECT_EQ(list.CharacterToTextPos(row.character), row.pos) << row.character;
    // The end of a run that is no paragraph end is the start of the next.
    const KtTextFragmentArray wrapped = List({MakeRun("ab", F::kWrapEnd), MakeRun("cd")});
    // A wrap takes up no character, so character 2 could be the end of run 0 or the start of run
    // 1.
    EXPECT_EQ(wrapped.CharacterToTextPos(2), KtTextPos(1, 0));
}

TEST(KtTextPlaces, PlacesPastSixteenBitsAreRefused)
{
    // SetText keeps all 70000 characters, as the limit of 256 belongs to SetToText.
    KtTextFragmentArray list = List({MakeRun(std::string(70000, 'a').c_str())});
    EXPECT_EQ(list.CharacterToTextPos(65535), KtTextPos(0, 65535));
    // A character index of 65536 no longer fits its part of the packed place, so the result is 0
    // and not a place in some other run.
    EXPECT_EQ(list.CharacterToTextPos(65536), 0u);
    EXPECT_EQ(list.CharacterToTextPos(70000), 0u);
}

TEST(KtTextFormulas, RunsOfTheirOwn)
{
    struct Row { const char* name; KtTextFragmentArray in; std::string shape; };
    // When a run is split, its paragraph end moves to the last piece. A formula that spans runs
    // becomes one run with the format of the run it starts in, and a wrap inside it goes. A
    // paragraph end stops the search for the closing sign.
    const Row rows[] = {
        {"escaped sign", List({MakeRun("a\\<b")}), "[a\\<b]"},
        {"split three ways", List({MakeRun("x <f> y", F::kLineEnd)}), "[x ] [<f>]F [ y]L"},
        {"spans runs and a wrap", List({MakeRun("a<b", F::kBold), MakeRun("c", F::kWrapEnd), MakeRun("d>e")}),
         "[a]B [<bcd>]FB [e]"},
        {"no end before the paragraph end", List({MakeRun("a<b", F::kLineEnd), MakeRun("c>d <e>")}),
         "[a<b]L [c>d ] [<e>]F"},
        {"no end at all", List({MakeRun("<<<")}), "[<<<]"},
        {"whole run", List({MakeRun("<f>", F::kLineEnd)}), "[<f>]LF"},
    };
    for (const Row& row : rows) {
        // Works on a copy, as CheckFormulas changes the list and the rows are const.
        KtTextFragmentArray list = row.in;
        list.CheckFormulas();
        EXPECT_EQ(Shape(list), row.shape) << row.name;
    }
}

TEST(KtTextFormulas, ManyOpenSignsTakeBoundedWork)
{
    KtTextFragmentArray list;
    // One run of 256 signs and forty of 250 give 10256 open signs and no closing one. Searching to
    // the end from each sign would take over 50 million steps.
    list.SetToText(std::string(10000, '<').c_str(), F());
    for (int i = 0; i < 40; ++i)
        list.Add(MakeRun(std::string(250, '<').c_str()));
    list.CheckFormulas();
    EXPECT_EQ(list.GetSize(), 41);
    EXPECT_EQ(list[0].Flags() & F::kFormula, 0u);
}

TEST(KtTextFormulas, ClearingJoinsRunsOfOneFormat)
{
    KtTextFragmentArray list = List({MakeRun("x ", F::kLineEnd), MakeRun("<f>", F::kFormula), MakeRun(" y", F::kLineEnd),
                                     MakeRun("<g>", F::kFormula | F::kBold), MakeRun("z")});
    // Neighbours are joined if their formats match once the formula flag is gone and no paragraph
    // end lies between them. "x " stays apart for its paragraph end, and "<g>" and "z" for the
    // bold.
    list.ClearFormulas();
    EXPECT_EQ(Shape(list), "[x ]L [<f> y]L [<g>]B [z]");
    KtTextFragmentArray again = List({MakeRun("x "), MakeRun("<f>"), MakeRun(" y", F::kLineEnd)});
    again.CheckFormulas();
    again.ClearFormulas();
    // Splitting and joining undo each other, and the three runs of the input, alike in format, end
    // as one.
    EXPECT_EQ(Shape(again), "[x <f> y]L");
}

TEST(KtTextFormat, PartOfARunGetsItsOwnRun)
{
    F bold = MakeRun("", F::kBold);
    {
        KtTextFragmentArray list = List({MakeRun("abcd", F::kLineEnd)});
        // The range is half open, from character 1 up to but not including 2. The mask names what
        // is taken from the pattern run; its text is not used.
        EXPECT_EQ(list.SetFormat(0, 1, 2, bold, F::kBold), 1);
        EXPECT_EQ(Shape(list), "[a] [b]B [cd]L");
    }
    {
        KtTextFragmentArray list = List({MakeRun("abcd", F::kLineEnd)});
        EXPECT_EQ(list.SetFormat(0, 0, 4, bold, F::kBold), 1);
        EXPECT_EQ(Shape(list), "[abcd]LB");
    }
    {
        KtTextFragmentArray list = List({MakeRun("abcd", F::kLineEnd)});
        // The second piece takes the paragraph end along, and the first must lose it or the line
        // would break in the middle.
        EXPECT_EQ(list.SetFormat(0, 2, 4, bold, F::kBold), 1);
        EXPECT_EQ(Shape(list), "[ab] [cd]LB");
    }
    {
        KtTextFragmentArray list = List({MakeRun("abcd", F::kBold)});
        // A result of 0 means nothing changed. The run must not be split when the part already has
        // the format, or repeated calls would leave ever more pieces.
        EXPECT_EQ(list.SetFormat(0, 1, 2, bold, F::kBold), 0);
        EXPECT_EQ(Shape(list), "[abcd]B");
    }
    {
        F tall = MakeRun("", 0, 3.0);
        KtTextFragmentArray list = List({MakeRun("abcd")});
        // With the height alone in the mask, the pattern's other properties stay out and the rest
        // of the run keeps 1.0.
        EXPECT_EQ(list.SetFormat(0, 0, 1, tall, F::kFormatHeight), 1);
        EXPECT_EQ(list[0].Height(), 3.0);
        EXPECT_EQ(list[1].Height(), 1.0);
        EXPECT_EQ(Shape(list), "[a] [bcd]");
    }
}

TEST(KtTextFormat, SameFormatIgnoresLineBreaks)
{
    EXPECT_TRUE(MakeRun("a", F::kLineEnd).IsSameFormat(MakeRun("b", F::kWrapEnd)));
    EXPECT_FALSE(MakeRun("a", F::kBold).IsSameFormat(MakeRun("a")));
    EXPECT_FALSE(MakeRun("a", 0, 1.0).IsSameFormat(MakeRun("a", 0, 2.0)));
    F moved = MakeRun("a");
    moved.SetOffset(0.1);
    EXPECT_FALSE(moved.IsSameFormat(MakeRun("a")));
}

TEST(KtTextEdits, InsertAndDeleteCharacters)
{
    // op 0 inserts s at character a and ignores b; op 1 deletes between a and b and ignores s.
    struct Row { const char* name; std::uint32_t flags; int op; unsigned a, b; const char* s; int result; const char* text; };
    // Places count characters, not bytes: the text has 3 characters in 4 bytes. The "b" stands in
    // a literal of its own because it is a hex digit and would otherwise join the escape before
    // it. Deleting the place after the last character reports 1 if a paragraph end is there,
    // though the text stays the same.
    const Row rows[] = {
        {"insert front", 0, 0, 0, 0, "x", 1, "xa\xC3\xA9" "b"},
        {"insert after two-byte char", 0, 0, 2, 0, "x", 1, "a\xC3\xA9xb"},
        {"insert at end", 0, 0, 3, 0, "x", 1, "a\xC3\xA9" "bx"},
        {"insert past end", 0, 0, 4, 0, "x", 0, "a\xC3\xA9" "b"},
        {"insert empty", 0, 0, 1, 0, "", 0, "a\xC3\xA9" "b"},
        {"delete two-byte char", 0, 1, 1, 2, nullptr, 1, "ab"},
        {"delete swapped", 0, 1, 2, 1, nullptr, 1, "ab"},
        {"delete to past end", 0, 1, 1, 9, nullptr, 1, "a"},
        {"delete nothing", 0, 1, 1, 1, nullptr, 0, "a\xC3\xA9" "b"},
        {"delete past last", 0, 1, 3, 4, nullptr, 0, "a\xC3\xA9" "b"},
        {"paragraph end place", F::kLineEnd, 1, 3, 4, nullptr, 1, "a\xC3\xA9" "b"},
    };
    for (const Row& row : rows) {
        F run = MakeRun("a\xC3\xA9" "b", row.flags);
        const int result = row.op == 0 ? run.InsertChars(row.a, row.s) : run.DeleteChars(row.a, row.b);
        EXPECT_EQ(result, row.result) << row.name;
        EXPECT_STREQ(run.Text(), row.text) << row.name;
    }
    F run = MakeRun("a\xC3\xA9");
    // Read once before the edit, so a wide copy kept from here would show up as stale after the
    // insertion.
    EXPECT_EQ(run.WText(), u"a\u00e9");
    run.InsertChars(0, "z");
    EXPECT_EQ(run.WText(), u"za\u00e9");
    run.SetWText(u"\u00fcb");
    EXPECT_STREQ(run.Text(), "\xC3\xBC" "b");
}

TEST(KtTextRuns, CopiesBelongToTheirList)
{
    FakeOwner owner;
    KtTextFragmentArray a = List({MakeRun("a"), MakeRun("b")});
    a.SetParent(&owner);
    KtTextFragmentArray b;
    b = a;
    EXPECT_EQ(b.Parent(), &owner);
    // The new list takes over the owner, but its runs must point to the list they are in. Pointing
    // to the source list, they would dangle once it is gone.
    for (int i = 0; i < b.GetSize(); ++i)
        EXPECT_EQ(b[i].Parent(), &b);
    EXPECT_THROW(b[2], std::out_of_range);
    EXPECT_THROW(b[-1], std::out_of_range);
    F plain;
    EXPECT_EQ(plain.Font(), F::kNoFont);
    EXPECT_EQ(plain.Height(), 0.0);
    EXPECT_EQ(plain.NumCharacters(), 0u);
}

std::vector<std::uint8_t> Saved(const F& run)
{
    PfMemFile file;
    KtSaveContext save(nullptr, &file);
    run.Save_CAD3D(save);
    // Flushed before the bytes are taken, so nothing held back by the context is missing from the
    // result.
    save.Flush();
    return file.GetData();
}

// Writes the low byte first whatever the byte order of the machine: 0.25 becomes six zero bytes,
// then D0 and 3F.
void PutDouble(std::vector<std::uint8_t>& out, double v)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

void PutWord(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Holds for texts shorter than 255 bytes. The length is a single byte here, and 0xFF in its place
// starts the longer forms used further down.
void PutText(std::vector<std::uint8_t>& out, const std::string& s)
{
    out.push_back(static_cast<std::uint8_t>(s.size()));
    out.insert(out.end(), s.begin(), s.end());
}

TEST(KtTextRecord, GoldenRecordWithAPaletteColour)
{
    KtFakeTextServices services;
    F run = MakeRun("ab", F::kBold | F::kLineEnd, 0.25);
    run.SetOffset(-0.5);
    run.SetFont(KtFakeTextServices::kGothic);
    run.SetColor(KtFakeTextServices::kMoss);
    std::vector<std::uint8_t> expected;
    PutText(expected, "ab");
    PutDouble(expected, 0.25);
    PutDouble(expected, -0.5);
    PutText(expected, "Gothic");
    // A colour of 16 or more is followed by its name and RGB value, so these two fields are
    // present here and absent for small indices.
    PutWord(expected, 20);
    PutText(expected, "Moss");
    PutWord(expected, KtFakeTextServices::kMossRgb);
    PutWord(expected, 0x81);
    EXPECT_EQ(Saved(run), expected);

    PfMemFile file(expected);
    KtLoad load(nullptr, &file);
    F back;
    back.Load_CAD3D(load);
    EXPECT_STREQ(back.Text(), "ab");
    EXPECT_EQ(back.Height(), 0.25);
    EXPECT_EQ(back.Offset(), -0.5);
    EXPECT_EQ(back.Font(), KtFakeTextServices::kGothic);
    EXPECT_EQ(back.Color(), KtFakeTextServices::kMoss);
    EXPECT_EQ(back.Flags(), 0x81u);
    // The code page is not in the record; it follows from the font found by name.
    EXPECT_EQ(back.GetCodePage(), 932);
}

TEST(KtTextRecord, IndexColoursAndUnknownNames)
{
    KtFakeTextServices services;
    std::vector<std::uint8_t> bytes;
    PutText(bytes, "q");
    PutDouble(bytes, 1.0);
    PutDouble(bytes, 0.0);
    PutText(bytes, "NoSuchFont");
    PutWord(bytes, 40);
    PutText(bytes, "NoSuchColour");
    PutWord(bytes, 0x123456);
    PutWord(bytes, 0);
    PfMemFile file(bytes);
    KtLoad load(nullptr, &file);
    F run;
    run.Load_CAD3D(load);
    // An unknown font name falls back to Arial, and an unknown colour name to the match the
    // services give for the RGB value.
    EXPECT_EQ(run.Font(), KtFakeTextServices::kArial);
    EXPECT_EQ(run.Color(), KtFakeTextServices::kNearest);

    // Colours below 16 are indices only: no name, no RGB.
    F red = MakeRun("r");
    red.SetColor(1);
    // Text with its length byte, height, offset, the length byte of an empty font name, colour and
    // flags: 27 bytes.
    EXPECT_EQ(Saved(red).size(), 2u + 8 + 8 + 1 + 4 + 4);
}

// A run's single-byte text is in its font's code page: records written by
// hand with the bytes of the Windows-1251, Shift-JIS and Windows-1252 tables.
TEST(KtTextRecord, SingleByteTextIsInTheCodePageOfItsFont)
{
    KtFakeTextServices services;
    const struct {
        const char* font;
        std::string bytes;
        const char* utf8;
    } rows[] = {
        {"Arial Cyr", "\xCF\xF0\xE8\xE2\xE5\xF2", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},
        {"Gothic", "\x93\xFA\x96\x7B", "\xE6\x97\xA5\xE6\x9C\xAC"},
        {"Arial", "caf\xE9", "caf\xC3\xA9"},
    };
    // The font name comes after the text in the record, so the bytes can't be decoded until the
    // font has been read.
    for (const auto& row : rows) {
        std::vector<std::uint8_t> bytes;
        PutText(bytes, row.bytes);
        PutDouble(bytes, 0.25);
        PutDouble(bytes, 0.0);
        PutText(bytes, row.font);
        PutWord(bytes, 0);
        PutWord(bytes, 0);
        PfMemFile file(bytes);
        KtLoad load(nullptr, &file);
        F run;
        run.Load_CAD3D(load);
        EXPECT_STREQ(run.Text(), row.utf8) << row.font;
        // Written back in the same code page, byte for byte.
        EXPECT_EQ(Saved(run), bytes) << row.font;
    }
}

// A text the font's code page cannot hold is written in the UTF-16 form and
// reads back whole.
TEST(KtTextRecord, TextTheFontCannotHoldIsWrittenWide)
{
    KtFakeTextServices services;
    F run = MakeRun("\xD0\x9F\xC3\xA9");
    run.SetFont(KtFakeTextServices::kCyrillic);
    const std::vector<std::uint8_t> bytes = Saved(run);
    // Three marker bytes, a count of 2 UTF-16 units, then U+041F and U+00E9 with the low byte
    // first. Windows-1251 has the first letter but not the second.
    const std::vector<std::uint8_t> wide{0xFF, 0xFE, 0xFF, 2, 0x1F, 0x04, 0xE9, 0x00};
    // Stops the test before std::equal could read past the end of a shorter record.
    ASSERT_GE(bytes.size(), wide.size());
    EXPECT_TRUE(std::equal(wide.begin(), wide.end(), bytes.begin()));
    PfMemFile file(bytes);
    KtLoad load(nullptr, &file);
    F back;
    back.Load_CAD3D(load);
    EXPECT_STREQ(back.Text(), "\xD0\x9F\xC3\xA9");
}

TEST(KtTextRecord, DamagedRecordsLeaveTheRunAsItWas)
{
    std::vector<std::uint8_t> bytes;
    PutText(bytes, "q");
    // The record is complete and well formed apart from a height that is not a number.
    PutDouble(bytes, std::numeric_limits<double>::quiet_NaN());
    PutDouble(bytes, 0.0);
    PutText(bytes, "");
    PutWord(bytes, 0);
    PutWord(bytes, 0);
    F run = MakeRun("keep");
    {
        PfMemFile file(bytes);
        KtLoad load(nullptr, &file);
        EXPECT_THROW(run.Load_CAD3D(load), PfArchiveError);
    }
    // Ten bytes hold the text and the height, so the record also breaks off before the offset.
    bytes.resize(10);
    PfMemFile file(bytes);
    KtLoad load(nullptr, &file);
    EXPECT_ANY_THROW(run.Load_CAD3D(load));
    // The text "q" had been read before each failure, so the run may take over its new values only
    // once the whole record has proved good.
    EXPECT_STREQ(run.Text(), "keep");
    // A text said to be 2^31 bytes long in a record of a few bytes.
    const std::vector<std::uint8_t> huge{0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x80, 'a', 'b'};
    PfMemFile hugeFile(huge);
    KtLoad hugeLoad(nullptr, &hugeFile);
    EXPECT_ANY_THROW(run.Load_CAD3D(hugeLoad));
    EXPECT_STREQ(run.Text(), "keep");
}

TEST(KtTextLineCount, LastLineWithText)
{
    // Blank lines count when text follows them, so "a\n\nb\n\n" has 3 lines, but not after the
    // last text.
    const struct { const char* text; int count; } rows[] = {
        {"", 0}, {"\n\n", 0}, {"a", 1}, {"a\n\nb\n\n", 3}, {"\r\nx\r\n", 2}};
    for (const auto& row : rows)
        EXPECT_EQ(CAD_TextLineCount(row.text), row.count) << row.text;
    EXPECT_EQ(CAD_TextLineCount(nullptr), 0);
}

} // namespace
