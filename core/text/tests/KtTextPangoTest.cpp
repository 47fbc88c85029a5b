// Character advances measured with Pango against the pinned font: a known
// line width, per-character advances that add up to it, and refusals.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include <pango/pangocairo.h>

#include "core/text/KtTextPango.h"
#include "platform/PfTextLayout.h"
#include "tests/support/platform/PfLibraryCaches.h"


namespace {

// Checks the advances Pango gives for single characters, in ems, so that a caller can scale them
// by any text height. The suite first points fontconfig at the project's own configuration, as the
// expected widths hold for one particular font. The last test measures the same texts a second
// way, through AdvancesByPlaces, and compares character by character.
class KtTextPangoTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Made absolute, so the setting does not depend on the working directory later on. It must
        // be in place before fontconfig first loads its configuration.
        const std::string conf = std::filesystem::absolute("data/fonts.conf").string();
        ::setenv("FONTCONFIG_FILE", conf.c_str(), 1);
    }
};

double Sum(const std::vector<double>& v) { return std::accumulate(v.begin(), v.end(), 0.0); }

TEST_F(KtTextPangoTest, LineWidthOfTheReferenceText)
{
    // Arial (Liberation Sans) at 16 pixels, unhinted: 143.1797 pixels.
    std::vector<double> advances;
    ASSERT_TRUE(KtTextPangoAdvances("Arial", false, false, 1.0, "The quick brown fox", advances));
    ASSERT_EQ(advances.size(), 19u);
    EXPECT_NEAR(Sum(advances) * 16.0, 143.1797, 0.01);
    for (double a : advances)
        EXPECT_GT(a, 0.0);
    // A wide letter is wider than a narrow one; stretch scales every advance.
    EXPECT_GT(advances[0], advances[6]); // T against i
    std::vector<double> stretched;
    ASSERT_TRUE(KtTextPangoAdvances("Arial", false, false, 0.5, "The quick brown fox", stretched));
    EXPECT_NEAR(Sum(stretched), Sum(advances) / 2.0, 1e-9);
}

TEST_F(KtTextPangoTest, OneAdvancePerCodePointAndTabsAsBlanks)
{
    std::vector<double> advances, blanks;
    // Seven bytes but four characters: one, two, one and three bytes long.
    ASSERT_TRUE(KtTextPangoAdvances("Arial", false, false, 1.0, "a\xC3\xA9\t\xE2\x82\xAC", advances));
    EXPECT_EQ(advances.size(), 4u);
    ASSERT_TRUE(KtTextPangoAdvances("Arial", false, false, 1.0, "a\xC3\xA9 \xE2\x82\xAC", blanks));
    EXPECT_EQ(advances, blanks);
}

TEST_F(KtTextPangoTest, Refusals)
{
    // Starts out filled, to show that a refusal empties the vector and leaves no old advances
    // behind.
    std::vector<double> advances{1.0};
    EXPECT_FALSE(KtTextPangoAdvances("", false, false, 1.0, "a", advances));
    EXPECT_TRUE(advances.empty());
    // The byte 0xFF cannot occur in UTF-8. An empty text, by contrast, is accepted and gives no
    // advances.
    EXPECT_FALSE(KtTextPangoAdvances("Arial", false, false, 1.0, "a\xFF" "b", advances));
    ASSERT_TRUE(KtTextPangoAdvances("Arial", false, false, 1.0, "", advances));
    EXPECT_TRUE(advances.empty());
}

// Each character's place asked of the layout one by one: the slow way the
// advances must agree with.
std::vector<double> AdvancesByPlaces(const std::string& text)
{
    constexpr int em = 100;
    PfTextLayout laidOut(PfTextLayout::Use::Measure, "Arial", false, false, em, text);
    PangoLayout* layout = laidOut.Layout();
    int width = 0, height = 0;
    pango_layout_get_size(layout, &width, &height);
    std::vector<double> lefts, rights;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Skips the continuation bytes of UTF-8, so each character is asked for once, at its first
        // byte.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            continue;
        PangoRectangle pos;
        pango_layout_index_to_pos(layout, static_cast<int>(i), &pos);
        // Pango reports a negative width for right-to-left characters, such as the Hebrew ones in
        // the test below.
        lefts.push_back(std::abs(pos.width));
    }
    // From Pango units to ems: with 1024 units to a pixel and an em of 100 pixels, 102400 becomes
    // 1.0.
    for (double& w : lefts)
        w /= static_cast<double>(em) * PANGO_SCALE;
    return lefts;
}

TEST_F(KtTextPangoTest, AdvancesAreEachCharactersPlaceInTheLayout)
{
    for (const char* text : {"The quick brown fox", "WAVE AVA office", "Roses \xC3\xA9t\xC3\xA9 & thyme",
                             "abc \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D def"}) {
        std::vector<double> advances;
        ASSERT_TRUE(KtTextPangoAdvances("Arial", false, false, 1.0, text, advances)) << text;
        const std::vector<double> places = AdvancesByPlaces(text);
        ASSERT_EQ(advances.size(), places.size()) << text;
        for (std::size_t k = 0; k < places.size(); ++k)
            EXPECT_NEAR(advances[k], places[k], 1e-9) << text << " character " << k;
    }
}

} // namespace
