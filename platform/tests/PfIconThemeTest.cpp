// The desktop icon theme as the bars' source of standard pictures: a theme
// folder laid out here by hand, its index written as the desktop's themes
// write theirs, its icons PNG files of one colour each written with zlib
// apart from the program's codec.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/PfIconTheme.h"
#include "tests/support/platform/PfTestFlatPng.h"

namespace {

namespace fs = std::filesystem;

// A size × size PNG of one colour.
void WritePng(const fs::path& path, int size, PfRgba colour)
{
    const std::vector<uint8_t> png = PfTestFlatRgbaPng(uint32_t(size), uint32_t(size), colour.r, colour.g, colour.b, colour.a);
    ASSERT_FALSE(png.empty());
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
}

void WriteText(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

class PfIconTheme : public ::testing::Test {
protected:
    void SetUp() override
    {
        char folder[] = "/tmp/pficonthemeXXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        m_root = folder;
        // "Garden" inherits "Base"; both in the first base folder, and a
        // second base holds more of Garden's 24-pixel folder.
        WriteText(m_root / "a/Garden/index.theme",
                  "[Icon Theme]\nName=Garden\nInherits=Base\n"
                  "Directories=16x16/actions,24x24/actions,scalable/actions,22x22/actions\n\n"
                  "[16x16/actions]\nSize=16\nType=Fixed\n\n"
                  "[22x22/actions]\nSize=22\nType=Threshold\n\n"
                  "[24x24/actions]\nSize=24\nType=Fixed\n\n"
                  "[scalable/actions]\nSize=16\nMinSize=8\nMaxSize=512\nType=Scalable\n");
        WriteText(m_root / "a/Base/index.theme",
                  "[Icon Theme]\nName=Base\nDirectories=16x16/actions,16x16@2/actions\n\n"
                  "[16x16/actions]\nSize=16\nType=Fixed\n\n[16x16@2/actions]\nSize=16\nScale=2\nType=Fixed\n");
        WriteText(m_root / "a/hicolor/index.theme",
                  "[Icon Theme]\nName=Hicolor\nDirectories=32x32/actions\n\n[32x32/actions]\nSize=32\nType=Fixed\n");
        WritePng(m_root / "a/Garden/16x16/actions/document-new.png", 16, kGreen);
        WritePng(m_root / "b/Garden/24x24/actions/document-new.png", 24, kBlue);
        // Named 16 but 20 pixels: not a 16-pixel picture.
        WritePng(m_root / "a/Garden/16x16/actions/edit-cut.png", 20, kGreen);
        // A 22-pixel folder whose threshold reaches 24: never used for 24,
        // as its pictures are 22 pixels.
        WritePng(m_root / "a/Garden/22x22/actions/edit-copy.png", 22, kGreen);
        WritePng(m_root / "a/Base/16x16/actions/edit-paste.png", 16, kRed);
        WritePng(m_root / "a/Base/16x16@2/actions/zoom-in.png", 32, kRed);
        WritePng(m_root / "a/hicolor/32x32/actions/help-browser.png", 32, kHalfBlack);
        m_where.bases = { (m_root / "a").string(), (m_root / "b").string() };
        m_where.theme = "Garden";
    }
    void TearDown() override { fs::remove_all(m_root); }

    static constexpr PfRgba kGreen{ 0, 160, 0, 255 }, kBlue{ 0, 0, 200, 255 }, kRed{ 200, 0, 0, 255 },
        kHalfBlack{ 0, 0, 0, 128 };
    fs::path m_root;
    PfIconThemeSearch m_where;
};

TEST_F(PfIconTheme, FindsTheNamedIconOfTheSizeAlongTheThemeChain)
{
    struct Case {
        const char* name;
        int size;
        bool found;
        PfRgba colour;
    };
    const Case cases[] = {
        { "document-new", 16, true, kGreen },   // the theme's own
        { "document-new", 24, true, kBlue },    // the theme's folder in the second base
        { "document-new", 48, false, {} },      // no folder of that size
        { "edit-cut", 16, false, {} },          // a file of the wrong size
        { "edit-copy", 24, false, {} },         // a nearby size is not the size
        { "edit-copy", 22, true, kGreen },
        { "edit-paste", 16, true, kRed },       // inherited
        { "zoom-in", 16, false, {} },           // only in a folder for scale 2
        { "help-browser", 32, true, kHalfBlack }, // hicolor last, alpha kept
        { "help-browser", 16, false, {} },
        { "no-such-icon", 16, false, {} },
        { "", 16, false, {} },
        { "../Base/16x16/actions/edit-paste", 16, false, {} },
        { "document-new", 0, false, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.size));
        PfImage image;
        EXPECT_EQ(PfIconThemeFind(m_where, c.name, c.size, image), c.found);
        if (!c.found) {
            EXPECT_TRUE(image.IsEmpty());
            continue;
        }
        ASSERT_EQ(image.Width(), c.size);
        ASSERT_EQ(image.Height(), c.size);
        EXPECT_EQ(image.Pixel(0, 0), c.colour);
        EXPECT_EQ(image.Pixel(c.size - 1, c.size - 1), c.colour);
    }
}

TEST_F(PfIconTheme, AThemeThatIsNotThereFallsBackToHicolorAndACycleEnds)
{
    m_where.theme = "Missing";
    PfImage image;
    EXPECT_TRUE(PfIconThemeFind(m_where, "help-browser", 32, image));
    EXPECT_FALSE(PfIconThemeFind(m_where, "document-new", 16, image));
    // Two themes inheriting each other: the search ends.
    WriteText(m_root / "a/Loop1/index.theme", "[Icon Theme]\nInherits=Loop2\nDirectories=\n");
    WriteText(m_root / "a/Loop2/index.theme", "[Icon Theme]\nInherits=Loop1\nDirectories=\n");
    m_where.theme = "Loop1";
    EXPECT_TRUE(PfIconThemeFind(m_where, "help-browser", 32, image));
    EXPECT_FALSE(PfIconThemeFind(m_where, "edit-paste", 16, image));
}

TEST_F(PfIconTheme, TheDesktopsThemeIsTheOneItsSettingsName)
{
    const fs::path home = m_root / "home";
    WriteText(home / ".config/gtk-3.0/settings.ini", "[Settings]\ngtk-theme-name=Other\ngtk-icon-theme-name = Garden\n");
    const char* saved[] = { std::getenv("HOME"), std::getenv("XDG_DATA_DIRS"), std::getenv("XDG_CONFIG_HOME") };
    const std::string keep[] = { saved[0] ? saved[0] : "", saved[1] ? saved[1] : "", saved[2] ? saved[2] : "" };
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_DIRS", (m_root.string() + "/x:" + m_root.string() + "/y").c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    PfIconThemeSearch where = PfDesktopIconThemeSearch();
    EXPECT_EQ(where.theme, "Garden");
    const std::vector<std::string> bases = { home.string() + "/.icons", m_root.string() + "/x/icons",
                                             m_root.string() + "/y/icons" };
    EXPECT_EQ(where.bases, bases);
    // Nothing set: the desktop's default theme and data folders.
    fs::remove(home / ".config/gtk-3.0/settings.ini");
    unsetenv("XDG_DATA_DIRS");
    where = PfDesktopIconThemeSearch();
    EXPECT_EQ(where.theme, "Adwaita");
    const std::vector<std::string> plain = { home.string() + "/.icons", "/usr/local/share/icons", "/usr/share/icons" };
    EXPECT_EQ(where.bases, plain);
    const char* names[] = { "HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME" };
    for (int i = 0; i < 3; ++i) {
        if (saved[i])
            setenv(names[i], keep[i].c_str(), 1);
        else
            unsetenv(names[i]);
    }
}

// The table's names, one for each program's standard command; the ids of
// one program do not leak into another's.
TEST(PfButtonThemeNames, TheTableNamesTheStandardCommandsOfEachProgram)
{
    struct Row {
        const char* program;
        int command;
        const char* name;
    };
    const Row rows[] = {
        { "kt2", 111, "document-new" },     { "kt2", 112, "document-open" },   { "kt2", 114, "document-save" },
        { "kt2", 117, "document-print" },   { "kt2", 144, "edit-cut" },        { "kt2", 145, "edit-copy" },
        { "kt2", 146, "edit-paste" },       { "kt2", 3534, "edit-undo" },      { "kt2", 3535, "edit-redo" },
        { "kt2", 321, "zoom-in" },          { "kt2", 322, "zoom-out" },        { "kt2", 324, "zoom-fit-best" },
        { "kt2", 120, "help-browser" },     { "kt2", 1868, "" },               { "kt2", 57600, "" },
        { "pictavo", 57600, "document-new" }, { "pictavo", 57643, "edit-undo" }, { "pictavo", 111, "" },
        { "solidor", 57601, "document-open" }, { "proposal", 7001, "edit-delete" }, { "nobody", 111, "" },
    };
    for (const Row& row : rows)
        EXPECT_EQ(PfButtonThemeName(row.program, row.command), row.name) << row.program << " " << row.command;
}

} // namespace
