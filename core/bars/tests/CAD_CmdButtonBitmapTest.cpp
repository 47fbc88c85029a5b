// Button images: the user's bitmap file first, then the built-in image of the
// command, then command 100's, at the size codes of each image size.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/bars/CAD_CmdButtonBitmap.h"
#include "core/bars/KtBarsInstall.h"
#include "core/bars/tests/KtToolTestFixture.h"
#include "core/settings/CAD_Reg.h"
#include "core/settings/KtIni.h"
#include "core/tables/KtTblCommandIcons.h"
#include "platform/PfImage.h"
#include "tests/support/platform/PfTestFlatPng.h"

namespace {

int g_reads = 0;

// A reader double: any regular file gives an image of command 9999 (size
// code 77), an empty file none.
KtButtonImage ReadDouble(int fd)
{
    ++g_reads;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size == 0)
        return nullptr;
    return KtTestImage(9999, 77);
}

class ButtonBitmapTest : public KtToolTest {
protected:
    void SetUp() override
    {
        KtToolTest::SetUp();
        g_reads = 0;
        m_old = KtSetDibReader(ReadDouble);
    }
    void TearDown() override
    {
        KtSetDibReader(m_old);
        KtToolTest::TearDown();
    }
    void UserFile(int command, const std::string& path)
    {
        const std::string name = "Cmd" + std::to_string(command);
        CAD_RegWriteValue(KT_INI_TEXT, 4, "Commands", "Bitmap", name.c_str(), path.c_str());
    }
    KtDibReader m_old = nullptr;
};

} // namespace

TEST_F(ButtonBitmapTest, BuiltInImagesAndTheFallbackTakeTheSizeCodesOfEachSize)
{
    app->withoutImage.insert(245);
    // size: the command's own code, command 100's code.
    const int cases[][3] = { { 16, 0, 0 }, { 24, 2, 2 }, { 32, 2, 3 }, { 48, 5, 5 } };
    for (const auto& c : cases) {
        bool fromFile = true;
        KtButtonImage own = CAD_CmdButtonBitmap(201, c[0], fromFile, true);
        EXPECT_EQ(KtTestImageOf(own.get()), std::make_pair(201, c[1])) << c[0];
        EXPECT_FALSE(fromFile);
        KtButtonImage fallback = CAD_CmdButtonBitmap(245, c[0], fromFile, true);
        EXPECT_EQ(KtTestImageOf(fallback.get()), std::make_pair(100, c[2])) << c[0];
    }
}

TEST_F(ButtonBitmapTest, AUsersBitmapFileReplacesTheBuiltInImage)
{
    std::ofstream(Path("mine.bmp")) << "BM any bytes";
    UserFile(201, Path("mine.bmp"));
    bool fromFile = false;
    KtButtonImage image = CAD_CmdButtonBitmap(201, 24, fromFile, true);
    EXPECT_EQ(KtTestImageOf(image.get()), std::make_pair(9999, 77));
    EXPECT_TRUE(fromFile);
    // Not asked to try the user's file: the built-in image.
    image = CAD_CmdButtonBitmap(201, 24, fromFile, false);
    EXPECT_EQ(KtTestImageOf(image.get()).first, 201);
    EXPECT_FALSE(fromFile);
}

TEST_F(ButtonBitmapTest, AUsersFileThatDoesNotOpenFallsBackToTheBuiltInImage)
{
    std::ofstream(Path("empty.bmp")).flush();
    ASSERT_EQ(::mkfifo(Path("fifo.bmp").c_str(), 0600), 0);
    const std::string cases[] = { Path("missing.bmp"), Path("empty.bmp"), Path("fifo.bmp"), m_folder,
        std::string(10000, 'x') };
    for (const std::string& path : cases) {
        UserFile(201, path);
        bool fromFile = true;
        KtButtonImage image = CAD_CmdButtonBitmap(201, 16, fromFile, true);
        EXPECT_EQ(KtTestImageOf(image.get()), std::make_pair(201, 0)) << path.substr(0, 60);
        EXPECT_FALSE(fromFile);
    }
    EXPECT_EQ(g_reads, 1) << "only the empty regular file reaches the reader";
}

TEST_F(ButtonBitmapTest, AUsersFileNameLongerThan260CharactersIsRefusedNotCut)
{
    std::ofstream(Path("mine.bmp")) << "BM any bytes";
    // Names mine.bmp through "./" steps: 260 characters are taken, 261 not.
    auto through = [&](size_t length) {
        std::string name = m_folder + "/";
        while (name.size() + 8 < length)
            name += name.size() + 9 == length ? "/" : "./";
        return name + "mine.bmp";
    };
    const std::string at260 = through(260);
    ASSERT_EQ(at260.size(), 260u);
    UserFile(201, at260);
    bool fromFile = false;
    EXPECT_EQ(KtTestImageOf(CAD_CmdButtonBitmap(201, 16, fromFile, true).get()).first, 9999);
    EXPECT_TRUE(fromFile);
    const std::string at261 = through(261);
    ASSERT_EQ(at261.size(), 261u);
    UserFile(201, at261);
    EXPECT_EQ(KtTestImageOf(CAD_CmdButtonBitmap(201, 16, fromFile, true).get()).first, 201);
    EXPECT_FALSE(fromFile);
    // A value whose first bytes name mine.bmp and that goes on: never the
    // file its cut beginning names.
    for (size_t cut : { size_t{ 1040 }, size_t{ 1041 } }) {
        UserFile(201, through(cut) + std::string(100, 'x'));
        EXPECT_EQ(KtTestImageOf(CAD_CmdButtonBitmap(201, 16, fromFile, true).get()).first, 201) << cut;
        EXPECT_FALSE(fromFile);
    }
}

TEST_F(ButtonBitmapTest, WithoutAReaderAUsersFileFallsBackToTheBuiltInImage)
{
    KtSetDibReader(nullptr);
    std::ofstream(Path("mine.bmp")) << "BM any bytes";
    UserFile(201, Path("mine.bmp"));
    bool fromFile = true;
    KtButtonImage image = CAD_CmdButtonBitmap(201, 24, fromFile, true);
    EXPECT_EQ(KtTestImageOf(image.get()).first, 201);
    EXPECT_FALSE(fromFile);
}

TEST_F(ButtonBitmapTest, AToolReadFromAUsersFileRemembersIt)
{
    std::ofstream(Path("mine.bmp")) << "BM any bytes";
    UserFile(245, Path("mine.bmp"));
    KtBar_Tool bar("T", 21, nullptr);
    const KtToolBarDef def[] = { { 201, 0, 0, 0 }, { 245, 1, 0, 0 }, { 0, 0, 0, 0 } };
    ASSERT_TRUE(bar.SetToolbox(def));
    const auto& sets = bar.GetToolBarPtr()->sets;
    EXPECT_EQ(sets[0].tools[0].flags & kToolFromFile, 0u);
    EXPECT_EQ(sets[1].tools[0].flags & kToolFromFile, kToolFromFile);
}

namespace {

// The bars as a program installs them: the user's files are read as bitmap
// files.
class InstalledButtonBitmapTest : public KtToolTest {
protected:
    void SetUp() override
    {
        KtToolTest::SetUp();
        KtBarsInstall();
    }
    void TearDown() override
    {
        KtBarsRemove();
        KtToolTest::TearDown();
    }
};

void PutLE(std::vector<uint8_t>& b, uint32_t v, int n)
{
    for (int i = 0; i < n; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

} // namespace

TEST_F(InstalledButtonBitmapTest, AUsersBitmapFileIsReadAsABitmapFile)
{
    // A 2 x 1 24-bit bitmap file written from the layout: the file header,
    // the 40-byte header, one row of two pixels padded to 8 bytes.
    std::vector<uint8_t> file = { 'B', 'M' };
    PutLE(file, 14 + 40 + 8, 4);
    PutLE(file, 0, 4);
    PutLE(file, 14 + 40, 4);
    PutLE(file, 40, 4);
    PutLE(file, 2, 4);
    PutLE(file, 1, 4);
    PutLE(file, 1, 2);
    PutLE(file, 24, 2);
    for (int i = 0; i < 6; ++i)
        PutLE(file, 0, 4);
    const uint8_t row[8] = { 0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0, 0 }; // blue, green, red
    file.insert(file.end(), row, row + 8);
    std::ofstream(Path("mine.bmp"), std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    CAD_RegWriteValue(KT_INI_TEXT, 4, "Commands", "Bitmap", "Cmd201", Path("mine.bmp").c_str());
    bool fromFile = false;
    KtButtonImage image = CAD_CmdButtonBitmap(201, 16, fromFile, true);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(fromFile);
    // The packed bitmap: its header as the file gave it, then the row.
    ASSERT_GE(image->size(), 40u + 8u);
    const std::vector<uint8_t> header(file.begin() + 14, file.begin() + 14 + 16);
    EXPECT_EQ(std::vector<uint8_t>(image->begin(), image->begin() + 16), header);
    EXPECT_EQ(std::vector<uint8_t>(image->begin() + 40, image->begin() + 46), std::vector<uint8_t>(row, row + 6));

    // Bytes that are no bitmap: the built-in image.
    std::ofstream(Path("not.bmp")) << "BM any bytes";
    CAD_RegWriteValue(KT_INI_TEXT, 4, "Commands", "Bitmap", "Cmd201", Path("not.bmp").c_str());
    image = CAD_CmdButtonBitmap(201, 16, fromFile, true);
    EXPECT_EQ(KtTestImageOf(image.get()), std::make_pair(201, 0));
    EXPECT_FALSE(fromFile);
}

TEST_F(InstalledButtonBitmapTest, DropDownRowsShowTheBuiltInImageEvenWhereAUserHasAFile)
{
    // A 1 x 1 24-bit bitmap file the installed reader reads: the button
    // would show it, a list row must not.
    std::vector<uint8_t> file = { 'B', 'M' };
    PutLE(file, 14 + 40 + 4, 4);
    PutLE(file, 0, 4);
    PutLE(file, 14 + 40, 4);
    PutLE(file, 40, 4);
    PutLE(file, 1, 4);
    PutLE(file, 1, 4);
    PutLE(file, 1, 2);
    PutLE(file, 24, 2);
    for (int i = 0; i < 6; ++i)
        PutLE(file, 0, 4);
    PutLE(file, 0x00FF00FF, 4);
    std::ofstream(Path("mine.bmp"), std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    CAD_RegWriteValue(KT_INI_TEXT, 4, "Commands", "Bitmap", "Cmd201", Path("mine.bmp").c_str());
    bool fromFile = false;
    ASSERT_NE(CAD_CmdButtonBitmap(201, 16, fromFile, true), nullptr);
    ASSERT_TRUE(fromFile);
    const KtTblCommandImages images = KtTblGetCommandImages();
    ASSERT_NE(images, nullptr);
    EXPECT_EQ(KtTestImageOf(images(201, 16).get()), std::make_pair(201, 0));
    // Taken out with the bars.
    KtBarsRemove();
    EXPECT_EQ(KtTblGetCommandImages(), nullptr);
    KtBarsInstall();
}

namespace {

// A theme source double: the desktop's picture of command 111 at 24 pixels
// only, marked as image 5111 of size code 24.
KtButtonImage ThemeDouble(int command, int imageSize)
{
    return command == 111 && imageSize == 24 ? KtTestImage(5111, 24) : nullptr;
}

} // namespace

TEST_F(ButtonBitmapTest, TheInstalledThemeSourceComesAfterTheUsersFileAndBeforeTheBuiltInImage)
{
    const KtButtonThemeSource old = KtSetButtonThemeSource(&ThemeDouble);
    bool fromFile = true;
    // The theme's picture where it has one; the built-in image where not.
    EXPECT_EQ(KtTestImageOf(CAD_CmdButtonBitmap(111, 24, fromFile, true).get()), std::make_pair(5111, 24));
    EXPECT_FALSE(fromFile);
    EXPECT_EQ(KtTestImageOf(CAD_CmdButtonBitmap(111, 16, fromFile, true).get()), std::make_pair(111, 0));
    EXPECT_EQ(KtTestImageOf(CAD_CmdButtonBitmap(201, 24, fromFile, true).get()), std::make_pair(201, 2));
    // The user's own file stays first.
    std::ofstream(Path("own.bmp")) << "any";
    UserFile(111, Path("own.bmp"));
    EXPECT_EQ(KtTestImageOf(CAD_CmdButtonBitmap(111, 24, fromFile, true).get()), std::make_pair(9999, 77));
    EXPECT_TRUE(fromFile);
    // Taken away again: the built-in image.
    EXPECT_EQ(KtSetButtonThemeSource(old), &ThemeDouble);
    EXPECT_EQ(KtTestImageOf(CAD_CmdButtonBitmap(111, 24, fromFile, false).get()), std::make_pair(111, 2));
}

// The drawing programs' source over a desktop whose theme is a folder of this
// test: the table's icon of the core's New at the bar's size, its alpha kept,
// and nothing for a command the table leaves out or a size the theme lacks.
TEST_F(ButtonBitmapTest, TheDesktopThemeSourceGivesTheTablesIconWithItsAlpha)
{
    const std::string base = Path("share");
    std::filesystem::create_directories(base + "/icons/Fixture/24x24/actions");
    std::ofstream(base + "/icons/Fixture/index.theme")
        << "[Icon Theme]\nName=Fixture\nDirectories=24x24/actions\n\n[24x24/actions]\nSize=24\nType=Fixed\n";
    const std::vector<uint8_t> png = PfTestFlatRgbaPng(24, 24, 10, 200, 30, 100);
    std::ofstream(base + "/icons/Fixture/24x24/actions/document-new.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    std::filesystem::create_directories(Path("config/gtk-3.0"));
    std::ofstream(Path("config/gtk-3.0/settings.ini")) << "[Settings]\ngtk-icon-theme-name=Fixture\n";
    setenv("XDG_DATA_DIRS", base.c_str(), 1);
    setenv("XDG_CONFIG_HOME", Path("config").c_str(), 1);

    KtButtonImage image = KtDesktopThemeButtonImage(111, 24);
    ASSERT_NE(image, nullptr);
    PfImage decoded;
    ASSERT_EQ(decoded.LoadBmp(*image), PfBmpStatus::Ok);
    ASSERT_EQ(decoded.Width(), 24);
    EXPECT_EQ(decoded.Pixel(0, 0), (PfRgba{ 10, 200, 30, 100 }));
    EXPECT_EQ(decoded.Pixel(23, 23), (PfRgba{ 10, 200, 30, 100 }));
    EXPECT_EQ(KtDesktopThemeButtonImage(111, 16), nullptr);
    EXPECT_EQ(KtDesktopThemeButtonImage(1868, 24), nullptr);
    // Installed, the bar's New shows it; the planner's property line its own.
    const KtButtonThemeSource old = KtSetButtonThemeSource(&KtDesktopThemeButtonImage);
    bool fromFile = true;
    image = CAD_CmdButtonBitmap(111, 24, fromFile, false);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(decoded.LoadBmp(*image), PfBmpStatus::Ok);
    EXPECT_EQ(decoded.Pixel(5, 5), (PfRgba{ 10, 200, 30, 100 }));
    EXPECT_EQ(KtTestImageOf(CAD_CmdButtonBitmap(1868, 24, fromFile, false).get()), std::make_pair(1868, 2));
    KtSetButtonThemeSource(old);
}
