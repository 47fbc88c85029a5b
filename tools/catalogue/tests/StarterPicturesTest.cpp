// The starter catalogue's pictures, thumbnails and render images: sizes from
// the rows, files that identify reads as transparent PNGs in the object's
// colours, the same bytes on every run, and rows whose sizes stop the
// generator with file, line and column.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/PfImageCodec.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/platform/PfTestIdentify.h"
#include "tools/catalogue/StarterDrawing.h"
#include "tools/catalogue/StarterPictures.h"
#include "util/shared/CHvUIBmp.h"

namespace fs = std::filesystem;
using namespace StarterCatalogue;

namespace {

// One expected object per row: FixtureTables turns the rows into generator input, and the tests
// look the same rows up by id to check the output. Texts point to literals, so a Row owns nothing
// and can be copied freely.
struct Row {
    int id;
    int subcategory;
    const char* drawing;
    const char* name;
    const char* typicalHeight;
    const char* width;
    // Colours are packed as 0xRRGGBB, the layout Near unpacks.
    uint32_t foliage;
    bool hasFlower;
    // Compared with the drawn pixels only where hasFlower is true; the 0 in other rows is a
    // filler, not black.
    uint32_t flower;
    // The picture size, worked out by hand from the sizes: 512 high, the
    // width 512 times Width over TypicalHeight, kept within 256 and 1280;
    // swatches 768, irrigation heads square.
    int pictureWidth;
};

const Row kRows[] = {
    {101, 1, "deciduous-tree", "Red Maple", "40'", "30'", 0x3A7D2C, false, 0, 384},
    {102, 1, "deciduous-tree", "Eastern Redbud", "20-30'", "25-35'", 0x4E8A34, true, 0xD0509A, 614},
    // White flowers: drawn, but never the pure white that readers key out.
    {103, 1, "deciduous-tree", "Flowering Dogwood", "20'", "25'", 0x4A7A38, true, 0xFFFFFF, 640},
    {201, 2, "evergreen-tree", "Italian Cypress", "40'", "5'", 0x2E5A2A, false, 0, 256},
    {1201, 12, "perennial", "Black-eyed Susan", "2-3'", "18-24\"", 0x4A7A30, true, 0xF2B705, 358},
    {1301, 13, "groundcover", "Creeping Thyme", "2-3\"", "12-18\"", 0x5C8040, true, 0xB070C8, 1280},
    {3001, 20, "paver", "Concrete Paver", "2 3/8\"", "4\" x 8\"", 0xA8A29A, true, 0x8C847A, 768},
    {4101, 41, "light-path", "Path Light", "22\"", "8\"", 0x4A3C30, true, 0xFFE08A, 256},
    {4701, 47, "head-spray", "Spray Head", "4\"", "12' radius", 0x303030, true, 0x7A4CA0, 512},
    {4801, 48, "head-rotor", "Rotor", "", "", 0x202020, true, 0x2050A0, 512},
};

// Builds fresh tables on each call, so a test may damage its own copy without touching the others.
// Every subcategory number used in kRows needs an entry here, because PictureFile follows that
// link to find the image folder.
Tables FixtureTables()
{
    Tables t;
    // The sixth value of each entry is the folder below Images: object 101 in subcategory 1 ends
    // up in "Trees Deciduous", a path the unwritable-file test spells out again.
    t.subcategories = {
        {1, 1, "Deciduous Trees", 0, "Tree - Deciduous", "Trees Deciduous", 2},
        {2, 1, "Evergreen Trees", 1, "Tree - Evergreen", "Trees Evergreen", 2},
        {12, 3, "Perennials", 11, "Flower - Perennial", "Flowers Perennial", 2},
        {13, 4, "Groundcover Plants", 13, "Groundcover - Plants", "Groundcover Plants", 2},
        {20, 5, "Pavers", 23, "Pavers", "Hardscape Pavers", 3},
        {41, 8, "Path Lights", 31, "Lighting", "Lighting Path", 5},
        {47, 9, "Spray Heads", 32, "Irrigation", "Irrigation Spray", 4},
        {48, 9, "Rotors", 32, "Irrigation", "Irrigation Rotors", 4},
    };
    // Numbering starts at 2, so the first object reports as objects-test.tsv:2, the place the
    // bad-size cases expect.
    int line = 2;
    for (const Row& r : kRows) {
        // maximumHeight isn't set here and keeps its default; only the bad-size cases fill it.
        Object o;
        o.id = r.id;
        o.subcategoryId = r.subcategory;
        o.drawing = r.drawing;
        o.commonName = r.name;
        o.typicalHeight = r.typicalHeight;
        o.width = r.width;
        o.foliageRgb = r.foliage;
        o.hasFlower = r.hasFlower;
        o.flowerRgb = r.flower;
        o.file = "objects-test.tsv";
        o.line = line++;
        t.objects.push_back(o);
    }
    // The first value ties each entry to one of the two irrigation head rows, 4701 and 4801.
    t.heads = {{4701, 12, 1.5, 180}, {4801, 35, 3.0, 360}};
    return t;
}

// Finds the expectations for an id the generator handed back. An id outside kRows throws, which
// googletest reports as a failed test, so no default row can hide a wrong id.
const Row& RowOf(int id)
{
    for (const Row& r : kRows)
        if (r.id == id)
            return r;
    throw std::runtime_error("no row");
}

// Copies the whole file into bytes, the form the PNG decoder takes and the form in which files are
// compared.
std::vector<uint8_t> ReadBytes(const fs::path& path)
{
    const std::string s = PfTestReadFile(path);
    return std::vector<uint8_t>(s.begin(), s.end());
}

// Uses EXPECT because a fatal ASSERT can't be used in a function that returns a value. After a
// failed decode the test goes on with whatever image holds, so callers check the size or count
// pixels themselves.
PfImage Decode(const fs::path& path)
{
    const std::vector<uint8_t> bytes = ReadBytes(path);
    PfImage image;
    EXPECT_EQ(PfDecodePng(bytes.data(), bytes.size(), image), PfCodecStatus::Ok) << path;
    return image;
}

// True for a fully opaque pixel whose channels each lie within tolerance of rgb; blended edge
// pixels with alpha 254 or less don't count. With tolerance 10, white 0xFFFFFF matches channels
// from 245 up, so the off-white dogwood flowers pass.
bool Near(PfRgba p, uint32_t rgb, int tolerance)
{
    // The int casts matter: subtracting a uint32_t would wrap below zero, and a channel one step
    // too dark would give a huge value instead of -1.
    return p.a == 255 && std::abs(p.r - int((rgb >> 16) & 0xFF)) <= tolerance
        && std::abs(p.g - int((rgb >> 8) & 0xFF)) <= tolerance && std::abs(p.b - int(rgb & 0xFF)) <= tolerance;
}

int CountNear(const PfImage& image, uint32_t rgb, int tolerance)
{
    int n = 0;
    // Near's bool adds 1 for a match and 0 otherwise.
    for (const PfRgba& p : image.Pixels())
        n += Near(p, rgb, tolerance);
    return n;
}

// The files below a folder, by their path inside it.
std::map<std::string, std::vector<uint8_t>> FilesBelow(const fs::path& root)
{
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), root).string()] = ReadBytes(entry.path());
    return files;
}

// The fixture's pictures, written once for all the tests that read them.
class Pictures : public testing::Test {
protected:
    struct Written {
        PfTestFolder folder{"starter-pictures"};
        Tables tables = FixtureTables();
        std::vector<Picture> pictures;
        std::vector<Render> renders;
        std::string error;
        bool ok = false;
    };
    // Only records the outcome; SetUp turns a failed run into a failure of each test, with the
    // generator's message.
    static void SetUpTestSuite()
    {
        s_written = new Written;
        s_written->ok = WritePictures(s_written->tables, (s_written->folder.Path() / "Images").string(),
            (s_written->folder.Path() / "Render").string(), s_written->pictures, s_written->renders, s_written->error);
    }
    static void TearDownTestSuite()
    {
        // The shared tables and lists end here, after the last fixture object that refers to them
        // is gone.
        delete s_written;
        s_written = nullptr;
    }
    // A fatal failure in SetUp makes googletest skip the test body, so no test reads half-written
    // pictures.
    void SetUp() override { ASSERT_TRUE(s_written->ok) << s_written->error; }

    fs::path Images() const { return s_written->folder.Path() / "Images"; }
    fs::path Renders() const { return s_written->folder.Path() / "Render"; }
    // Rebuilds the path from the object's subcategory, independent of where the generator says it
    // wrote. Both lookups are dereferenced unchecked, so p must belong to an object of the fixture
    // tables.
    fs::path PictureFile(const Picture& p) const
    {
        return Images() / tables.FindSubcategory(tables.FindObject(p.objectId)->subcategoryId)->imageFolder
            / p.fileName;
    }

    static inline Written* s_written = nullptr;
    // These references are bound when the fixture object is constructed, which googletest does
    // after SetUpTestSuite; before that s_written is null and the initialisers would dereference
    // it.
    const Tables& tables = s_written->tables;
    const std::vector<Picture>& pictures = s_written->pictures;
    const std::vector<Render>& renders = s_written->renders;
    // For the files a test writes itself.
    PfTestFolder scratch{"starter-pictures-scratch"};
};

TEST(PictureSizes, FollowTheRowsProportionsWithinSensibleBounds)
{
    const Tables t = FixtureTables();
    std::string error;
    EXPECT_TRUE(CheckPictureSizes(t, error)) << error;
    for (const Object& o : t.objects) {
        PictureSize size;
        // Fatal, because size means nothing after a refusal.
        ASSERT_TRUE(PictureSizeOf(t, o, size, error)) << error;
        EXPECT_EQ(size.height, 512) << o.commonName;
        EXPECT_EQ(size.width, RowOf(o.id).pictureWidth) << o.commonName;
    }
}

TEST(PictureSizes, RowsWhoseSizesGiveNoPictureAreNamedByFileLineAndColumn)
{
    struct Case {
        const char* name;
        const char* typicalHeight;
        const char* maximumHeight;
        const char* width;
        const char* drawing;
        const char* where; // the start of the message
        const char* what; // found in the message
    } cases[] = {
        {"a Width of 0", "6'", "", "0", "deciduous-shrub", "objects-test.tsv:2:Width: ", "0 pixels wide"},
        {"a Width of 0 feet", "6'", "", "0'", "deciduous-shrub", "objects-test.tsv:2:Width: ", "0 pixels wide"},
        {"a height of 0", "0\"", "", "3'", "deciduous-shrub", "objects-test.tsv:2:TypicalHeight: ", "no height"},
        {"a maximum height of 0 without a typical one", "", "0'", "3'", "deciduous-shrub",
            "objects-test.tsv:2:MaximumHeight: ", "no height"},
        {"an absurdly wide aspect", "1\"", "", "2000'", "groundcover", "objects-test.tsv:2:Width: ", "beyond 16384"},
        {"an aspect that rounds to nothing", "900'", "", "1/4\"", "evergreen-tree",
            "objects-test.tsv:2:Width: ", "0 pixels wide"},
        {"a width that is no size", "6'", "", "abc", "deciduous-shrub",
            "objects-test.tsv:2:Width: ", "\"abc\" is no size"},
        {"a height that is no size", "about 6'", "", "3'", "deciduous-shrub",
            "objects-test.tsv:2:TypicalHeight: ", "is no size"},
        {"a drawing no picture knows", "6'", "", "3'", "topiary", "objects-test.tsv:2:Drawing: ", "\"topiary\""},
    };
    // Very small results are refused, not raised to the minimum: 1/4" over 900' is 512 * 0.25 /
    // 10800, about 0.01 pixels, which rounds to 0. At the other end 2000' over 1" is 12,288,000
    // pixels, past the 16384 limit, and isn't cut to 1280 either.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tables t = FixtureTables();
        Object& bad = t.objects.front();
        bad.typicalHeight = c.typicalHeight;
        bad.maximumHeight = c.maximumHeight;
        bad.width = c.width;
        bad.drawing = c.drawing;
        std::string error;
        EXPECT_FALSE(CheckPictureSizes(t, error));
        // rfind from position 0 can only match at the start, so this asks whether the message
        // begins with file, line and column.
        EXPECT_EQ(error.rfind(c.where, 0), 0u) << error;
        EXPECT_NE(error.find(c.what), std::string::npos) << error;

        // Nothing is written from such tables.
        PfTestFolder out("starter-pictures-bad");
        std::vector<Picture> pictures;
        std::vector<Render> renders;
        std::string writeError;
        EXPECT_FALSE(WritePictures(
            t, (out.Path() / "Images").string(), (out.Path() / "Render").string(), pictures, renders, writeError));
        // WritePictures has to refuse with the very message of CheckPictureSizes, so checking
        // alone and generating tell the user the same thing.
        EXPECT_EQ(writeError, error);
        // Not even the Images and Render folders may exist, so the check must come before any
        // folder is made.
        EXPECT_TRUE(PfTestFolderNames(out.Path()).empty());
        EXPECT_TRUE(pictures.empty());
    }
}

TEST(PictureSizes, NurserySizesReadAsInches)
{
    const struct {
        const char* text;
        double inches;
    } good[] = {
        {"6'", 72},
        {"15-20'", 210},
        {"18\"", 18},
        {"1'6\"", 18},
        {"2 3/8\"", 2.375},
        {"4\" x 8\"", 4},
        {"12-18\"", 15},
        {"3/4\"", 0.75},
        {"2.5'", 30},
        {"6 ft", 72},
        {"3-4'", 42},
        {"12", 12},
        {"8-12\" x 4'", 10},
        {"10 to 15'", 150},
        {"0", 0},
        {"1/4\" minus", 0.25},
        {"10' radius", 120},
        {"6' 8\"", 80},
        {"1-1 1/2\"", 1.25},
        {"4' x 300' roll", 48},
    };
    for (const auto& g : good) {
        // Starts at -1 so that the "0" entry passes only if the parser really stores 0.
        double inches = -1;
        EXPECT_TRUE(ParseNurserySize(g.text, inches)) << g.text;
        EXPECT_DOUBLE_EQ(inches, g.inches) << g.text;
    }
    // Empty text, missing numbers, a zero denominator, words before the number and values beyond a
    // double, such as 1e400, must all be refused instead of yielding 0 or infinity.
    for (const char* bad : {"", "abc", "6'abc", "-", "1/0", "6'-", "x 4\"", "4\" x", "nan", "1e400'", "--3'",
             "6' 8\" tall!", "about 6'"}) {
        double inches = 0;
        EXPECT_FALSE(ParseNurserySize(bad, inches)) << bad;
    }
}

TEST_F(Pictures, EveryObjectHasATransparentPngOfItsSizeInItsSubcategorysFolder)
{
    // Checked first, because a loop over too few pictures would pass without testing the missing
    // ones.
    ASSERT_EQ(pictures.size(), std::size(kRows));
    for (const Picture& p : pictures) {
        SCOPED_TRACE(p.fileName);
        const Row& row = RowOf(p.objectId);
        EXPECT_EQ(p.index, 1);
        // File names carry no blanks, although the subcategory folders do.
        EXPECT_EQ(p.fileName.find(' '), std::string::npos);
        const fs::path file = PictureFile(p);
        ASSERT_TRUE(fs::is_regular_file(file)) << file;
        // Read by a second PNG reader, so an error shared by the project's own encoder and decoder
        // can't go unnoticed.
        EXPECT_EQ(PfTestIdentify(file.string(), "%m %w %h %[channels] %A"),
            "PNG " + std::to_string(row.pictureWidth) + " 512 srgba True");
        // identify sees nothing in the corners.
        for (const std::string& corner : {std::string("0,0"), std::to_string(row.pictureWidth - 1) + ",511"})
            EXPECT_EQ(PfTestIdentify(file.string(), "%[pixel:p{" + corner + "}]"), "srgba(0,0,0,0)") << corner;

        const PfImage image = Decode(file);
        ASSERT_EQ(image.Width(), row.pictureWidth);
        ASSERT_EQ(image.Height(), 512);
        const int w = image.Width(), h = image.Height();
        // The project's decoder must give clear corners as white with alpha 0, while the identify
        // check above expects black with alpha 0. Both count as empty, but the colour matters to
        // readers that ignore alpha.
        for (PfPoint corner : {PfPoint{0, 0}, PfPoint{w - 1, 0}, PfPoint{0, h - 1}, PfPoint{w - 1, h - 1}})
            EXPECT_EQ(image.Pixel(corner.x, corner.y), (PfRgba{255, 255, 255, 0})) << corner.x << "," << corner.y;
        int middle = 0;
        // The central fifth in each direction: for a 384 x 512 picture, columns 153 to 229 and
        // rows 204 to 306. One opaque pixel is enough.
        for (int y = h * 2 / 5; y < h * 3 / 5; ++y)
            for (int x = w * 2 / 5; x < w * 3 / 5; ++x)
                middle += image.Pixel(x, y).a == 255;
        EXPECT_GT(middle, 0) << "the middle is drawn";
        // Readers that key on white see the same outline: no drawn pixel is
        // pure white, every transparent one is.
        for (const PfRgba& px : image.Pixels()) {
            // ASSERT stops at the first wrong pixel; EXPECT could print a message for each of the
            // 196,608 pixels of a 384 x 512 picture.
            if (px.a == 0) {
                ASSERT_EQ(px, (PfRgba{255, 255, 255, 0}));
            } else {
                ASSERT_FALSE(px.r == 255 && px.g == 255 && px.b == 255);
            }
        }
        EXPECT_GT(CountNear(image, row.foliage, 10), 20) << "its FoliageRGB";
        if (row.hasFlower) {
            EXPECT_GT(CountNear(image, row.flower, 10), 20) << "its FlowerRGB";
        }
    }
}

TEST_F(Pictures, APlantWithoutFlowersShowsNoFlowerColour)
{
    const PfImage maple = Decode(PictureFile(pictures.front()));
    // Relies on pictures coming in table order, so the first one is the Red Maple, a row without a
    // flower.
    ASSERT_EQ(pictures.front().objectId, 101);
    // The redbud's pink is not in the maple.
    EXPECT_EQ(CountNear(maple, RowOf(102).flower, 10), 0);
}

TEST_F(Pictures, TheThumbnailCellsStayNullForTheProgramsToMakeFromTheFiles)
{
    for (const Picture& p : pictures) {
        SCOPED_TRACE(p.fileName);
        EXPECT_TRUE(p.thumbnail.empty());
        EXPECT_TRUE(p.bigThumbnail.empty());
        const fs::path file = PictureFile(p);

        // The image editor's list: the file loaded and fitted on white at
        // its thumbnail size, standing on the bottom edge.
        CHvUIBmp listed;
        ASSERT_TRUE(listed.load(file.c_str(), false));
        // Works in place: the bitmap itself is 50 x 50 afterwards, whatever the shape of the file.
        listed.createThumbnail(50, 50);
        ASSERT_EQ(listed.Width(), 50);
        ASSERT_EQ(listed.Height(), 50);
        EXPECT_EQ(listed.PixelColor(0, 0), 0xFFFFFFu) << "the white canvas";
        int drawn = 0;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 50; ++x)
                drawn += !listed.isPixelColor(x, y, 0xFFFFFF, 5);
        // More than 125 of the 2500 pixels must differ from white by more than the tolerance of 5.
        EXPECT_GT(drawn, 50 * 50 / 20) << "the picture is in it";

        // The catalogue editor's 75 x 75 cell and the reports' 200 x 200
        // one, as PNG, which identify reads.
        for (int side : {75, 200}) {
            // Loaded anew for each side, since createThumbnail replaces the full picture and the
            // 200 cell would otherwise be enlarged from the 75 one.
            CHvUIBmp bitmap;
            ASSERT_TRUE(bitmap.load(file.c_str(), false));
            bitmap.createThumbnail(side, side);
            const uint8_t* bytes = nullptr;
            const size_t size = bitmap.FileData(&bytes, CHvUIBmp::kPng);
            ASSERT_GT(size, 0u);
            const fs::path cell = scratch.Path() / ("cell-" + std::to_string(side) + ".png");
            // The bytes are copied into a string while bitmap is still alive, so nothing depends
            // on how long the returned pointer stays good.
            PfTestWriteFile(cell, std::string(reinterpret_cast<const char*>(bytes), size));
            EXPECT_EQ(PfTestIdentify(cell.string(), "%m %w %h %[opaque]"),
                "PNG " + std::to_string(side) + " " + std::to_string(side) + " true");
            EXPECT_EQ(PfTestIdentify(cell.string(), "%[pixel:p{0,0}]"), "srgba(255,255,255,1)") << "the white canvas";
            // The sample sits at 85% of the height because wide pictures fill only the bottom:
            // 1280 x 512 fitted to 75 is 30 high and covers rows 45 to 74. Row 63 falls inside it,
            // while the cell's centre, row 37, would be white.
            EXPECT_NE(PfTestIdentify(cell.string(),
                          "%[pixel:p{" + std::to_string(side / 2) + "," + std::to_string(side * 85 / 100) + "}]"),
                "srgba(255,255,255,1)")
                << "the picture stands on the bottom edge, its middle drawn";
        }
    }
}

TEST_F(Pictures, EveryObjectHasItsFourRenderImagesInTheirStyleFolders)
{
    ASSERT_EQ(renders.size(), std::size(kRows));
    for (const Render& r : renders) {
        SCOPED_TRACE(r.objectId);
        const Row& row = RowOf(r.objectId);
        // name refers to the strings inside r, which outlives this array.
        const struct {
            const std::string& name;
            const char* folder;
        } styles[] = {{r.hand, "Hand"}, {r.pastel, "Pastel"}, {r.waterColor, "WaterColor"}, {r.photo, "Photo"}};
        std::map<std::string, std::vector<uint8_t>> bytes;
        for (const auto& s : styles) {
            EXPECT_LE(s.name.size(), 32u);
            // The first two characters are the style prefix, so cutting them off must leave the
            // same text for all four names.
            EXPECT_EQ(s.name.substr(2), styles[0].name.substr(2))
                << "one render set: the names differ in the prefix only";
            const fs::path file = Renders() / s.folder / s.name;
            ASSERT_TRUE(fs::is_regular_file(file)) << file;
            EXPECT_EQ(PfTestIdentify(file.string(), "%m %w %h %[channels]"), "PNG 256 256 srgba");
            bytes[s.folder] = ReadBytes(file);
        }
        EXPECT_EQ(r.hand.substr(0, 2), "HD");
        EXPECT_EQ(r.pastel.substr(0, 2), "PA");
        EXPECT_EQ(r.waterColor.substr(0, 2), "WC");
        EXPECT_EQ(r.photo.substr(0, 2), "PH");
        EXPECT_NE(bytes["Hand"], bytes["Pastel"]);
        EXPECT_NE(bytes["Pastel"], bytes["WaterColor"]);
        EXPECT_NE(bytes["WaterColor"], bytes["Photo"]);

        // The photo shows the object's own colour; the hand drawing is ink
        // and none of it.
        const PfImage photo = Decode(Renders() / "Photo" / r.photo);
        // Compare the zero asked of the hand drawing below: both counts take opaque pixels only,
        // within 10 of FoliageRGB.
        EXPECT_GT(CountNear(photo, row.foliage, 10), 20);
        const PfImage hand = Decode(Renders() / "Hand" / r.hand);
        EXPECT_EQ(CountNear(hand, row.foliage, 10), 0);
        int ink = 0;
        for (const PfRgba& px : hand.Pixels())
            ink += px.a > 128;
        EXPECT_GT(ink, 100);
        // Pastel colours are lighter than the photo's.
        auto lightness = [](const PfImage& image) {
            double sum = 0;
            int n = 0;
            for (const PfRgba& px : image.Pixels())
                if (px.a == 255) {
                    sum += px.r + px.g + px.b;
                    ++n;
                }
            return n ? sum / n : 0.0;
        };
        EXPECT_GT(lightness(Decode(Renders() / "Pastel" / r.pastel)), lightness(photo));
        // Water colour is washes: mostly translucent.
        const PfImage wash = Decode(Renders() / "WaterColor" / r.waterColor);
        int translucent = 0, opaque = 0;
        for (const PfRgba& px : wash.Pixels()) {
            // Alpha 0 is counted on neither side, so the empty surroundings can't decide the
            // result.
            translucent += px.a > 0 && px.a < 250;
            opaque += px.a >= 250;
        }
        EXPECT_GT(translucent, opaque);
        // Transparent around the object, for the planner's symbols; the
        // colours of a material sold by area fill the square.
        const bool area = r.objectId > 3000 && r.objectId < 4000;
        for (const PfImage* image : {&photo, &wash})
            EXPECT_EQ(image->Pixel(0, 0).a == 0, !area);
        if (!area) {
            EXPECT_EQ(hand.Pixel(0, 0).a, 0);
        }
    }
}

// Runs the generator again from the same tables into another folder, so a clock, a random seed or
// the output path leaking into a file would show as a difference.
TEST_F(Pictures, TwoRunsGiveTheSameBytes)
{
    PfTestFolder again("starter-pictures-again");
    std::vector<Picture> pictures2;
    std::vector<Render> renders2;
    std::string error;
    ASSERT_TRUE(WritePictures(
        tables, (again.Path() / "Images").string(), (again.Path() / "Render").string(), pictures2, renders2, error))
        << error;
    const auto first = FilesBelow(s_written->folder.Path());
    const auto second = FilesBelow(again.Path());
    // Each row yields one picture and four render images, so ten rows make 50 files.
    EXPECT_EQ(first.size(), std::size(kRows) * 5);
    // A plain bool keeps a failure short; EXPECT_EQ would try to print the bytes of both sets.
    EXPECT_TRUE(first == second);
    // Fatal, since the loop below indexes both lists with the same i.
    ASSERT_EQ(pictures.size(), pictures2.size());
    for (size_t i = 0; i < pictures.size(); ++i) {
        EXPECT_EQ(pictures[i].fileName, pictures2[i].fileName);
        EXPECT_EQ(pictures[i].thumbnail, pictures2[i].thumbnail);
        EXPECT_EQ(pictures[i].bigThumbnail, pictures2[i].bigThumbnail);
    }
}

TEST(PictureFiles, AFolderThatCannotBeMadeOrAFileThatCannotBeWrittenIsNamed)
{
    PfTestFolder out("starter-pictures-unwritable");
    const Tables t = FixtureTables();
    std::vector<Picture> pictures;
    std::vector<Render> renders;
    std::string error;

    // A file where the image folder should be.
    PfTestWriteFile(out.Path() / "Images", "not a folder");
    EXPECT_FALSE(
        WritePictures(t, (out.Path() / "Images").string(), (out.Path() / "Render").string(), pictures, renders, error));
    EXPECT_NE(error.find((out.Path() / "Images").string()), std::string::npos) << error;

    // A folder where a picture file should be.
    fs::remove(out.Path() / "Images");
    // The path object 101 is written to; a folder of that name makes opening the file fail while
    // its parent folder is fine.
    const fs::path blocked = out.Path() / "Images" / "Trees Deciduous" / "P0101.png";
    fs::create_directories(blocked);
    // Cleared so that the message of the first refusal can't satisfy the checks on the second.
    error.clear();
    EXPECT_FALSE(
        WritePictures(t, (out.Path() / "Images").string(), (out.Path() / "Render").string(), pictures, renders, error));
    EXPECT_NE(error.find(blocked.string()), std::string::npos) << error;
    EXPECT_EQ(error.rfind("cannot write ", 0), 0u) << error;
}

TEST(Drawings, EveryDrawingWordOfTheTablesDrawsAPictureAndFourRenderImages)
{
    // The words the tables' README lists, copied here by hand.
    const char* const words[] = {"deciduous-tree", "evergreen-tree", "palm", "cactus", "deciduous-shrub",
        "evergreen-shrub", "conifer-shrub", "annual", "perennial", "bulb", "fern", "aquatic", "edible", "groundcover",
        "ornamental-grass", "vine", "sod", "seed", "interior-plant", "mulch", "stone", "fabric", "paver", "rosette",
        "edging", "wall", "deck", "door", "window", "elevation", "lantern", "bench", "arbour", "fire-pit", "play",
        "pool", "fountain", "speaker", "utility", "light-path", "light-spot", "light-flood", "light-well", "light-deck",
        "light-accent", "head-spray", "head-rotor", "valve", "pipe", "drip"};
    int id = 1;
    for (const char* word : words) {
        SCOPED_TRACE(word);
        // Stops at the first unknown word, before anything is drawn with it.
        ASSERT_NE(FindDrawing(word), nullptr);
        Object o;
        o.id = id++;
        o.drawing = word;
        o.commonName = word;
        o.foliageRgb = 0x3A7D2C;
        o.hasFlower = true;
        o.flowerRgb = 0xC8302A;
        const PfImage picture = DrawPicture(o, nullptr, 384, 512);
        ASSERT_EQ(picture.Width(), 384);
        ASSERT_EQ(picture.Height(), 512);
        // The two counts are added, so a drawing may show mostly one of its colours and still
        // pass.
        EXPECT_GT(CountNear(picture, o.foliageRgb, 10) + CountNear(picture, o.flowerRgb, 10), 100);
        EXPECT_EQ(picture.Pixel(0, 0).a, 0);
        for (DrawingLook look : {DrawingLook::Hand, DrawingLook::Pastel, DrawingLook::WaterColor, DrawingLook::Photo}) {
            const PfImage render = DrawRender(o, nullptr, look, 256);
            ASSERT_EQ(render.Width(), 256);
            int drawn = 0;
            // Counts alpha above 64, not just opaque pixels, because the same limit also has to
            // hold for the translucent water colour look.
            for (const PfRgba& px : render.Pixels())
                drawn += px.a > 64;
            EXPECT_GT(drawn, 200) << int(look);
        }
    }
    // The counterpart to the list: a word outside it yields null, the same word the bad-size cases
    // use for a refused Drawing.
    EXPECT_EQ(FindDrawing("topiary"), nullptr);
}

} // namespace
