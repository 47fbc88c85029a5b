// Colour matrices step by step and the in-place colour filters.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "photo/effects/ColorMatrix.h"
#include "photo/effects/tests/EffectsTestSupport.h"

namespace {

constexpr int kPrepend = CColorMatrixOps::kPrepend;
constexpr int kAppend = CColorMatrixOps::kAppend;

// TransformVector writes its result over its input, so in is taken by value and the caller's
// numbers stay as they were.
void ExpectVector(const CColorMatrixOps& m, std::array<float, 4> in, std::array<float, 4> out, float tol = 1e-5f)
{
    m.TransformVector(in.data());
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(in[i], out[i], tol) << "component " << i;
}

TEST(CColorMatrixOpsTest, ScaleThenTranslate)
{
    CColorMatrixOps m;
    EXPECT_EQ(m.ScaleColors(2, kPrepend), 0);
    EXPECT_EQ(m.TranslateColors(0.1f, kAppend), 0);
    // The appended step runs last: 0.2 × 2 + 0.1 = 0.5.
    ExpectVector(m, {0.2f, 0.3f, 0.4f, 1}, {0.5f, 0.7f, 0.9f, 1});
    // The other order: translate first, then scale.
    CColorMatrixOps p;
    // A prepended step runs before those already in the matrix, so the later call acts first: (0.2
    // + 0.1) × 2 = 0.6.
    p.ScaleColors(2, kPrepend);
    p.TranslateColors(0.1f, kPrepend);
    ExpectVector(p, {0.2f, 0.3f, 0.4f, 1}, {0.6f, 0.8f, 1.0f, 1});
}

TEST(CColorMatrixOpsTest, SaturationOneKeepsZeroGreys)
{
    CColorMatrixOps m;
    // An entry off the diagonal makes the starting matrix differ from the identity, so the test
    // sees a real product left unchanged.
    m.Set(2, 0, 0.25f);
    CColorMatrixOps before;
    before.CopyFrom(m);
    m.SetSaturation(1, kAppend);
    for (int i = 0; i < 25; ++i)
        EXPECT_NEAR(m.Values()[i], before.Values()[i], 1e-6f);
    CColorMatrixOps grey;
    // With saturation 0 each colour channel becomes the same weighted sum, so pure red gives its
    // weight 0.3086 three times and pure blue 0.082.
    grey.SetSaturation(0, kPrepend);
    ExpectVector(grey, {1, 0, 0, 1}, {0.3086f, 0.3086f, 0.3086f, 1});
    ExpectVector(grey, {0, 0, 1, 1}, {0.082f, 0.082f, 0.082f, 1});
}

TEST(CColorMatrixOpsTest, RotationsTurnOneAxisPair)
{
    CColorMatrixOps red;
    red.RotateRed(90, kPrepend); // pair (2, 1): green goes to blue
    ExpectVector(red, {0, 1, 0, 1}, {0, 0, 1, 1}, 1e-6f);
    CColorMatrixOps blue;
    blue.RotateBlue(90, kPrepend); // pair (1, 0): red goes to green
    ExpectVector(blue, {1, 0, 0, 1}, {0, 1, 0, 1}, 1e-6f);
    CColorMatrixOps green;
    green.RotateGreen(90, kPrepend); // pair (0, 2): blue goes to red
    ExpectVector(green, {0, 0, 1, 1}, {1, 0, 0, 1}, 1e-6f);
    CColorMatrixOps shear;
    shear.ShearBlue(0.5f, 0.25f, kPrepend);
    // Blue takes 0.5 of red and 0.25 of green: 0 + 0.5 + 0.25 = 0.75, while red and green stay as
    // they are.
    ExpectVector(shear, {1, 1, 0, 1}, {1, 1, 0.75f, 1});
}

TEST(CColorMatrixOpsTest, HueZeroIsAlmostIdentityAndKeepsLuminance)
{
    CColorMatrixOps m;
    m.RotateHue(0);
    CColorMatrixOps identity;
    for (int i = 0; i < 25; ++i)
        EXPECT_NEAR(m.Values()[i], identity.Values()[i], 1e-4f) << i;
    // The count belongs to the class, not to one object, so it stays 1 however many matrices turn
    // their hue in this process.
    EXPECT_EQ(CColorMatrixOps::HueMatrixBuildCount(), 1);
    CColorMatrixOps turned;
    turned.RotateHue(120);
    turned.RotateHue(33);
    EXPECT_EQ(CColorMatrixOps::HueMatrixBuildCount(), 1) << "the shared matrices are built once";
    // Luminance (the weights 0.3086, 0.6094, 0.082) survives any hue turn.
    float v[4] = {0.8f, 0.3f, 0.1f, 1};
    // For this colour the luminance is 0.2469 + 0.1828 + 0.0082 = 0.4379. It is taken before the
    // call because v is overwritten.
    const float before = 0.3086f * v[0] + 0.6094f * v[1] + 0.082f * v[2];
    turned.TransformVector(v);
    EXPECT_NEAR(0.3086f * v[0] + 0.6094f * v[1] + 0.082f * v[2], before, 1e-4f);
    // A grey stays nearly grey: the 35° step only approximates the angle
    // that would lay the grey axis on blue.
    ExpectVector(turned, {0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 1}, 0.01f);
}

TEST(CColorMatrixOpsTest, FifthColumnIsNeverComputedAndNullsRefuse)
{
    CColorMatrixOps m;
    // Values that no calculation would produce are put in the fifth column; if scaling or turning
    // worked that column out, they would be lost.
    m.Set(0, 4, 7);
    m.Set(4, 4, 3);
    m.ScaleColors(2, kAppend);
    m.RotateHue(40);
    EXPECT_EQ(m.At(0, 4), 7);
    EXPECT_EQ(m.At(4, 4), 3);
    EXPECT_EQ(m.Multiply(nullptr, kAppend), CColorMatrixOps::kInvalidParameter);
    EXPECT_EQ(m.TransformVector(nullptr), CColorMatrixOps::kInvalidParameter);
}

struct FilterCase {
    const char* name;
    unsigned filter;
    int value;
    PfColor in, out;
};

class ApplyImageFilterTest : public ::testing::TestWithParam<FilterCase> {};

// Reads the last pixel of the 3 × 2 picture, so a loop that stops early fails. One level of
// difference is allowed for rounding.
TEST_P(ApplyImageFilterTest, ChangesEveryPixelInPlace)
{
    const FilterCase& c = GetParam();
    auto picture = SolidPicture(3, 2, c.in);
    ApplyImageFilter(picture.get(), c.filter, c.value);
    const PfColor got = picture->GetPixel(2, 1);
    EXPECT_NEAR(got.R(), c.out.R(), 1);
    EXPECT_NEAR(got.G(), c.out.G(), 1);
    EXPECT_NEAR(got.B(), c.out.B(), 1);
}

// Brightness -50 is half of the 51 levels, downwards: 100 goes to about 75, 250 to 224, and 10
// stops at 0. Contrast stretches the distance from 127.5: (200 - 127.5) × 1.3 + 127.5 = 221.75,
// stored as 221. A filter number that is not known leaves the pixels alone.
INSTANTIATE_TEST_SUITE_P(Filters, ApplyImageFilterTest,
    ::testing::Values(
        // 0.2 is 51 levels; value 0 and value 100 both give it.
        FilterCase{"BrightnessDefault", 8, 0, PfColor::Rgb(10, 100, 250), PfColor::Rgb(61, 151, 255)},
        FilterCase{"BrightnessHundred", 8, 100, PfColor::Rgb(10, 100, 250), PfColor::Rgb(61, 151, 255)},
        FilterCase{"BrightnessNegative", 8, -50, PfColor::Rgb(10, 100, 250), PfColor::Rgb(0, 75, 224)},
        // Contrast 1.3 about middle grey: 128 stays near, 255 stays white, 200 → 221.
        FilterCase{"ContrastMiddle", 10, 0, PfColor::Rgb(128, 128, 128), PfColor::Rgb(128, 128, 128)},
        FilterCase{"ContrastWhite", 10, 0, kPfWhite, kPfWhite},
        FilterCase{"ContrastLight", 10, 0, PfColor::Rgb(200, 200, 200), PfColor::Rgb(221, 221, 221)},
        FilterCase{"WhiteRemap", 12, 0, kPfWhite, PfColor::Rgb(247, 255, 255)},
        FilterCase{"WhiteRemapLeavesNearWhite", 12, 0, PfColor::Rgb(254, 255, 255), PfColor::Rgb(254, 255, 255)},
        FilterCase{"UnknownFilter", 9, 0, PfColor::Rgb(1, 2, 3), PfColor::Rgb(1, 2, 3)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ColourFiltersTest, SaturationAndGrey)
{
    auto picture = SolidPicture(2, 2, PfColor::Rgb(255, 0, 0));
    EXPECT_EQ(SetImageSaturation(picture.get(), 0), 1);
    EXPECT_NEAR(picture->GetPixel(1, 1).G(), 79, 1); // 0.3086 × 255
    EXPECT_EQ(SetImageSaturation(nullptr, 1), 0);

    auto red = SolidPicture(2, 1, PfColor::Rgb(255, 0, 0));
    red->SetPixel(1, 0, kPfWhite);
    EXPECT_EQ(ConvertToGrayscale(red.get()), 1);
    // The grey conversion weighs red differently from the saturation matrix: 255 becomes 76 here,
    // not 79.
    EXPECT_EQ(red->GetPixel(0, 0), PfColor::Rgb(76, 76, 76));
    EXPECT_EQ(red->GetPixel(1, 0), kPfWhite);
    EXPECT_EQ(ConvertToGrayscale(nullptr), 0);
    ApplyImageFilter(nullptr, 8, 0); // nothing to do, no crash
}

} // namespace

namespace {

// A 24-bit picture holding every level on each channel in changing
// company, and pure black and white.
std::unique_ptr<PfBitmap> EveryLevel()
{
    std::unique_ptr<PfBitmap> b = PfBitmap::Create(256, 64);
    // Each row holds all 256 levels of each channel: x runs through them for red, 7 has no common
    // factor with 256 for green, and blue counts down. y shifts green and blue so that the
    // combinations change.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 256; ++x)
            b->SetPixel(x, y, PfColor::Rgb(x, (x * 7 + y * 37) % 256, (255 - x + y * 11) % 256));
    b->SetPixel(0, 0, PfColor::Rgb(0, 0, 0));
    b->SetPixel(1, 0, PfColor::Rgb(255, 255, 255));
    return b;
}

} // namespace

TEST(ColourFiltersTest, MatricesInOnePassGiveThePixelsOfTheFiltersInTurn)
{
    // The strong values drive many pixels to 0 or 255 between the steps. Filters in turn store
    // that cut result before the next one reads it, so the single pass must give the same values
    // and not those of one multiplied matrix.
    const struct {
        int brightness, contrast;
        float saturation;
    } rows[] = {{20, 20, 1.5f}, {-100, 100, 3.5f}, {100, -100, 1.1f}, {0, 37, 0}, {-3, 0, 2.0f}};
    for (const auto& r : rows) {
        std::unique_ptr<PfBitmap> inTurn = EveryLevel(), onePass = EveryLevel();
        std::vector<CColorMatrixOps> matrices;
        // A zero means the step is left out, in both pictures. Passing it on would not be neutral:
        // brightness 0 and contrast 0 stand for default strengths, and saturation 0 for grey.
        if (r.brightness) {
            ApplyImageFilter(inTurn.get(), kImageFilterBrightness, r.brightness);
            matrices.push_back(ImageFilterMatrix(kImageFilterBrightness, r.brightness));
        }
        if (r.contrast) {
            ApplyImageFilter(inTurn.get(), kImageFilterContrast, r.contrast);
            matrices.push_back(ImageFilterMatrix(kImageFilterContrast, r.contrast));
        }
        if (r.saturation != 0) {
            SetImageSaturation(inTurn.get(), r.saturation);
            matrices.push_back(ImageSaturationMatrix(r.saturation));
        }
        // The matrices were gathered in the order the filters ran, which the comparison depends
        // on.
        ApplyColorMatrices(onePass.get(), matrices);
        int differ = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 256; ++x)
                differ += (onePass->GetPixel(x, y).argb != inTurn->GetPixel(x, y).argb) ? 1 : 0;
        EXPECT_EQ(differ, 0) << r.brightness << " " << r.contrast << " " << r.saturation;
    }
    ApplyColorMatrices(nullptr, {}); // nothing to do, nothing happens
}
