// The content list filled from a catalogue each case makes, on both engines:
// its entries, their order and item data, their thumbnails made by the
// workers, the fills' failures, and the naming settings.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "photo/catalogue/CDbLandscape_ex.h"
#include "photo/cataloguewx/CContentCore.h"
#include "photo/cataloguewx/CThumbnailLoader.h"
#include "photo/document/CObjectData.h"
#include "platform/PfImageCodec.h"
#include "platform/PfSettings.h"
#include "tests/support/halvern/DbFixture.h"
#include "util/db/HvDbObject.h"
#include "util/db/HvDbSchema.h"
#include "util/sql/CSql.h"

using namespace pictavo;

namespace {

// The views read the naming settings of the program's store when they are
// made: this program's store is a folder of its own.
const bool g_privateStore = [] {
    // The process id in the name keeps two runs at the same time from sharing one store.
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("contentcore" + std::to_string(::getpid()))).string();
    // The initialiser runs while the program's globals are set up, before main starts a test, so
    // the first list a test makes already finds this store.
    std::filesystem::create_directories(folder);
    // The last argument, 1, replaces a value inherited from the shell. setenv copies the string,
    // so the local folder may go out of scope.
    return ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1) == 0;
}();

constexpr int kPlants = 1;
// Bit n stands for zone n and bit 0 is unused: 0x7FE is 2046, the sum of 2 to the 1st up to 2 to
// the 10th. A test for one zone sets 1 << zone.
constexpr int kAllZones = 0x7FE; // zones 1 to 10

// The window and program around the list, as a test sets them.
class FakeHost : public CContentHost {
public:
    // The recorded calls add up over the whole test, so a case with several fills counts the total
    // or clears the record between them.
    void ShowList(bool show) override { shown.push_back(show); }
    // Fills run without a progress window unless a case turns this on, but PumpPaint is called
    // either way, so onPump works in both.
    bool OpenProgress(const std::string&) override { return withProgress; }
    void SetProgress(const std::string& text, int position) override
    {
        steps.push_back(text);
        positions.push_back(position);
    }
    void CloseProgress() override {}
    void CaptureMouse(bool) override {}
    void PumpPaint() override
    {
        // The count goes up before the callback, which may start calls on the list while the outer
        // fill is still running.
        ++pumps;
        if (onPump)
            onPump();
    }
    bool HasTitleButton() const override { return titleButton; }
    void SetTitle(const std::string& t) override { titles.push_back(t); }
    void RedrawItems() override { ++redraws; }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    void ThumbnailsWaiting() override {}
    void WaitCursor(bool) override {}
    int ReadThumbnailSize() override { return size; }
    int ClimateZoneMask() override { return zoneMask; }
    bool HasCategoryDisplayNames() override { return false; }
    void LogError(int code, const char*) override { errors.push_back(code); }
    std::string PlaceholderPath() override { return placeholder; }
    bool IsQuickDesign() const override { return quickDesign; }

    bool withProgress = false;
    bool titleButton = true;
    bool quickDesign = false;
    int size = 50;
    int zoneMask = kAllZones;
    std::string placeholder;
    int pumps = 0;
    int redraws = 0;
    // Runs inside a fill, once per pump. An empty function must not be called, which is why
    // PumpPaint tests it first.
    std::function<void()> onPump;
    std::vector<bool> shown;
    std::vector<std::string> steps;
    std::vector<int> positions;
    std::vector<std::string> titles;
    std::vector<std::string> messages;
    std::vector<int> errors;
};

// A picture of one colour with a white border of `border` pixels.
void WritePicture(const std::string& path, PfRgba colour, int width = 40, int height = 30, int border = 0)
{
    // The image starts white and only the inside is painted, so the border is what the loops
    // leave. A 40 x 40 picture with a border of 10 is coloured from 10 to 29 both ways.
    PfImage image(width, height, PfRgba::Opaque(255, 255, 255));
    for (int y = border; y < height - border; ++y)
        for (int x = border; x < width - border; ++x)
            image.SetPixel(x, y, colour);
    std::vector<uint8_t> png;
    // A failed ASSERT returns from this helper only. The caller goes on, though the test is marked
    // as failed.
    ASSERT_TRUE(PfEncodePng(image, png));
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                 static_cast<std::streamsize>(png.size()));
}

class ContentFill : public DbTest {
protected:
    void SetUp() override
    {
        // A failed or skipped set-up leaves conn, db and core null. TearDown still runs then, and
        // resetting an empty pointer does nothing.
        if (!SetUpWithDatabases(true))
            return;
        pictures = Folder() + "/pictures/";
        std::filesystem::create_directories(pictures);
        // No case paints a picture of its own in this magenta, so finding it in a thumbnail means
        // the placeholder was used.
        host.placeholder = pictures + "INA.png";
        WritePicture(host.placeholder, PfRgba::Opaque(255, 0, 255));
        // The test writes its rows and looks at stored data through this connection, apart from
        // the ones the catalogue under test opens for itself.
        conn = std::make_unique<CSqlConnection>(Open(HvDbSchema::eDatabase::Object));
        trees = AddSubcategory(kPlants, "Trees");
        shrubs = AddSubcategory(kPlants, "Shrubs");
        db = std::make_unique<CDbLandscape_ex>(DatabaseFolder() + "/"
                                               + HvDbSchema::FileName(HvDbSchema::eDatabase::Object));
        ASSERT_TRUE(db->IsDBOpen()) << db->LastError();
        // The list gets plain pointers to the catalogue and the host, so both must outlive it.
        core = std::make_unique<CContentCore>(CContentCore::kPlants, db.get(), &host);
        // These globals are set after the list is made, because making it reads the naming
        // settings and would overwrite them. Setting them here also undoes what an earlier case
        // changed.
        g_bCommonNames = true;
        g_bSpanishNames = false;
    }
    void TearDown() override
    {
        // The order is the reverse of the making: the list goes before the catalogue it points to,
        // and the connections go before the fixture's own clean-up.
        core.reset();
        db.reset();
        conn.reset();
        DbTest::TearDown();
    }

    template <typename... Values>
    void Run(const std::string& sql, const Values&... values)
    {
        CSqlCommand cmd(sql, *conn);
        // The fold over the comma operator runs from left to right, so the values get @p0, @p1 and
        // so on in the order they are passed. The SQL text has to number its parameters the same
        // way.
        int n = 0;
        (cmd.AddParameter("@p" + std::to_string(n++), values), ...);
        cmd.ExecuteNonQuery();
    }
    int AddSubcategory(int category, const std::string& name)
    {
        CSqlCommand cmd("insert into Subcategories (CategoryID, Subcategory, SubcategoryDiscount, ImagePath, PlannerSLB)"
                        " values (@p0, @p1, 0, @p2, '')",
                        *conn);
        cmd.AddParameter("@p0", category);
        cmd.AddParameter("@p1", name);
        // The folder ends in a slash and the picture rows hold bare file names, so each row is
        // found relative to its subcategory's folder.
        cmd.AddParameter("@p2", pictures);
        cmd.ExecuteNonQuery();
        // The identity has to be read from the same command that did the insert.
        return cmd.GetIdentity();
    }
    // An object of a chosen id.
    void AddObject(int id, int subcategory, const std::string& common, const std::string& botanical = "",
                   const std::string& zones = "1,2,3,4,5,6,7,8,9,10", const std::string& spanish = "")
    {
        // The caller picks the id, so a case can use values that matter, such as those past 16
        // bits, and name them in its expected entries.
        Run("insert into Objects (ObjectID, SubcategoryID, CommonName, BotanicalName, SpanishName, ClimateZones)"
            " values (@p0, @p1, @p2, @p3, @p4, @p5)",
            id, subcategory, common, botanical, spanish, zones);
    }
    // A picture row, and its file in that colour unless colour is null.
    int AddPicture(int object, int index, const std::string& file, const PfRgba* colour, int season = -1)
    {
        // With a null colour only the row is added. The file is then missing, unless the case
        // wrote it beforehand, as the JPEG and bordered pictures are.
        if (colour)
            WritePicture(pictures + file, *colour);
        CSqlCommand cmd("insert into Pictures (ObjectID, PictureFileName, PictureIndex, PictureSeason)"
                        " values (@p0, @p1, @p2, @p3)",
                        *conn);
        cmd.AddParameter("@p0", object);
        cmd.AddParameter("@p1", file);
        cmd.AddParameter("@p2", index);
        cmd.AddParameter("@p3", season);
        cmd.ExecuteNonQuery();
        // This is the row's PictureID, which favourites and assemblies refer to. It is not the
        // picture's index within its object.
        return cmd.GetIdentity();
    }
    // Hands the workers' thumbnails over until none of the list is missing
    // and the workers have made the cells the catalogue keeps.
    void WaitForThumbnails()
    {
        // There is no window to scroll, so the whole list is declared visible to have each
        // thumbnail asked for. For an empty list the range is 0 to -1.
        core->SetVisibleRange(0, core->GetItemCount() - 1);
        // A steady clock is not moved by changes of the system time. After 30 seconds the loop
        // gives up, and the assertion below fails instead of the test hanging.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while ((core->ThumbnailsPending(0, core->GetItemCount() - 1) || core->ThumbnailsBusy())
               && std::chrono::steady_clock::now() < end) {
            // Finished thumbnails reach the list only through this call, so a loop that merely
            // slept would see them pending until the deadline.
            core->DeliverThumbnails();
            std::this_thread::sleep_for(std::chrono::milliseconds(2)); // between looks of a wait
        }
        // Takes what a worker finished between the loop's last delivery and its last check.
        core->DeliverThumbnails();
        ASSERT_FALSE(core->ThumbnailsPending(0, core->GetItemCount() - 1));
    }
    // What a case compares of an entry: its text, its picture index (or the assembly mark) and its
    // object or assembly id. PrintTo makes a failed comparison readable in the test output.
    struct Seen {
        std::string text;
        uint32_t picture;
        int32_t id;
        bool operator==(const Seen&) const = default;
        friend void PrintTo(const Seen& s, std::ostream* os) { *os << s.text << " " << s.picture << " " << s.id; }
    };
    std::vector<Seen> Entries() const
    {
        // The entries are copied, so a snapshot taken before a fill can be compared with the list
        // after it.
        std::vector<Seen> out;
        for (int i = 0; i < core->GetItemCount(); ++i) {
            const CContentEntry* e = core->Entry(i);
            out.push_back({e->m_strText, e->m_data.m_nPicture, e->m_data.m_nID});
        }
        return out;
    }
    // The middle pixel of an entry's thumbnail.
    PfRgba Middle(int entry) const
    {
        // A missing entry or thumbnail gives a default colour, so the comparison fails instead of
        // a null pointer being read.
        if (!core->Entry(entry))
            return PfRgba{};
        const PfImage* image = core->Thumbnail(core->Entry(entry)->m_nImage);
        if (!image)
            return PfRgba{};
        // In a 50 x 50 thumbnail this is pixel (25, 25), which lies below the white strip that a
        // wide picture leaves at the top.
        return image->Pixel(image->Width() / 2, image->Height() / 2);
    }

    FakeHost host;
    std::string pictures;
    int trees = 0;
    int shrubs = 0;
    std::unique_ptr<CSqlConnection> conn;
    std::unique_ptr<CDbLandscape_ex> db;
    std::unique_ptr<CContentCore> core;
};

const PfRgba kRed = PfRgba::Opaque(200, 20, 20);
const PfRgba kGreen = PfRgba::Opaque(20, 180, 40);
const PfRgba kBlue = PfRgba::Opaque(30, 40, 210);

TEST_P(ContentFill, SubcategoryListsOneEntryPerPictureSortedByName)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    AddObject(11, trees, "Oak");
    AddPicture(11, 1, "oak1.png", &kRed);
    AddPicture(11, 2, "oak2.png", &kGreen);
    // Index 3 is left out on purpose: the entry must carry the stored index 4, not its position
    // among the pictures.
    AddPicture(11, 4, "oak4.png", &kBlue);
    // The lower-case name shows that sorting ignores case. By character code "ash" (a is 97) would
    // come after "Oak" (O is 79).
    AddObject(12, trees, "ash");
    AddPicture(12, 1, "ash1.png", &kGreen);
    // An object of the other subcategory, which must not turn up in the list.
    AddObject(13, shrubs, "Box");
    AddPicture(13, 1, "box1.png", &kBlue);

    core->FillSubcategory(trees);
    WaitForThumbnails();

    // The join gives Oak three rows; it is listed once, with an entry per picture.
    const std::vector<Seen> expected = {{"ash", 1, 12}, {"Oak", 1, 11}, {"Oak", 2, 11}, {"Oak", 4, 11}};
    EXPECT_EQ(Entries(), expected);
    EXPECT_EQ(core->m_nSubcategoryID, trees);
    EXPECT_EQ(Middle(0), kGreen);
    EXPECT_EQ(Middle(1), kRed);
    EXPECT_EQ(Middle(2), kGreen);
    EXPECT_EQ(Middle(3), kBlue);
    ASSERT_EQ(host.titles.size(), 1u);
    EXPECT_EQ(host.titles[0], "Plants - Trees");
    // The list is hidden once while it is filled and shown once at the end, with no flicker in
    // between.
    const std::vector<bool> hiddenThenShown = {false, true};
    EXPECT_EQ(host.shown, hiddenThenShown);
}

TEST_P(ContentFill, IdsPast16BitsKeepTheirObjectsApart)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    // 70,000 and 4,464 share their low 16 bits.
    AddObject(70000, trees, "Seventy thousand");
    // 70,000 - 65,536 = 4,464, so an id cut to 16 bits would make both entries point to one
    // object. The different colours show whose picture was loaded.
    AddPicture(70000, 1, "a.png", &kRed);
    AddObject(4464, trees, "Four thousand");
    AddPicture(4464, 1, "b.png", &kBlue);
    core->FillSubcategory(trees);
    WaitForThumbnails();
    const std::vector<Seen> expected = {{"Four thousand", 1, 4464}, {"Seventy thousand", 1, 70000}};
    EXPECT_EQ(Entries(), expected);
    for (int i = 0; i < 2; ++i) {
        core->SelectItem(i);
        CContentItemData data;
        int image = -1;
        EXPECT_EQ(core->GetSelected(&image, &data), i);
        EXPECT_EQ(data.m_nID, expected[static_cast<size_t>(i)].id);
        // Packing the item data into one value and unpacking it must keep the full id as well as
        // the picture index.
        EXPECT_EQ(CContentItemData::FromValue(data.Value()), data);
        // An index of -1 asks for the name of the selected item.
        EXPECT_STREQ(core->GetItemName(-1), expected[static_cast<size_t>(i)].text.c_str());
    }
    EXPECT_EQ(Middle(1), kRed) << "70,000 shows its own picture";
}

TEST_P(ContentFill, AJpegPictureIsFittedIntoItsThumbnail)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    // 400 x 300, red on the left half and blue on the right: fitted into 50
    // x 50 it is 50 x 37 on white, standing on the bottom edge.
    PfImage picture(400, 300);
    // The colours meet at x = 200, which becomes x = 25 in the thumbnail. The height is 300 x 50 /
    // 400 = 37.5, cut to 37, so the picture takes rows 13 to 49.
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            picture.SetPixel(x, y, x < 200 ? kRed : kBlue);
    std::vector<uint8_t> jpeg;
    ASSERT_TRUE(PfEncodeJpeg(picture, jpeg));
    std::ofstream(pictures + "wide.jpg", std::ios::binary)
        .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
    AddObject(26, trees, "Wide");
    // The colour is null because the file has already been written above. A colour here would
    // replace it with a plain PNG.
    AddPicture(26, 1, "wide.jpg", nullptr);
    core->FillSubcategory(trees);
    WaitForThumbnails();
    ASSERT_EQ(core->GetItemCount(), 1);
    const PfImage* thumbnail = core->Thumbnail(core->Entry(0)->m_nImage);
    ASSERT_NE(thumbnail, nullptr);
    ASSERT_EQ(thumbnail->Width(), 50);
    ASSERT_EQ(thumbnail->Height(), 50);
    // JPEG is lossy and the picture is scaled as well, so each channel may be off by up to 8. The
    // red and blue used here differ by far more than that.
    auto near = [](PfRgba a, PfRgba b) {
        return std::abs(a.r - b.r) <= 8 && std::abs(a.g - b.g) <= 8 && std::abs(a.b - b.b) <= 8;
    };
    // Columns 12 and 37 are the middles of the two halves, away from the blurred seam at 25.
    EXPECT_TRUE(near(thumbnail->Pixel(12, 32), kRed));
    EXPECT_TRUE(near(thumbnail->Pixel(37, 32), kBlue));
    EXPECT_TRUE(near(thumbnail->Pixel(25, 5), PfRgba::Opaque(255, 255, 255))) << "white above the picture";
    EXPECT_TRUE(near(thumbnail->Pixel(12, 48), kRed)) << "down to the bottom edge";
}

TEST_P(ContentFill, InBotanicalNamingAnEntrysNameIsItsCommonName)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    AddObject(24, trees, "Oak", "Quercus");
    AddPicture(24, 1, "oak.png", &kRed);
    AddObject(25, trees, "Ash");
    AddPicture(25, 1, "ash.png", &kGreen);
    // The naming flag has to be set before the fill, which writes the names into the entries and
    // sorts by them.
    g_bCommonNames = false;
    core->FillSubcategory(trees);
    const std::vector<Seen> expected = {{"Ash", 1, 25}, {"Quercus", 1, 24}};
    ASSERT_EQ(Entries(), expected);
    // The entry's text is "Quercus", so the common name returned here is looked up at the call and
    // not taken from the list.
    EXPECT_STREQ(core->GetItemName(1), "Oak");
    EXPECT_STREQ(core->GetItemName(0), "Ash") << "a name without a botanical match stays";
    EXPECT_STREQ(core->GetItemName(-1), "") << "nothing selected";
    core->SelectItem(1);
    EXPECT_STREQ(core->GetItemName(-1), "Oak");
    // The flag changes without a new fill. The entry still holds the botanical text, and that text
    // is what comes back.
    g_bCommonNames = true;
    EXPECT_STREQ(core->GetItemName(1), "Quercus") << "common naming takes the text as it stands";
}

TEST_P(ContentFill, UnreadablePicturesGiveNoEntryButPictureOneShowsThePlaceholder)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    AddObject(21, trees, "Elm");
    // Neither picture 1 nor picture 3 has a file. Only picture 1 falls back to the placeholder, so
    // the object would stay in the list even if none of its pictures could be read.
    AddPicture(21, 1, "missing1.png", nullptr);
    AddPicture(21, 2, "elm2.png", &kGreen);
    AddPicture(21, 3, "missing3.png", nullptr);
    core->FillSubcategory(trees);
    WaitForThumbnails();
    const std::vector<Seen> expected = {{"Elm", 1, 21}, {"Elm", 2, 21}};
    EXPECT_EQ(Entries(), expected);
    EXPECT_EQ(Middle(0), PfRgba::Opaque(255, 0, 255)) << "the placeholder";
    EXPECT_EQ(Middle(1), kGreen);
}

TEST_P(ContentFill, PictureIndexesOutsideOneToSixAreNotPictures)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    AddObject(22, trees, "Yew");
    // Both files exist, so it is the index alone that rules these pictures out. The object is then
    // treated as one without pictures.
    AddPicture(22, 0, "yew0.png", &kRed);
    AddPicture(22, 7, "yew7.png", &kGreen);
    // The largest 32-bit integer checks that the range test holds at the extreme, where adding one
    // would overflow.
    Run("insert into Pictures (ObjectID, PictureFileName, PictureIndex, PictureSeason) values (22, 'yewbig.png', "
        "2147483647, -1)");
    core->FillSubcategory(trees);
    WaitForThumbnails();
    const std::vector<Seen> expected = {{"Yew", 1, 22}};
    EXPECT_EQ(Entries(), expected);
    EXPECT_EQ(Middle(0), PfRgba::Opaque(255, 0, 255));
}

TEST_P(ContentFill, ObjectsOutsideTheUsersZonesAreLeftOut)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    // The user has zone 5 only. Pine's "3,5" shares one zone with that, which is enough, while
    // Palm's "9,10" shares none.
    host.zoneMask = 1 << 5;
    AddObject(31, trees, "Palm", "", "9,10");
    AddPicture(31, 1, "palm.png", &kGreen);
    AddObject(32, trees, "Pine", "", "3,5");
    AddPicture(32, 1, "pine.png", &kGreen);
    AddObject(33, trees, "Fir", "", "");
    AddPicture(33, 1, "fir.png", &kGreen);
    core->FillSubcategory(trees);
    const std::vector<Seen> expected = {{"Fir", 1, 33}, {"Pine", 1, 32}};
    EXPECT_EQ(Entries(), expected) << "an object without a zone list is in every zone";
}

TEST_P(ContentFill, ASubcategoryWithoutPicturesLeavesTheListAndTitle)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    AddObject(41, trees, "Oak");
    AddPicture(41, 1, "oak.png", &kRed);
    AddObject(42, shrubs, "Holly");
    // An empty file name does not count as a picture, even at index 1. This differs from a named
    // file that is missing, for which the placeholder is shown.
    AddPicture(42, 1, "", nullptr);
    core->FillSubcategory(trees);
    const std::vector<Seen> before = Entries();
    core->FillSubcategory(shrubs);
    EXPECT_EQ(Entries(), before);
    EXPECT_EQ(core->m_nSubcategoryID, trees);
    // The single title is from the first fill: the second one gives up before it changes the
    // title, the entries or the subcategory id.
    EXPECT_EQ(host.titles.size(), 1u);
}

TEST_P(ContentFill, ASecondFillAskedForDuringAFillIsRefused)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    for (int i = 0; i < 5; ++i) {
        AddObject(50 + i, trees, "Tree " + std::to_string(i));
        AddPicture(50 + i, 1, "t" + std::to_string(i) + ".png", &kRed);
    }
    AddObject(60, shrubs, "Shrub");
    AddPicture(60, 1, "s.png", &kBlue);
    int nested = 0;
    // The callback runs while the outer fill is on the stack. All three kinds of fill are tried,
    // since they must share one guard.
    host.onPump = [&] {
        ++nested;
        core->FillSubcategory(shrubs);
        core->FillFavorites(true, 1);
        core->FillAssemblies(true);
    };
    core->FillSubcategory(trees);
    // One pump for each of the five objects. A nested fill that got through would pump as well and
    // raise this count.
    EXPECT_EQ(nested, 5);
    EXPECT_EQ(core->GetItemCount(), 5);
    EXPECT_EQ(core->m_nSubcategoryID, trees);
    for (const Seen& e : Entries())
        EXPECT_NE(e.id, 60);
}

TEST_P(ContentFill, ThumbnailsOfAnOlderFillAreDropped)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    // Both objects have the same name, and each list has one entry, so only the id and the colour
    // can tell an old result from a new one.
    AddObject(71, trees, "Same");
    AddPicture(71, 1, "red.png", &kRed);
    AddObject(72, shrubs, "Same");
    AddPicture(72, 1, "blue.png", &kBlue);
    core->FillSubcategory(trees);
    core->SetVisibleRange(0, 0); // the workers start on the red picture
    // The second fill starts without a delivery in between, so the red thumbnail may be waiting,
    // in work or finished. In no case may it land on entry 0 of the new list.
    core->FillSubcategory(shrubs);
    WaitForThumbnails();
    ASSERT_EQ(core->GetItemCount(), 1);
    EXPECT_EQ(core->Entry(0)->m_data.m_nID, 72);
    EXPECT_EQ(Middle(0), kBlue);
}

TEST_P(ContentFill, AMadeThumbnailIsKeptInTheCatalogueAndReadBack)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    AddObject(81, trees, "Oak");
    AddPicture(81, 1, "oak.png", &kRed);
    core->FillSubcategory(trees);
    // The wait also covers busy workers. The cell is written by them, so reading it as soon as the
    // list is complete could be too early.
    WaitForThumbnails();
    CSqlCommand cmd("Select Thumbnail from Pictures where ObjectID = 81", *conn);
    CSqlDataReader r = cmd.ExecuteQuery();
    ASSERT_TRUE(r.Read());
    const std::vector<uint8_t> cell = r.GetBinary(0);
    PfImage stored;
    ASSERT_EQ(PfDecodePng(cell.data(), cell.size(), stored), PfCodecStatus::Ok);
    EXPECT_EQ(stored.Width(), 50);
    // PNG keeps the colour exactly, so no tolerance is needed, and row 40 is well inside the
    // picture, which stands on the bottom edge.
    EXPECT_EQ(stored.Pixel(25, 40), kRed);
    // With the file gone the stored thumbnail still shows.
    std::filesystem::remove(pictures + "oak.png");
    // If this fill went back to the file it would find none and show the magenta placeholder
    // instead of red.
    core->FillSubcategory(trees);
    WaitForThumbnails();
    ASSERT_EQ(core->GetItemCount(), 1);
    EXPECT_EQ(Middle(0), kRed);
}

// The object entries by kind: every picture, the picture of a PictureID, the
// all-season picture.
TEST_P(ContentFill, ObjectItemKinds)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    AddObject(91, trees, "Maple");
    AddPicture(91, 1, "m1.png", &kRed, 34);
    const int second = AddPicture(91, 2, "m2.png", &kGreen, 35);
    AddPicture(91, 3, "m3.png", &kBlue, -1);
    // A null zone list skips the zone check, as an object without a list is in every zone. The
    // picture id matters only for the kPictureId cases.
    struct Case {
        int kind;
        int pictureId;
        const char* zones;
        std::vector<uint32_t> pictures;
    };
    const std::vector<Case> cases = {
        {CContentCore::kAllPictures, 0, nullptr, {1, 2, 3}},
        {CContentCore::kAllPictures, 0, "7", {}},       // outside the mask (zone 3 only)
        {CContentCore::kPictureId, second, nullptr, {2}},
        {CContentCore::kPictureId, 999999, nullptr, {1}}, // an unknown PictureID shows picture 1
        {CContentCore::kAllSeasonPicture, 0, nullptr, {3}}, // stored season -1 is every season
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.kind);
        // With a count of 1 the callback runs once. Each fill replaces the list of the case
        // before, so the entries read below belong to this case alone.
        core->FillUnderProgress("", "", 1, [&](int) {
            // The mask 1 << 3 is passed in directly and the host's mask plays no part. The list
            // "7" has no zone in common with it, so that case stays empty.
            core->AddObjectItem("Maple", 91, 50, k.kind, 1 << 3, k.zones, k.pictureId);
        });
        std::vector<uint32_t> got;
        for (const Seen& e : Entries())
            got.push_back(e.picture);
        EXPECT_EQ(got, k.pictures);
    }
}

TEST_P(ContentFill, AnObjectWithoutPicturesShowsThePlaceholderAndSizesOutsideTheRangeAre50)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    AddObject(95, trees, "Bare");
    // One size is too small and one too large. Both give 50, so a bad size is replaced by the
    // default and not moved to the nearest limit.
    for (int size : {20, 90}) {
        SCOPED_TRACE(size);
        core->FillUnderProgress("", "", 1, [&](int) { core->AddObjectItem("Bare", 95, size, 0, 0, nullptr, 0); });
        WaitForThumbnails();
        ASSERT_EQ(core->GetItemCount(), 1);
        const PfImage* image = core->Thumbnail(core->Entry(0)->m_nImage);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->Width(), 50);
        EXPECT_EQ(image->Height(), 50);
        EXPECT_EQ(Middle(0), PfRgba::Opaque(255, 0, 255));
    }
}

TEST_P(ContentFill, QuickDesignTurnsWhiteIntoItsGreen)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    host.quickDesign = true;
    AddObject(96, trees, "Bush");
    // The blue square covers pixels 10 to 29, so the thumbnail's corner is white before the change
    // and its middle is blue.
    WritePicture(pictures + "bush.png", kBlue, 40, 40, 10);
    AddPicture(96, 1, "bush.png", nullptr);
    core->FillSubcategory(trees);
    WaitForThumbnails();
    ASSERT_EQ(core->GetItemCount(), 1);
    const PfImage* image = core->Thumbnail(core->Entry(0)->m_nImage);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Pixel(1, 1), PfRgba::Opaque(220, 223, 188));
    // Only the white is exchanged: the picture's own colour stays exactly as it was.
    EXPECT_EQ(image->Pixel(25, 25), kBlue);
}

TEST_P(ContentFill, FavoritesListThePictureOfEachRowUnderTheModesName)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    AddObject(101, trees, "Rose", "Rosa", "1", "");
    AddPicture(101, 1, "r1.png", &kRed);
    const int rose2 = AddPicture(101, 2, "r2.png", &kGreen);
    AddObject(102, trees, "Lily", "Lilium", "1", "Lirio");
    const int lily1 = AddPicture(102, 1, "l1.png", &kBlue);
    // The row names the PictureID of Rose's second picture, so picture 2 is listed although the
    // object has a picture 1.
    Run("insert into FavoritesDetail (FolderID, ObjectID, PictureID) values (5, 101, @p0)", rose2);
    Run("insert into FavoritesDetail (FolderID, ObjectID, PictureID) values (5, 102, @p0)", lily1);
    // Common naming is still on from the set-up, so this also shows that Spanish comes first when
    // both flags are set.
    g_bSpanishNames = true;
    core->FillFavorites(true, 5);
    WaitForThumbnails();
    // A favourite without a Spanish name shows its common name.
    const std::vector<Seen> spanish = {{"Lirio", 1, 102}, {"Rose", 2, 101}};
    EXPECT_EQ(Entries(), spanish);
    EXPECT_EQ(Middle(1), kGreen);
    g_bSpanishNames = false;
    g_bCommonNames = false;
    // The names are chosen during a fill, so the changed flags need a new one. With both flags off
    // the botanical name is used.
    core->FillFavorites(true, 5);
    const std::vector<Seen> botanical = {{"Lilium", 1, 102}, {"Rosa", 2, 101}};
    EXPECT_EQ(Entries(), botanical);
    // A folder without rows empties the list, unlike a subcategory without pictures, which leaves
    // the old entries.
    core->FillFavorites(true, 6);
    EXPECT_EQ(core->GetItemCount(), 0);
}

TEST_P(ContentFill, AssembliesWithMembersAreListedByName)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    AddObject(111, trees, "Oak");
    const int oak = AddPicture(111, 1, "oak.png", &kRed);
    AddObject(112, trees, "Ash");
    AddPicture(112, 1, "ash.png", &kGreen);
    CSqlConnection gh = Open(HvDbSchema::eDatabase::Greenhouse);
    auto exec = [&](const std::string& sql) { CSqlCommand(sql, gh).ExecuteNonQuery(); };
    // Only 70001 gets members below, so it alone is listed. Its id is past 16 bits and has to
    // survive in the item data.
    exec("insert into Greenhouses (GreenhouseID, Name, GeneratedBy, ProjectTime) values (70001, 'Bed', 3, 0)");
    exec("insert into Greenhouses (GreenhouseID, Name, GeneratedBy, ProjectTime) values (2, 'Empty', 3, 0)");
    exec("insert into Greenhouses (GreenhouseID, Name, GeneratedBy, ProjectTime) values (3, 'Planner', 0, 0)");
    for (const char* values : {"(70001, 111, 'A', 1.5, 2, @p)", "(70001, 112, 'B', 3, 4, 0)"}) {
        CSqlCommand cmd(std::string("insert into GreenhouseItems (GreenhouseID, ObjectID, Size, PosX, PosY, PictureID)"
                                    " values ")
                            + values,
                        gh);
        // Only the first row's text contains @p. The second has a plain 0 as its picture id, so
        // there is nothing to bind.
        if (std::string(values).find("@p") != std::string::npos)
            cmd.AddParameter("@p", oak);
        cmd.ExecuteNonQuery();
    }
    core->FillAssemblies(true);
    WaitForThumbnails();
    // The text is the assembly's name and then its members in the order of their rows, not sorted.
    // The picture field holds a mark for an assembly where an object has its index.
    const std::vector<Seen> expected = {{"Bed: Oak, Ash", CContentItemData::kAssembly, 70001}};
    EXPECT_EQ(Entries(), expected);
    // Red is the first member's picture, so the assembly is shown by that one.
    EXPECT_EQ(Middle(0), kRed);

    CHvDatabase_ex greenhouses(DatabaseFolder() + "/" + HvDbSchema::FileName(HvDbSchema::eDatabase::Greenhouse));
    CAssemblyArray members;
    ASSERT_EQ(CContentCore::LoadAssemblyItems(70001, members, &greenhouses), 2);
    EXPECT_EQ(members[0].ObjectID, 111);
    EXPECT_EQ(members[0].Size, "A");
    // The stored 1.5 loses its fraction and becomes 1.
    EXPECT_EQ(members[0].Position.x, 1) << "a plain decimal conversion";
    EXPECT_EQ(members[0].PictureID, oak);
    EXPECT_EQ(members[1].Position.y, 4);
    // An id of -1 and a missing database both give a count of 0 instead of an error.
    EXPECT_EQ(CContentCore::LoadAssemblyItems(-1, members, &greenhouses), 0);
    EXPECT_EQ(CContentCore::LoadAssemblyItems(70001, members, nullptr), 0);
}

TEST_P(ContentFill, AHundredThousandAssemblyMembersAreOneEntry)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    AddObject(121, trees, "Oak");
    AddPicture(121, 1, "oak.png", &kRed);
    // The members exist only in memory. They all name one object, so the case measures the
    // building of the text and not the reading of rows.
    CAssemblyArray members;
    for (int i = 0; i < 100000; ++i)
        members.Add(CAssemblyObject(121, tagPOINT{i, i}, 0, ""));
    // The time limit catches work per member that grows with the length of the list, such as
    // copying the whole text for each name added.
    const auto start = std::chrono::steady_clock::now();
    core->FillUnderProgress("", "", 1, [&](int) { core->AddAssemblyItem(9, "Many", members, 50); });
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    ASSERT_EQ(core->GetItemCount(), 1);
    const std::string& text = core->Entry(0)->m_strText;
    // "Many: " has 6 characters, 100,000 times "Oak" makes 300,000 and 99,999 separators of two
    // make 199,998: 500,004 in all.
    EXPECT_EQ(text.size(), std::string("Many: ").size() + 100000 * 3 + 99999 * 2);
}

TEST_P(ContentFill, ALockedCatalogueLeavesTheListWithOneMessage)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    if (IsServer())
        GTEST_SKIP() << "a server waits for a lock as long as it is held";
    AddObject(132, trees, "Oak");
    AddPicture(132, 1, "oak.png", &kRed);
    core->FillSubcategory(trees);
    const std::vector<Seen> before = Entries();
    // These are the database messages collected by the fixture, not the host's. Clearing them
    // leaves only those of the locked fill to be counted.
    m_messages.clear();
    // Another program holds the catalogue file for writing.
    CSqlConnection other = Open(HvDbSchema::eDatabase::Object);
    CSqlCommand(other).ExecuteNonQuery("BEGIN EXCLUSIVE");
    core->FillSubcategory(trees);
    // The lock is given up before the checks, so a failed one cannot leave the catalogue locked
    // for the clean-up.
    CSqlCommand(other).ExecuteNonQuery("ROLLBACK");
    EXPECT_EQ(Entries(), before);
    EXPECT_EQ(m_messages.size(), 1u);
}

TEST_P(ContentFill, TheServerGoneMidFillKeepsTheEntriesReadWithOneMessage)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    if (!IsServer())
        GTEST_SKIP() << "a catalogue file has no server to lose";
    AddObject(141, trees, "Oak");
    AddPicture(141, 1, "oak.png", &kRed);
    AddObject(142, trees, "Ash");
    AddPicture(142, 1, "ash.png", &kGreen);
    AddObject(143, trees, "Elm");
    AddPicture(143, 1, "elm.png", &kBlue);
    // The catalogue's own two sessions (its tables and its facade), and no other.
    std::vector<int> sessions;
    // pg_backend_pid names the server process of the session that asks, so the question has to go
    // through each of the catalogue's connections itself.
    const int h = db->openTable("Select pg_backend_pid() as Pid");
    ASSERT_GE(h, 0);
    sessions.push_back(db->IntValue(h, 0, -1, 0));
    db->deleteLastTable();
    {
        // The block closes this reader and command before the fill needs the same connection.
        CSqlCommand pid("select pg_backend_pid()", db->Facade()->Connection());
        CSqlDataReader r = pid.ExecuteQuery();
        ASSERT_TRUE(r.Read());
        sessions.push_back(r.GetInt32(0));
    }
    ASSERT_NE(sessions[0], sessions[1]);
    m_messages.clear();
    bool gone = false;
    // The first pump comes in the middle of the fill. The flag ends the sessions once, since the
    // later pumps find them already gone.
    host.onPump = [&] {
        if (gone)
            return;
        gone = true;
        for (int pid : sessions) {
            // The order goes through the test's own connection, which is not among the two
            // sessions and so survives.
            CSqlCommand end("select pg_terminate_backend(@p0)", *conn);
            end.AddParameter("@p0", pid);
            CSqlDataReader r = end.ExecuteQuery();
            ASSERT_TRUE(r.Read());
        }
    };
    core->FillSubcategory(trees);
    // Without this check the case would also pass if the callback had never run and the server had
    // stayed up.
    ASSERT_TRUE(gone);
    // The rows read before the server went are listed, with their pictures
    // made from the files; the title that could not be read stays.
    const std::vector<Seen> expected = {{"Ash", 1, 142}, {"Elm", 1, 143}, {"Oak", 1, 141}};
    EXPECT_EQ(Entries(), expected);
    WaitForThumbnails();
    EXPECT_EQ(Middle(0), kGreen);
    EXPECT_EQ(Middle(1), kBlue);
    EXPECT_EQ(Middle(2), kRed);
    EXPECT_TRUE(host.titles.empty());
    // Several reads fail once the sessions are gone, but the user is told only once per fill.
    EXPECT_EQ(m_messages.size(), 1u);
    // A fill of a catalogue whose server is gone leaves the list.
    m_messages.clear();
    core->FillSubcategory(shrubs);
    EXPECT_EQ(Entries(), expected);
    // The id is that of the first fill: it was taken over although that fill lost its server, and
    // the refused one does not change it.
    EXPECT_EQ(core->m_nSubcategoryID, trees);
    EXPECT_EQ(m_messages.size(), 1u);
}

TEST_P(ContentFill, AClosedCatalogueLeavesTheList)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    AddObject(131, trees, "Oak");
    AddPicture(131, 1, "oak.png", &kRed);
    core->FillSubcategory(trees);
    const std::vector<Seen> before = Entries();
    // Here the catalogue is closed on purpose, so the next fill cannot even start its read.
    db->CloseDB();
    core->FillSubcategory(trees);
    EXPECT_EQ(Entries(), before);
    core->FillFavorites(true, 1);
    EXPECT_EQ(core->GetItemCount(), 0) << "a favourites read that cannot run shows the folder empty";
}

TEST_P(ContentFill, ProgressStepsOfAFill)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    // The steps are recorded only when the progress window opens, which the host refuses by
    // default.
    host.withProgress = true;
    core->FillUnderProgress("T", "Filtering object %d of %d", 9, [](int) {});
    // The position is the step times 100 divided by the count plus one: step 1 of 9 gives 100 / 10
    // = 10, and step 9 gives 90. The bar never reaches 100 while there is work left.
    const std::vector<int> positions = {10, 20, 30, 40, 50, 60, 70, 80, 90};
    EXPECT_EQ(host.positions, positions);
    EXPECT_EQ(host.steps.front(), "Filtering object 1 of 9");
    EXPECT_EQ(host.steps.back(), "Filtering object 9 of 9");
    host.positions.clear();
    core->FillUnderProgress("T", "%d %d", 100, [](int) {});
    // Index 99 is the hundredth step: 10,000 / 101 is 99.0, cut to 99, so a long fill also stops
    // short of 100.
    EXPECT_EQ(host.positions[99], 99) << "100 x 100 / 101";
}

// Supplies the engines as parameters. Without it the TEST_P cases above would have nothing to run
// with.
DB_TEST_ENGINES(ContentFill);

// The naming settings: the planner's choice overrides the explorer's flags.
TEST(ContentNaming, ShowSymbolNameAsOverridesTheExplorersFlags)
{
    struct Case {
        const char* showAs; // null: missing
        uint32_t common;
        uint32_t spanish;
        bool commonNames;
        bool spanishNames;
    };
    // In the rows for "0", "1" and "2" the stored flags say something other than the expected
    // result, so a setting that was ignored would show. "0" is common, "1" botanical and "2"
    // Spanish naming.
    const Case cases[] = {
        {nullptr, 0, 1, true, false}, // the default "0" overrides
        {"7", 0, 1, false, true},     // another number keeps the flags
        {"1", 1, 0, false, false},
        {"2", 1, 0, false, true},
        {"", 1, 0, true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.showAs ? k.showAs : "(missing)");
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("naming" + std::to_string(::getpid()));
        // Each case starts from an empty store, so a value written by the case before cannot stand
        // in for one that should be missing.
        std::filesystem::remove_all(folder);
        PfSettings store((folder / "user").string(), (folder / "machine").string());
        const std::string explorer = "Software\\Halvern\\HalvernUtil\\18.0\\Settings\\ContentExplorer";
        const std::string planner = "Software\\Halvern\\Verdigo\\18.0\\Preferences";
        store.CreateKey(explorer);
        store.CreateKey(planner);
        // The two flags are stored as four raw bytes each, while the planner's choice is a string,
        // which can be empty or any number.
        store.SetBinary(explorer, "Common", &k.common, sizeof k.common);
        store.SetBinary(explorer, "Spanish", &k.spanish, sizeof k.spanish);
        if (k.showAs)
            store.SetString(planner, "ShowSymbolNameAs", k.showAs);
        // The result goes into the two globals, which stay set afterwards. The fixture's set-up
        // gives them fixed values again for its own cases.
        CContentCore::ReadNamingSettings(&store);
        EXPECT_EQ(g_bCommonNames, k.commonNames);
        EXPECT_EQ(g_bSpanishNames, k.spanishNames);
        std::filesystem::remove_all(folder);
    }
}

} // namespace
