// Text runs into the editor's rich text buffer and back, without a window:
// runs merge by format, line ends, the "by" colours, unknown faces, heights
// at whole twips, long lines read whole and the same runs as a character by
// character reading of the buffer gives.
#include <gtest/gtest.h>

#include <wx/init.h>
#include <wx/richtext/richtextbuffer.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/editwx/KtRichEditMap.h"
#include "core/text/KtTextFragmentArray.h"
#include "core/text/tests/KtFakeTextServices.h"

namespace {

using F = KtTextFragment;

// Starts the toolkit for the whole program without opening a window. The initializer is held in a
// member so that TearDown can end the toolkit at a known point, after the last test and before
// static objects are destroyed.
class WxToolkit : public testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        // A writable array, because argv takes char* and not const char*. All three are static so
        // that they outlast the call, and argv ends in a null pointer as main's does.
        static char name[] = "kt2_editwx_map_tests";
        static char* argv[] = {name, nullptr};
        m_init = std::make_unique<wxInitializer>(argc, argv);
        ASSERT_TRUE(m_init->IsOk());
    }
    void TearDown() override { m_init.reset(); }

private:
    std::unique_ptr<wxInitializer> m_init;
};
const testing::Environment* const g_toolkit = testing::AddGlobalTestEnvironment(new WxToolkit);

// The reference height 0.25 shows as 240 twips.
constexpr double kFactor = 240.0 / 0.25;

// The defaults make a plain run of 240 twips at kFactor, so a test spells out just what it is
// about.
F Frag(const char* text, std::uint32_t flags = 0, double height = 0.25, std::int32_t color = 7,
      std::uint32_t font = KtFakeTextServices::kArial, double offset = 0.0)
{
    F run;
    run.SetText(text);
    run.SetFlags(flags);
    run.SetHeight(height);
    run.SetColor(color);
    run.SetFont(font);
    run.SetOffset(offset);
    return run;
}

KtTextFragmentArray Array(const std::vector<F>& runs)
{
    KtTextFragmentArray out;
    for (const F& run : runs)
        out.Add(run);
    return out;
}

// Fills a fresh buffer and reads it into a fresh array. Both ways must use the same factor, or
// heights would not come back: 0.25 * 960 = 240 twips, and 240 / 960 = 0.25.
KtTextFragmentArray RoundTrip(const KtTextFragmentArray& in, int layer = 0, double factor = kFactor)
{
    wxRichTextBuffer buffer;
    KtRichEditFill(buffer, nullptr, layer, in, factor);
    KtTextFragmentArray out;
    KtRichEditRead(nullptr, buffer, out, factor);
    return out;
}

struct Expect {
    std::string text;
    std::uint32_t flags;
};

// A wrong count leaves this function before the loop indexes either list. Flags are compared
// whole, so the line end bit counts as much as the effects do.
void ExpectRuns(const KtTextFragmentArray& got, const std::vector<Expect>& want)
{
    ASSERT_EQ(got.GetSize(), int(want.size()));
    for (int i = 0; i < got.GetSize(); ++i) {
        EXPECT_EQ(got[i].TextString(), want[size_t(i)].text) << "run " << i;
        EXPECT_EQ(got[i].Flags(), want[size_t(i)].flags) << "run " << i;
    }
}

class KtRichEditMapTest : public testing::Test {
protected:
    // No call in these tests names this object, yet the colour and font results expected below are
    // those of the fake services, so it has to live as long as the test.
    KtFakeTextServices services;
};

// The name becomes part of the test's name, so it must be unique in the list and hold just
// letters, digits and underscores.
struct LineCase {
    const char* name;
    std::vector<F> in;
    std::vector<Expect> out;
};

class KtRichEditLines : public KtRichEditMapTest, public testing::WithParamInterface<LineCase> {};

TEST_P(KtRichEditLines, RunsComeBackMergedByFormatAndSplitAtLineEnds)
{
    ExpectRuns(RoundTrip(Array(GetParam().in)), GetParam().out);
}

// Empty runs are kept or dropped by where they stand. "x" followed by two empty lines comes back
// as "x" with its line end alone, but an empty line with "y" after it stays. An empty run between
// "a" and "b" goes, and those two remain apart because their flags differ. An empty array comes
// back as one empty run and not as none.
INSTANTIATE_TEST_SUITE_P(Cases, KtRichEditLines,
    testing::Values(
        LineCase{"TwoBoldRunsMerge", {Frag("a", F::kBold), Frag("b", F::kBold)}, {{"ab", F::kBold}}},
        LineCase{"DifferentEffectsStayApart", {Frag("a", F::kBold), Frag("b", F::kItalic | F::kStrikeOut)},
                 {{"a", F::kBold}, {"b", F::kItalic | F::kStrikeOut}}},
        LineCase{"OnlyALineBreak", {Frag("", F::kLineEnd)}, {{"", F::kLineEnd}}},
        LineCase{"TwoHardLines", {Frag("x", F::kLineEnd), Frag("y")}, {{"x", F::kLineEnd}, {"y", 0}}},
        LineCase{"TrailingEmptyLinesGo", {Frag("x", F::kLineEnd), Frag("", F::kLineEnd), Frag("", F::kLineEnd)},
                 {{"x", F::kLineEnd}}},
        LineCase{"AnEmptyLineBetweenStays", {Frag("x", F::kLineEnd), Frag("", F::kLineEnd), Frag("y")},
                 {{"x", F::kLineEnd}, {"", F::kLineEnd}, {"y", 0}}},
        LineCase{"AnEmptyRunInsideALineGoes", {Frag("a"), Frag(""), Frag("b", F::kUnderline)},
                 {{"a", 0}, {"b", F::kUnderline}}},
        LineCase{"TabsAndWideCharactersStay", {Frag("a\tb \xE2\x82\xAC\xF0\x9F\x8C\xB9")},
                 {{"a\tb \xE2\x82\xAC\xF0\x9F\x8C\xB9", 0}}},
        LineCase{"NoRunsIsOneEmptyRun", {}, {{"", 0}}}),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST_F(KtRichEditMapTest, ByLayerAndByBlockColoursSurviveTheShownColour)
{
    // Layer 7 draws everything red: the control shows red, the runs keep
    // their "by" entries, and colour 20 comes back as what red is nearest to.
    const KtTextFragmentArray out =
        RoundTrip(Array({Frag("l", 0, 0.25, -1), Frag("b", 0, 0.25, -2), Frag("c", 0, 0.25, 20)}), 7);
    ASSERT_EQ(out.GetSize(), 3);
    EXPECT_EQ(out[0].Color(), -1);
    EXPECT_EQ(out[1].Color(), -2);
    // An explicit colour is read from what the control shows, so 20 drawn in red does not come
    // back as 20. The "by" entries have to travel beside the shown colour, or they would be lost
    // in the same way.
    EXPECT_EQ(out[2].Color(), 255);
    // Layer 0 does not recolour the text, so the shown grey leads back to the same entry.
    const KtTextFragmentArray plain = RoundTrip(Array({Frag("c", 0, 0.25, 20)}), 0);
    EXPECT_EQ(plain[0].Color(), 20) << "grey 20 is colour 20 again";
}

TEST_F(KtRichEditMapTest, FacesMapToFontRowsAndAnUnknownFaceToTheDefault)
{
    const KtTextFragmentArray out =
        RoundTrip(Array({Frag("g", 0, 0.25, 7, KtFakeTextServices::kGothic), Frag("c", 0, 0.25, 7,
                                                                              KtFakeTextServices::kCyrillic)}));
    ASSERT_EQ(out.GetSize(), 2);
    EXPECT_EQ(out[0].Font(), KtFakeTextServices::kGothic);
    EXPECT_EQ(out[1].Font(), KtFakeTextServices::kCyrillic);

    wxRichTextBuffer buffer;
    KtRichEditFill(buffer, nullptr, 0, Array({Frag("q")}), kFactor);
    wxRichTextAttr face;
    face.SetFontFaceName("Comic Garden");
    // Range ends are inclusive: 0 is the "q" and 1 the end of its paragraph. SetStyle changes just
    // what the attribute has set, here the face name, so the rest of the run's format stays.
    buffer.SetStyle(wxRichTextRange(0, 1), face);
    KtTextFragmentArray read;
    KtRichEditRead(nullptr, buffer, read, kFactor);
    ASSERT_EQ(read.GetSize(), 1);
    EXPECT_EQ(read[0].Font(), KtFakeTextServices::kArial);
}

// The twips are the expected whole values after rounding and limiting, for the height and for the
// offset.
struct HeightCase {
    const char* name;
    double height;
    double offset;
    long twips;
    long offsetTwips;
};

class KtRichEditHeights : public KtRichEditMapTest, public testing::WithParamInterface<HeightCase> {};

TEST_P(KtRichEditHeights, HeightsAndOffsetsGoAtWholeTwips)
{
    const HeightCase c = GetParam();
    // Checks the conversion alone first, then the whole way through a buffer, so a failure shows
    // which of the two is off.
    const KtRichFormat format = KtRichFormatOfFragment(nullptr, 0, Frag("h", 0, c.height, 7, 0, c.offset), kFactor);
    EXPECT_EQ(format.heightTwips, c.twips);
    EXPECT_EQ(format.offsetTwips, c.offsetTwips);
    const KtTextFragmentArray out = RoundTrip(Array({Frag("h", 0, c.height, 7, 0, c.offset)}));
    ASSERT_EQ(out.GetSize(), 1);
    // The height that comes back is the rounded one and not the input: 0.13 becomes 125 twips, and
    // 125 / 960 is about 0.1302. An offset keeps its sign, -0.0625 giving -60, while a negative
    // height becomes 0.
    EXPECT_DOUBLE_EQ(out[0].Height(), double(c.twips) / kFactor);
    EXPECT_DOUBLE_EQ(out[0].Offset(), double(c.offsetTwips) / kFactor);
}

// 0.13 * 960 = 124.8 and 0.0625 * 960 = 60; 1/1920 is half a twip, rounded up;
// heights that are no text height become 0, a huge one the largest held.
INSTANTIATE_TEST_SUITE_P(Cases, KtRichEditHeights,
    testing::Values(HeightCase{"Reference", 0.25, 0.0, 240, 0}, HeightCase{"RoundedUp", 0.13, 0.0625, 125, 60},
                    HeightCase{"HalfATwip", 0.5 / kFactor, -0.0625, 1, -60}, HeightCase{"Zero", 0.0, 0.0, 0, 0},
                    HeightCase{"Negative", -1.0, 0.0, 0, 0},
                    HeightCase{"NotANumber", std::nan(""), std::nan(""), 0, 0},
                    HeightCase{"Huge", 1e300, 0.0, 1000000000L, 0}),
    [](const testing::TestParamInfo<HeightCase>& info) { return std::string(info.param.name); });

TEST_F(KtRichEditMapTest, PastedTextWithoutTheMappingsNameTakesTheControlsSize)
{
    // This attribute carries a point size but no height noted by the mapping, so the size decides:
    // 10 points * 20 twips = 200. Each colour part of 20 is 0x14.
    wxRichTextAttr attr;
    attr.SetFontPointSize(10);
    attr.SetTextColour(wxColour(20, 20, 20));
    const KtRichFormat f = KtRichFormatFromAttr(attr);
    EXPECT_EQ(f.heightTwips, 200);
    EXPECT_EQ(f.color, 0x141414u);
    EXPECT_EQ(f.effects, 0u);
}

// The runs of the buffer read one character at a time, as the control's
// format of each character says: the reading the run walk must agree with.
KtTextFragmentArray ReadByCharacter(wxRichTextBuffer& buffer, double factor)
{
    KtTextFragmentArray out;
    const wxString all = buffer.GetText();
    // Counts positions over the whole buffer and is not reset for each line. A paragraph takes one
    // position more than its text, for its end.
    long pos = 0;
    std::vector<long> lineEnds;
    for (wxRichTextObjectList::compatibility_iterator node = buffer.GetChildren().GetFirst(); node;
         node = node->GetNext()) {
        const auto* p = wxDynamicCast(node->GetData(), wxRichTextParagraph);
        // The last position of a paragraph's range is its end mark, so the loop below stops before
        // it and reads text alone.
        lineEnds.push_back(p->GetRange().GetEnd());
    }
    for (std::size_t line = 0; line < lineEnds.size(); ++line) {
        bool open = false;
        KtRichFormat current;
        std::string text;
        for (; pos < lineEnds[line]; ++pos) {
            wxRichTextAttr attr;
            buffer.GetStyle(pos, attr);
            const KtRichFormat f = KtRichFormatFromAttr(attr);
            // A run is closed when the format changes. Without open, the first character of a line
            // would be compared with an empty format and could add a run without text.
            if (open && !(f == current)) {
                F run;
                KtRichFormatToFragment(nullptr, current, factor, run);
                run.SetText(text.c_str());
                out.Add(run);
                text.clear();
            }
            current = f;
            open = true;
            // Equal bounds give one character, as the range includes its end.
            text += std::string(buffer.GetTextForRange(wxRichTextRange(pos, pos)).utf8_str());
        }
        // The last run of a line is added here, after the loop. An empty line passes through here
        // too and gives a run without text.
        F run;
        KtRichFormatToFragment(nullptr, current, factor, run);
        run.SetText(text.c_str());
        // Just the lines before the last carry a line end: "x" and "y" on two lines give "x" with
        // the flag and "y" without.
        if (line + 1 < lineEnds.size())
            run.SetFlags(run.Flags() | F::kLineEnd);
        out.Add(run);
        // Steps over the end mark to the first character of the next line.
        pos = lineEnds[line] + 1;
    }
    return out;
}

TEST_F(KtRichEditMapTest, ALongLineIsReadWholeAsACharacterByCharacterReadingGivesIt)
{
    // 40,000 characters in 2,000 runs of 20, bold and plain by turns, then a
    // second short line.
    std::vector<F> in;
    // Bold and plain alternate, so no two neighbours have one format and none merge. That is why
    // 2,000 runs of this line and one of the next make 2,001 below.
    for (int i = 0; i < 2000; ++i)
        in.push_back(Frag(std::string(20, char('a' + i % 26)).c_str(), (i % 2) ? F::kBold : 0));
    // Run 1999 is odd and so already bold; the line end is added to its flags and must not replace
    // them.
    in.back().SetFlags(in.back().Flags() | F::kLineEnd);
    in.push_back(Frag("end", F::kItalic));
    wxRichTextBuffer buffer;
    KtRichEditFill(buffer, nullptr, 0, Array(in), kFactor);
    KtTextFragmentArray walked;
    KtRichEditRead(nullptr, buffer, walked, kFactor);
    ASSERT_EQ(walked.GetSize(), 2001);
    std::size_t first = 0;
    for (int i = 0; i < 2000; ++i)
        first += walked[i].TextString().size();
    EXPECT_EQ(first, 40000u) << "the line is not cut at 32,767 characters";

    // Both readings use the same buffer, so a difference between them comes from the reading and
    // not from the filling.
    const KtTextFragmentArray reference = ReadByCharacter(buffer, kFactor);
    ASSERT_EQ(reference.GetSize(), walked.GetSize());
    for (int i = 0; i < walked.GetSize(); ++i) {
        EXPECT_EQ(walked[i].TextString(), reference[i].TextString()) << i;
        EXPECT_EQ(walked[i].Flags(), reference[i].Flags()) << i;
        // Exact equality is right here, as both heights come from the same whole twips divided by
        // the same factor.
        EXPECT_EQ(walked[i].Height(), reference[i].Height()) << i;
    }
}

} // namespace
