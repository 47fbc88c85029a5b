// The layer grid's pictures and the layer page's tool-bar strip: each id
// decodes at the size the grid and the tool bar paint it, with its mask,
// the two pictures of a check-box column differ, and other ids have none.
#include "core/dialogs/sheets/KtLayerPictures.h"

#include <gtest/gtest.h>

namespace {

struct Counts {
    int masked = 0;
    int shown = 0;
};

// A pixel counts as masked when all three components equal the mask colour. That colour means
// something just for an image with a mask, so the caller checks HasMask() first.
Counts CountPixels(const wxImage& image)
{
    Counts c;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            const bool mask = image.GetRed(x, y) == image.GetMaskRed() &&
                image.GetGreen(x, y) == image.GetMaskGreen() && image.GetBlue(x, y) == image.GetMaskBlue();
            ++(mask ? c.masked : c.shown);
        }
    return c;
}

// The sizes are compared first, because std::equal reads as many bytes from b as a has and would
// run past a smaller image. There are three bytes to a pixel.
bool SamePixels(const wxImage& a, const wxImage& b)
{
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight())
        return false;
    const size_t bytes = size_t(a.GetWidth()) * size_t(a.GetHeight()) * 3;
    return std::equal(a.GetData(), a.GetData() + bytes, b.GetData());
}

TEST(LayerPictures, EachPictureDecodesAtItsSizeWithItsMask)
{
    const struct {
        int id;
        int width, height;
    } rows[] = {
        {kLayerPictureBulbOff, 14, 14}, {kLayerPictureBulbOn, 14, 14}, {kLayerPictureLockOpen, 14, 14},
        {kLayerPictureLockClosed, 14, 14}, {kLayerPicturePrintOn, 14, 14}, {kLayerPicturePrintOff, 14, 14},
        {kLayerPictureTools, 16 * 3, 16},
    };
    for (const auto& r : rows) {
        const wxImage image = KtLayerPictureImage(r.id);
        ASSERT_TRUE(image.IsOk()) << r.id;
        EXPECT_EQ(image.GetWidth(), r.width) << r.id;
        EXPECT_EQ(image.GetHeight(), r.height) << r.id;
        ASSERT_TRUE(image.HasMask()) << r.id;
        const Counts c = CountPixels(image);
        // A picture over the cell's background: neither empty nor a square.
        EXPECT_GT(c.masked, 0) << r.id;
        // More than a tenth of the pixels must show: over 19 of the 196 in a 14 by 14 picture,
        // over 76 of the 768 in the strip.
        EXPECT_GT(c.shown, r.width * r.height / 10) << r.id;
    }
}

TEST(LayerPictures, TheTwoPicturesOfAColumnDifferAndOtherIdsHaveNone)
{
    const std::pair<int, int> pairs[] = {{kLayerPictureBulbOn, kLayerPictureBulbOff},
        {kLayerPictureLockClosed, kLayerPictureLockOpen}, {kLayerPicturePrintOn, kLayerPicturePrintOff}};
    for (const auto& [ticked, empty] : pairs)
        EXPECT_FALSE(SamePixels(KtLayerPictureImage(ticked), KtLayerPictureImage(empty))) << ticked;
    // An unknown id gives an image whose IsOk() is false, which callers have to test before they
    // use it.
    for (int id : {0, 16, 23, 30, 91, 93, -1})
        EXPECT_FALSE(KtLayerPictureImage(id).IsOk()) << id;
}

TEST(LayerPictures, TheStripsThreeToolImagesDiffer)
{
    const wxImage strip = KtLayerPictureImage(kLayerPictureTools);
    ASSERT_TRUE(strip.IsOk());
    const wxImage tools[] = {strip.GetSubImage(wxRect(0, 0, 16, 16)), strip.GetSubImage(wxRect(16, 0, 16, 16)),
        strip.GetSubImage(wxRect(32, 0, 16, 16))};
    // All three pairs are compared, because the first differing from the second and the second
    // from the third does not rule out that the first equals the third.
    EXPECT_FALSE(SamePixels(tools[0], tools[1]));
    EXPECT_FALSE(SamePixels(tools[1], tools[2]));
    EXPECT_FALSE(SamePixels(tools[0], tools[2]));
}

} // namespace
