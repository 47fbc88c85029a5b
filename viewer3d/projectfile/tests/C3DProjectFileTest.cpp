// The 3D project file: each writer's scene text read with the format's defaults, a project written byte for byte as the golden scene text and read back record by record, hostile archives refused, a failed save leaving the old file.
#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"
#include "platform/PfSettings.h"
#include "util/sql/CRegistry.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/platform/PfTestZipEntries.h"
#include "tests/support/platform/PfTestUi.h"
#include "viewer3d/projectfile/C3DProjectFile.h"
#include "viewer3d/projectfile/C3DZip.h"
#include "viewer3d/projectfile/CDbLandscape_ex.h"

#include <gtest/gtest.h>

#include <minizip/zip.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// The fixtures' folder is named at build time, so the tests pass from any folder.
const fs::path kData = VERDIGO_PROJECTFILE_DATA;

// An empty file counts as missing: the test stops with the fixture's name instead of comparing
// against an empty text.
std::string Fixture(const char* name)
{
    const std::string bytes = PfTestReadFile(kData / name);
    if (bytes.empty())
        throw std::runtime_error(std::string("missing fixture ") + name);
    return bytes;
}

// A small PNG of width x height.
std::string Png(int width, int height)
{
    // Each picture has the same colour, so tests tell them apart by size or by entry name.
    PfImage image(width, height, PfRgba{10, 200, 30, 255});
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(PfEncodePng(image, bytes));
    return std::string(bytes.begin(), bytes.end());
}

// An archive of (entry name, content) pairs, names stored as given.
void MakeArchive(const fs::path& path, const std::vector<std::pair<std::string, std::string>>& entries,
    const char* password = nullptr)
{
    // Goes to minizip directly, because the tests need entries that are named badly, repeated or
    // encrypted.
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    // A fatal assertion returns from this helper alone, and the calling test runs on. It also
    // requires a function that returns void.
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, content] : entries) {
        zip_fileinfo info {};
        // Without a password the entry is stored plain. With one, the checksum argument stays 0,
        // which is enough here because extraction refuses such an entry by its flag and does not
        // decrypt it.
        ASSERT_EQ(zipOpenNewFileInZip3_64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                      Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, password, 0, 0),
            ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zip, content.data(), static_cast<unsigned>(content.size())), ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    }
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

// Unpacks with C3DZipExtract and maps entry names to contents. The map sorts by name, so a test
// that cares about the archive's order asks for it through order.
std::map<std::string, std::string> Unpack(const fs::path& archive, const fs::path& folder, std::vector<std::string>* order = nullptr)
{
    fs::create_directories(folder);
    std::vector<std::string> names;
    std::string error;
    // A non-fatal check, since a fatal one cannot be used in a function that returns a value.
    EXPECT_TRUE(C3DZipExtract(archive.string(), folder.string(), names, error)) << error;
    std::map<std::string, std::string> out;
    for (const auto& name : names)
        out[name] = PfTestReadFile(folder / name);
    if (order)
        *order = names;
    return out;
}

// Declared ahead of its definition because the failed-save test uses it first.
std::string Grid(std::int32_t side, float value, std::size_t size = C3DProjectFile::kTerrainPointsSize);

// Takes the fields in the order the tests list them, path first, and passes them in the
// constructor's own order, id first. Many are plain ints, so a swapped pair compiles and shows up
// just as a failed comparison.
C3DObjectInfo Record(const char* path, int cx, int cy, int w, int h, const char* description, int id, int picture,
    int stereo, int render, int depth, int z, int visible, const char* wall, int rotation, int type,
    const char* resource = "", const char* ground = "")
{
    return C3DObjectInfo(id, picture, path, description, cx, cy, w, h, stereo, render, depth, z, visible, wall,
        rotation, 0, type, "", resource, ground);
}

// Sets a null opener before and after each test, so that no test reads a catalogue it did not
// install and none leaves its opener to the next. Message boxes shown during a test are collected
// in ui.
class ProjectFileTest : public ::testing::Test {
protected:
    void SetUp() override { C3DSetCatalogueOpener(nullptr); }
    void TearDown() override { C3DSetCatalogueOpener(nullptr); }

    int BoxesStartingWith(const std::string& start) const
    {
        int count = 0;
        // Compares the first start.size() characters, so a box counts when its text begins with
        // start, whatever follows.
        for (const auto& box : ui.boxes)
            count += box.text.compare(0, start.size(), start) == 0 ? 1 : 0;
        return count;
    }

    PfTestFolder folder{"verdigo-3d-test"};
    PfTestUi ui;
};

// Covers a scene with a ground picture and ordinary objects, read without a catalogue.
TEST_F(ProjectFileTest, PlannerFileReadsGroundFromFirstRowsAndRecordsWithDefaults)
{
    const fs::path archive = folder.Path() / "Garden plan.vd3";
    MakeArchive(archive, {{"Garden plan.vew", Fixture("planner-two-plants.vew")}, {"Garden plan.png", Png(8, 6)}});
    C3DProjectFile project;
    ASSERT_TRUE(project.Extract(archive.c_str()));
    std::string path;
    int width = 0, height = 0;
    ASSERT_TRUE(project.ReadBottomTexture(path, width, height));
    EXPECT_EQ(path, project.TempFolder() + "/Garden plan.png");
    // The size comes from the scene text: the picture in the archive is 8 by 6.
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    // Reading also stores the path in the project's own field, not just in the argument.
    EXPECT_EQ(project.BottomTexturePath, path);
    EXPECT_TRUE(fs::exists(path));

    C3DObjectInfoArray objects;
    ASSERT_EQ(project.ReadObjects(objects, C3DProjectFile::kSectionObjectTexture), 2);
    // The stored Windows path comes back unchanged, since ordinary objects are not moved to the
    // private folder.
    const C3DObjectInfo oak = Record(R"(C:\Verdigo\Images\oak.png)", 120, 340, 40, 38, "Red Oak", 17, 1, 0, 0, 0, 0, 1, "", 0, 0);
    const C3DObjectInfo rose = Record(R"(C:\Verdigo\Images\rose.png)", 455, 90, 12, 12, "Rose", 23, 1, 0, 0, 0, 0, 1, "", 0, 0);
    EXPECT_EQ(objects[0], oak);
    EXPECT_EQ(objects[1], rose);
    // Without a catalogue the records keep their stored values; the user hears it once.
    EXPECT_EQ(project.ReadObjects(objects, C3DProjectFile::kSectionObjectTexture), 2);
    // Both reads above needed the catalogue, yet there is one box.
    EXPECT_EQ(BoxesStartingWith("Unable to open database: "), 1);

    // A section that is not in the scene text gives 0 objects; -1 is the answer for a project that
    // cannot be read.
    EXPECT_EQ(project.ReadObjects(objects, C3DProjectFile::kSectionImportedSides), 0);
    EXPECT_EQ(project.ReadObjects(objects, C3DProjectFile::kSectionImportedObjects), 0);
    EXPECT_FALSE(project.ReadBackTexture(path, width, height));
    C3DHouseModelInfo house;
    EXPECT_FALSE(project.ReadHouseModel(house));
    // Filled with a mark beforehand, so that the check below shows the failed read left the buffer
    // alone.
    std::vector<std::uint8_t> grid(C3DProjectFile::kTerrainPointsSize, 0xAB);
    EXPECT_FALSE(project.ReadTerrainPoints(grid.data()));
    EXPECT_EQ(grid[0], 0xAB);
}

// Two records of different length follow each other here, so the reader has to find where each
// ends without a fixed number of lines.
TEST_F(ProjectFileTest, ImageEditorRecordsEndAfterVisibleOrAfterTheirMatrix)
{
    const fs::path archive = folder.Path() / "Patio.vd3";
    MakeArchive(archive, {{"Patio.vew", Fixture("image-editor-record-ends.vew")}, {"Patio_Bottom.png", Png(4, 2)}, {"Patio_Back.png", Png(4, 2)}});
    C3DProjectFile project;
    ASSERT_TRUE(project.Extract(archive.c_str()));
    std::string path;
    int width = 0, height = 0;
    ASSERT_TRUE(project.ReadBackTexture(path, width, height));
    EXPECT_EQ(path, project.TempFolder() + "/Patio_Back.png");
    // Again the scene text's size, also stored in the project's fields; the picture itself is 4 by
    // 2.
    EXPECT_EQ(project.BackWidth, 1024);
    EXPECT_EQ(project.BackHeight, 468);

    // ObjectCount says 3; readers count the records themselves.
    C3DObjectInfoArray objects;
    ASSERT_EQ(project.ReadObjects(objects, C3DProjectFile::kSectionObjectTexture), 2);
    EXPECT_EQ(objects[0], Record(R"(C:\Verdigo\Images\boxwood.png)", 300, 180, 90, 70, "Boxwood", 42, 2, 0, 0, 30, 0, 1, "", 0, 0));
    // The wall matrix returns as one string, with its commas and bars as they were stored.
    EXPECT_EQ(objects[1], Record("NIF", 512, 400, 200, 160, "Stone Wall", 88, 1, 1, 3, 30, 0, 1,
                              "0,0,0|25,0,4|50,0,8|75,0,10|100,0,11|125,0,10|150,0,8|175,0,4|200,0,0", 0, 0));
}

// The project the golden Solidor scene text describes, as the document holds it.
struct GoldenProject {
    // Lays out real source files under root, because a write packs them into the archive. The
    // fields have to agree with the golden fixture, so a change here needs the same change there.
    explicit GoldenProject(const fs::path& root)
    {
        const fs::path sources = root / "sources";
        fs::create_directories(sources);
        PfTestWriteFile(sources / "ground.png", Png(16, 12));
        PfTestWriteFile(sources / "sky.png", Png(16, 6));
        PfTestWriteFile(sources / "Hill.png", Png(4, 3));
        for (const char* side : {"front.png", "back.png", "left.png", "right.png"})
            PfTestWriteFile(sources / side, Png(2, 2));
        PfTestWriteFile(sources / "Gazebo.zip", "resources of the model");
        PfTestWriteFile(sources / "fence.png", Png(3, 3));
        hill = (sources / "Hill.png").string();
        // Path holds the text "1.500000" instead of a file for this object of type 2; the file
        // that goes into the archive is named by ImportFile.
        C3DObjectInfo model = Record("1.500000", 200, 210, 50, 60, "Gazebo", 0, 1, 0, 0, 10, 0, 1, "", 45, 2, "Gazebo");
        model.ImportFile = (sources / "Gazebo.zip").string();
        C3DObjectInfo plane = Record((sources / "fence.png").c_str(), 100, 110, 80, 40, "Fence panel", 0, 1, 1, 2, 5, 0, 1, "", 90, 1);
        plane.ImportFile = (sources / "fence.png").string();
        // The order matters to the tests that index this list: 0 is the model (type 2), 1 the
        // image plane (type 1), 2 and 3 the ordinary objects (type 0).
        objects = {model, plane,
            Record(R"(C:\Verdigo\Images\lawn.png)", 300, 300, 120, 90, "Lawn patch", 51, 1, 0, 4, 0, 0, 1, "", 0, 0, "", "0,0|120,0|120,90|0,90"),
            Record(R"(C:\Verdigo\Images\maple.png)", 400, 260, 70, 110, "Sugar Maple", 12, 3, 1, 1, 80, 5, 0, "", -30, 0)};
        // Front, back, left, right: Fill takes them by position.
        sidePaths = {(sources / "front.png").string(), (sources / "back.png").string(), (sources / "left.png").string(),
            (sources / "right.png").string()};
        grid = Fixture("TerrainPoints.bin");
    }

    // Sets the picture, house and terrain parts of the project. The objects are not among them;
    // they are passed to Write separately.
    void Fill(C3DProjectFile& project) const
    {
        // "Hill.png" has 8 characters, so cutting them leaves the folder with its slash:
        // "/t/sources/Hill.png" becomes "/t/sources/".
        project.BottomTexturePath = (hill.substr(0, hill.size() - 8)) + "ground.png";
        project.BottomWidth = 640;
        project.BottomHeight = 480;
        project.BackTexturePath = (hill.substr(0, hill.size() - 8)) + "sky.png";
        project.BackWidth = 640;
        project.BackHeight = 240;
        // The eight backdrops share one source file, so the writer has to give each its own entry
        // name, such as Hill_LeftBottom.png and Hill_RearBack.png.
        for (std::string* backdrop : {&project.LeftBottomTexturePath, &project.LeftBackTexturePath, &project.RightBottomTexturePath,
                 &project.RightBackTexturePath, &project.RearBottomTexturePath, &project.RearBackTexturePath,
                 &project.RearOnlyBottomTexturePath, &project.RearOnlyBackTexturePath})
            *backdrop = hill;
        project.HasHouseModel = 1;
        project.HouseModelType = 1;
        project.HouseCenterX = 320;
        project.HouseCenterY = 150;
        project.HouseRotation = 180;
        project.HouseScale = 3;
        project.HouseVisible = 1;
        project.HouseFrontPath = sidePaths[0];
        project.HouseBackPath = sidePaths[1];
        project.HouseLeftPath = sidePaths[2];
        project.HouseRightPath = sidePaths[3];
        // Puts the grid into the project's private folder, so the project needs that folder before
        // Write is called.
        ASSERT_TRUE(project.WriteTerrainPoints(grid.data()));
    }

    std::string hill;
    C3DObjectInfoArray objects;
    std::vector<std::string> sidePaths;
    std::string grid;
};

// Compares the scene text as bytes, so a change in line ends, spacing or the order of sections
// fails here as much as a wrong value.
TEST_F(ProjectFileTest, SolidorWriteGivesTheGoldenSceneTextAndEntries)
{
    const GoldenProject golden(folder.Path());
    const fs::path archive = folder.Path() / "Backyard.vd3";
    C3DProjectFile project;
    golden.Fill(project);
    // golden is const, so Write gets a copy to work on.
    C3DObjectInfoArray objects = golden.objects;
    ASSERT_TRUE(project.Write(archive.c_str(), objects)) << project.GetLastError();

    std::vector<std::string> order;
    const auto entries = Unpack(archive, folder.Path() / "unpacked", &order);
    EXPECT_EQ(entries.at("Backyard.vew"), Fixture("solidor-every-section.vew"));
    EXPECT_EQ(entries.at("TerrainPoints.bin"), golden.grid);
    // Checks the order of the entries, which the map cannot show: scene text, ground and back
    // pictures, grid, the eight backdrops, the four house sides, then the imported files.
    EXPECT_EQ(order, (std::vector<std::string>{"Backyard.vew", "Backyard_Bottom.png", "Backyard_Back.png", "TerrainPoints.bin",
                         "Hill_LeftBottom.png", "Hill_LeftBack.png", "Hill_RightBottom.png", "Hill_RightBack.png",
                         "Hill_RearBottom.png", "Hill_RearBack.png", "Hill_RearOnlyBottom.png", "Hill_RearOnlyBack.png",
                         "front.png", "back.png", "left.png", "right.png", "Gazebo.zip", "fence.png"}));
    // Nothing written stays behind in the private folder.
    EXPECT_TRUE(PfTestFolderNames(project.TempFolder()).empty());
}

// Reads the golden text back without a write before it, so reader and writer are each held to the
// fixture and cannot drift together unnoticed.
TEST_F(ProjectFileTest, SolidorGoldenReadsEverySectionAndTheGridOnce)
{
    const fs::path archive = folder.Path() / "Backyard.vd3";
    // No pictures are packed, so the paths and sizes below can come from the scene text alone.
    MakeArchive(archive, {{"Backyard.vew", Fixture("solidor-every-section.vew")}, {"TerrainPoints.bin", Fixture("TerrainPoints.bin")}});
    C3DProjectFile project;
    ASSERT_TRUE(project.Extract(archive.c_str()));
    const std::string temp = project.TempFolder();

    // Holds a pointer to the reading method, so one loop covers the ten pictures.
    struct Picture {
        bool (C3DProjectFile::*read)(std::string&, int&, int&);
        std::string name;
        int width, height;
    };
    // The backdrops carry sizes drawn from the 4 by 3 Hill.png: a back picture keeps its height of
    // 3, and a bottom picture is recorded at twice that, 6.
    const std::vector<Picture> pictures = {
        {&C3DProjectFile::ReadBottomTexture, "Backyard_Bottom.png", 640, 480},
        {&C3DProjectFile::ReadBackTexture, "Backyard_Back.png", 640, 240},
        {&C3DProjectFile::ReadLeftBottomTexture, "Hill_LeftBottom.png", 4, 6},
        {&C3DProjectFile::ReadLeftBackTexture, "Hill_LeftBack.png", 4, 3},
        {&C3DProjectFile::ReadRightBottomTexture, "Hill_RightBottom.png", 4, 6},
        {&C3DProjectFile::ReadRightBackTexture, "Hill_RightBack.png", 4, 3},
        {&C3DProjectFile::ReadRearBottomTexture, "Hill_RearBottom.png", 4, 6},
        {&C3DProjectFile::ReadRearBackTexture, "Hill_RearBack.png", 4, 3},
        {&C3DProjectFile::ReadRearOnlyBottomTexture, "Hill_RearOnlyBottom.png", 4, 6},
        {&C3DProjectFile::ReadRearOnlyBackTexture, "Hill_RearOnlyBack.png", 4, 3},
    };
    for (const Picture& picture : pictures) {
        std::string path;
        int width = 0, height = 0;
        ASSERT_TRUE((project.*picture.read)(path, width, height)) << picture.name;
        EXPECT_EQ(path, temp + "/" + picture.name);
        EXPECT_EQ(width, picture.width) << picture.name;
        EXPECT_EQ(height, picture.height) << picture.name;
    }
    C3DHouseModelInfo house;
    ASSERT_TRUE(project.ReadHouseModel(house));
    // The extra parentheses keep the commas in the braces from splitting the macro's arguments.
    // The values are type, centre x and y, rotation, scale and visible, as Fill sets them.
    EXPECT_EQ(house, (C3DHouseModelInfo{1, 320, 150, 180, 3, 1}));

    // Sides are read first here and ordinary objects first in the next test, so reading a section
    // must not depend on the one read before it.
    C3DObjectInfoArray sides, models, ordinary;
    ASSERT_EQ(project.ReadObjects(sides, C3DProjectFile::kSectionImportedSides), 1);
    // An image plane's path is completed with the private folder, while the model below keeps
    // "1.500000" and the ordinary objects keep their Windows paths.
    EXPECT_EQ(sides[0], Record((temp + "/fence.png").c_str(), 100, 110, 80, 40, "Fence panel", 0, 1, 1, 2, 5, 0, 1, "", 90, 1));
    ASSERT_EQ(project.ReadObjects(models, C3DProjectFile::kSectionImportedObjects), 1);
    EXPECT_EQ(models[0], Record("1.500000", 200, 210, 50, 60, "Gazebo", 0, 1, 0, 0, 10, 0, 1, "", 45, 2, "Gazebo"));
    ASSERT_EQ(project.ReadObjects(ordinary, C3DProjectFile::kSectionObjectTexture), 2);
    EXPECT_EQ(ordinary[0], Record(R"(C:\Verdigo\Images\lawn.png)", 300, 300, 120, 90, "Lawn patch", 51, 1, 0, 4, 0, 0, 1, "", 0, 0, "", "0,0|120,0|120,90|0,90"));
    EXPECT_EQ(ordinary[1], Record(R"(C:\Verdigo\Images\maple.png)", 400, 260, 70, 110, "Sugar Maple", 12, 3, 1, 1, 80, 5, 0, "", -30, 0));

    std::string grid(C3DProjectFile::kTerrainPointsSize, '\0');
    ASSERT_TRUE(project.ReadTerrainPoints(grid.data()));
    EXPECT_EQ(grid, Fixture("TerrainPoints.bin"));
    // The grid can be taken once per extraction; a second read of the same project answers false.
    EXPECT_FALSE(project.ReadTerrainPoints(grid.data()));
}

// Takes a project through write and read without a fixture for the scene text, comparing the
// records with the ones that went in.
TEST_F(ProjectFileTest, WrittenProjectReopensRecordByRecordAndGridByteForByte)
{
    const GoldenProject golden(folder.Path());
    const fs::path archive = folder.Path() / "Backyard.vd3";
    {
        // The block destroys the writing project and its private folder, so what is read below can
        // come from the archive alone.
        C3DProjectFile project;
        golden.Fill(project);
        C3DObjectInfoArray objects = golden.objects;
        ASSERT_TRUE(project.Write(archive.c_str(), objects)) << project.GetLastError();
    }
    C3DProjectFile reopened;
    ASSERT_TRUE(reopened.Extract(archive.c_str()));
    const std::string temp = reopened.TempFolder();
    C3DObjectInfoArray models, sides, ordinary;
    ASSERT_EQ(reopened.ReadObjects(ordinary, C3DProjectFile::kSectionObjectTexture), 2);
    ASSERT_EQ(reopened.ReadObjects(sides, C3DProjectFile::kSectionImportedSides), 1);
    ASSERT_EQ(reopened.ReadObjects(models, C3DProjectFile::kSectionImportedObjects), 1);
    C3DObjectInfo model = golden.objects[0];
    // ImportFile is not restored by reading, so it is cleared in the expected record.
    model.ImportFile.clear();
    EXPECT_EQ(models[0], model);
    C3DObjectInfo plane = golden.objects[1];
    plane.ImportFile.clear();
    // The plane now names the extracted copy, not the source file it was written from.
    plane.Path = temp + "/fence.png";
    EXPECT_EQ(sides[0], plane);
    EXPECT_EQ(ordinary[0], golden.objects[2]);
    EXPECT_EQ(ordinary[1], golden.objects[3]);
    C3DHouseModelInfo house;
    ASSERT_TRUE(reopened.ReadHouseModel(house));
    EXPECT_EQ(house, (C3DHouseModelInfo{1, 320, 150, 180, 3, 1}));
    std::string path;
    int width = 0, height = 0;
    ASSERT_TRUE(reopened.ReadRearOnlyBackTexture(path, width, height));
    PfImage image;
    const std::string png = PfTestReadFile(path);
    // Decoding shows that the stored entry is a whole picture, not just a file of the right name.
    ASSERT_EQ(PfDecodeImage(reinterpret_cast<const std::uint8_t*>(png.data()), png.size(), image), PfCodecStatus::Ok);
    EXPECT_EQ(image.Width(), 4);
    // The model's resource file is carried as plain bytes; its content here is no zip at all.
    EXPECT_EQ(PfTestReadFile(temp + "/Gazebo.zip"), "resources of the model");
    std::string grid(C3DProjectFile::kTerrainPointsSize, '\0');
    ASSERT_TRUE(reopened.ReadTerrainPoints(grid.data()));
    EXPECT_EQ(grid, golden.grid);
}

// The scene text lines a Write produces.
std::vector<std::string> SceneLines(const fs::path& archive, const fs::path& into)
{
    const auto entries = Unpack(archive, into);
    for (const auto& [name, content] : entries) {
        // The length test keeps substr from starting before the name and skips an entry called
        // just ".vew".
        if (name.size() > 4 && name.substr(name.size() - 4) == ".vew") {
            std::vector<std::string> lines;
            std::size_t start = 0;
            // Cuts at each line end and drops what follows the last one: "a\r\nb\r\nc" gives "a"
            // and "b".
            for (std::size_t end; (end = content.find("\r\n", start)) != std::string::npos; start = end + 2)
                lines.push_back(content.substr(start, end - start));
            return lines;
        }
    }
    return {};
}

// Counts whole lines that are equal, so "Height = 4" does not match "Height = 480".
int CountLines(const std::vector<std::string>& lines, const std::string& line)
{
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

TEST_F(ProjectFileTest, CountsPictureIndexAndUnsafeTextsAsWritten)
{
    // Two models and three ordinary objects. Their picture indexes are 0, 7, 0, 7 and 3, and their
    // texts hold characters that mean something in the scene text.
    C3DObjectInfoArray objects = {
        Record("1.000000", 1, 1, 1, 1, "Model [A]", 0, 0, 0, 0, 0, 0, 1, "", 0, 2, "Res[1]"),
        Record("0", 1, 1, 1, 1, "Model B", 0, 7, 0, 0, 0, 0, 1, "", 0, 2, "ResB"),
        Record("/a/one.png", 1, 1, 1, 1, "Say \"hi\"", 5, 0, 0, 0, 0, 0, 1, "", 0, 0),
        Record("/a/two\"q.png", 1, 1, 1, 1, "Two", 6, 7, 0, 0, 0, 0, 1, "", 0, 0),
        Record("", 1, 1, 1, 1, "Three", 7, 3, 0, 0, 0, 0, 1, "", 0, 0),
    };
    C3DProjectFile project;
    const fs::path archive = folder.Path() / "Counts.vd3";
    ASSERT_TRUE(project.Write(archive.c_str(), objects)) << project.GetLastError();
    const auto lines = SceneLines(archive, folder.Path() / "out");
    // The 2 counts the models. The 5 counts the whole array, not the three ordinary objects.
    EXPECT_EQ(CountLines(lines, "ObjectCount = 2"), 1);
    EXPECT_EQ(CountLines(lines, "ObjectCount = 5"), 1);
    // 0 and 7 lie outside the range 1 to 6 and are written as 1, which makes four; the 3 stays.
    EXPECT_EQ(CountLines(lines, "PictureIndex = 1"), 4);
    EXPECT_EQ(CountLines(lines, "PictureIndex = 3"), 1);
    // An opening bracket becomes a parenthesis because the reader takes it for the start of a
    // section; the closing one is left alone.
    EXPECT_EQ(CountLines(lines, "Description = \"Model (A]\""), 1);
    EXPECT_EQ(CountLines(lines, "ResourceName = Res(1]"), 1);
    // A double quote would end the quoted value early, so it is written as a single one.
    EXPECT_EQ(CountLines(lines, "Description = \"Say 'hi'\""), 1);
    EXPECT_EQ(CountLines(lines, "Path = \"/a/two'q.png\""), 1);
    // An empty path is written as inf.png in the writing project's private folder.
    EXPECT_EQ(CountLines(lines, "Path = \"" + project.TempFolder() + "/inf.png\""), 1);

    // Read back: the models section is not cut short by a "[".
    C3DProjectFile reopened;
    ASSERT_TRUE(reopened.Extract(archive.c_str()));
    C3DObjectInfoArray models;
    EXPECT_EQ(reopened.ReadObjects(models, C3DProjectFile::kSectionImportedObjects), 2);
}

// Covers a project without objects and an archive name that holds a comma.
TEST_F(ProjectFileTest, EmptySceneAndCommaInNameStillOpen)
{
    PfTestWriteFile(folder.Path() / "ground.png", Png(4, 4));
    C3DProjectFile project;
    project.BottomTexturePath = (folder.Path() / "ground.png").string();
    project.BottomWidth = 4;
    project.BottomHeight = 8;
    C3DObjectInfoArray none;
    const fs::path archive = folder.Path() / "My, garden.vd3";
    ASSERT_TRUE(project.Write(archive.c_str(), none)) << project.GetLastError();
    const auto lines = SceneLines(archive, folder.Path() / "out");
    // The section is written with a count of 0 even though there is nothing to list.
    EXPECT_EQ(CountLines(lines, "[ ObjectTexture ]"), 1);
    EXPECT_EQ(CountLines(lines, "ObjectCount = 0"), 1);

    C3DProjectFile reopened;
    ASSERT_TRUE(reopened.Extract(archive.c_str()));
    std::string path;
    int width = 0, height = 0;
    ASSERT_TRUE(reopened.ReadBottomTexture(path, width, height)) << reopened.GetLastError();
    // The entry takes its stem from the archive's name with the comma replaced by an underscore;
    // the blank stays.
    EXPECT_EQ(path, reopened.TempFolder() + "/My_ garden_Bottom.png");
    EXPECT_TRUE(fs::exists(path));
    // The project's own BottomHeight of 8 is kept, not the picture's height of 4.
    EXPECT_EQ(height, 8);
    C3DObjectInfoArray objects;
    EXPECT_EQ(reopened.ReadObjects(objects, C3DProjectFile::kSectionObjectTexture), 0);
}

// Pictures of image planes whose names hold what the scene text or the
// archive cannot carry (a comma, a quote, a colon, a backslash, a "[") are
// stored under a safe name, and the record names that same entry, so each
// plane reopens with its own picture; two names that meet once made safe get
// an entry each.
TEST_F(ProjectFileTest, ImagePlanePicturesWithUnsafeNamesReopenWithTheirPictures)
{
    // The first and last names are the pair that meets: with its comma replaced, "a,b.png" becomes
    // "a_b.png".
    const std::vector<std::string> names = {"a,b.png", "say \"hi\".png", "c:d.png", "back\\slash.png", "x[1].png",
        "a_b.png"};
    C3DObjectInfoArray objects;
    for (size_t i = 0; i < names.size(); ++i) {
        const fs::path picture = folder.Path() / "pictures" / names[i];
        fs::create_directories(picture.parent_path());
        // Each file holds its own number, so a plane that reopens with another plane's picture is
        // noticed.
        PfTestWriteFile(picture, "picture " + std::to_string(i));
        C3DObjectInfo plane = Record("", 10, 10, 20, 20, "Plane", 0, 1, 1, 0, 1, 0, 1, "", 0, 1);
        plane.Path = picture.string();
        // Both fields name the source, as they do for the fence panel of the golden project.
        plane.ImportFile = picture.string();
        objects.push_back(plane);
    }
    const fs::path archive = folder.Path() / "Planes.vd3";
    {
        C3DProjectFile project;
        ASSERT_TRUE(project.Write(archive.c_str(), objects)) << project.GetLastError();
    }
    // Tests the archive with the unzip program, a reader other than the one used here, so that
    // program has to be installed. The quotes guard blanks in the path.
    ASSERT_EQ(std::system(("unzip -tq '" + archive.string() + "' >/dev/null").c_str()), 0);
    const std::vector<std::string> listed = PfTestZipEntries(archive);
    C3DProjectFile reopened;
    ASSERT_TRUE(reopened.Extract(archive.c_str()));
    C3DObjectInfoArray sides;
    ASSERT_EQ(reopened.ReadObjects(sides, C3DProjectFile::kSectionImportedSides), static_cast<int>(names.size()));
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string entry = fs::path(sides[i].Path).filename().string();
        // Exactly one: 0 would mean the record names an entry that is not there, and 2 that two
        // planes share a name.
        EXPECT_EQ(std::count(listed.begin(), listed.end(), entry), 1) << names[i] << " -> " << entry;
        EXPECT_EQ(entry.find_first_of(",\":\\/["), std::string::npos) << entry;
        // The records come back in the order they were written, so index i still belongs to
        // names[i].
        EXPECT_EQ(PfTestReadFile(sides[i].Path), "picture " + std::to_string(i)) << names[i] << " -> " << entry;
    }
}

// A scene text beyond the bound is refused before it is read, with the
// message of a project that cannot be read; a text just within it reads.
TEST_F(ProjectFileTest, ASceneTextBeyondTheBoundIsRefusedWithTheMessage)
{
    // Lines of blanks after the last section, up to one byte beyond the bound.
    std::string big = " \r\n[ ObjectTexture ]\r\nObjectCount = 0\r\n \r\n";
    // 62 blanks and the line end make lines of 64 bytes.
    const std::string blanks = std::string(62, ' ') + "\r\n";
    while (big.size() < C3DProjectFile::kMaxSceneTextSize + 1)
        big += blanks;
    // The loop may overshoot by part of a line, so the text is cut to exactly one byte over the
    // bound.
    big.resize(C3DProjectFile::kMaxSceneTextSize + 1);
    MakeArchive(folder.Path() / "big.vd3", {{"big.vew", big}});
    C3DProjectFile project;
    // Extraction still succeeds, as the size is far below the archive's own limit; the refusal
    // comes when the scene text is read.
    ASSERT_TRUE(project.Extract((folder.Path() / "big.vd3").c_str()));
    ui.Clear();
    C3DObjectInfoArray objects;
    EXPECT_EQ(project.ReadObjects(objects, C3DProjectFile::kSectionObjectTexture), -1);
    ASSERT_EQ(BoxesStartingWith("Error opening 3D project"), 1);
    EXPECT_NE(ui.boxes[0].text.find("larger than 16 MB"), std::string::npos) << ui.boxes[0].text;

    // Two bytes are left for the line end, so the text fills the bound exactly and still ends with
    // a whole line.
    big.resize(C3DProjectFile::kMaxSceneTextSize - 2);
    big += "\r\n";
    ASSERT_EQ(big.size(), C3DProjectFile::kMaxSceneTextSize);
    MakeArchive(folder.Path() / "bound.vd3", {{"bound.vew", big}});
    C3DProjectFile bound;
    ASSERT_TRUE(bound.Extract((folder.Path() / "bound.vd3").c_str()));
    EXPECT_EQ(bound.ReadObjects(objects, C3DProjectFile::kSectionObjectTexture), 0) << bound.GetLastError();
}

// The source already carries the _LeftBottom ending, as it does when a reopened project is saved
// again, and must keep that name instead of gaining a second ending.
TEST_F(ProjectFileTest, BackdropStemIsNotAddedTwice)
{
    PfTestWriteFile(folder.Path() / "Hill_LeftBottom.png", Png(5, 2));
    C3DProjectFile project;
    project.LeftBottomTexturePath = (folder.Path() / "Hill_LeftBottom.png").string();
    C3DObjectInfoArray none;
    const fs::path archive = folder.Path() / "Again.vd3";
    ASSERT_TRUE(project.Write(archive.c_str(), none));
    const auto lines = SceneLines(archive, folder.Path() / "out");
    EXPECT_EQ(CountLines(lines, "Path = \"Hill_LeftBottom.png\""), 1);
    // Twice the picture's height of 2, as for the other bottom backdrops.
    EXPECT_EQ(CountLines(lines, "Height = 4"), 1);
}

TEST_F(ProjectFileTest, FailedSaveLeavesTheOldFileAndNoTemporaryFile)
{
    const fs::path archive = folder.Path() / "Kept.vd3";
    // No archive at all, so that a single changed byte would show.
    PfTestWriteFile(archive, "the old project, byte for byte");
    C3DObjectInfoArray objects = {Record("/a.png", 1, 1, 1, 1, "Wall", 1, 1, 1, 3, 0, 0, 1, "", 0, 0)};
    objects[0].CurvedWallMatrix = std::string(70000, '1'); // a line the reader would refuse
    C3DProjectFile project;
    EXPECT_FALSE(project.Write(archive.c_str(), objects));
    EXPECT_FALSE(project.GetLastError().empty());
    EXPECT_EQ(PfTestReadFile(archive), "the old project, byte for byte");
    // The folder lists just the old file, so the failed save left no temporary file beside it.
    EXPECT_EQ(PfTestFolderNames(folder.Path()), std::vector<std::string>{"Kept.vd3"});

    // A target that cannot be replaced: the archive is never put in place.
    const fs::path taken = folder.Path() / "Taken.vd3";
    // A folder with a file inside cannot be replaced by a file, so here the save has to fail at
    // its last step, after the archive has been built.
    fs::create_directory(taken);
    PfTestWriteFile(taken / "inside", "kept");
    C3DObjectInfoArray fine = {Record("/a.png", 1, 1, 1, 1, "Oak", 1, 1, 0, 0, 0, 0, 1, "", 0, 0)};
    // The picture lies in the private folder under the very name its entry gets, so tidying up
    // after a failed save could delete the user's source.
    project.BottomTexturePath = project.TempFolder() + "/Taken_Bottom.png";
    PfTestWriteFile(project.BottomTexturePath, Png(4, 4));
    const std::string grid = Grid(5, 1.0f);
    ASSERT_TRUE(project.WriteTerrainPoints(grid.data()));
    EXPECT_FALSE(project.Write(taken.c_str(), fine));
    EXPECT_EQ(PfTestReadFile(taken / "inside"), "kept");
    // What the save was made of stays for the next try; its scene text goes.
    EXPECT_EQ(PfTestFolderNames(project.TempFolder()), (std::vector<std::string>{"Taken_Bottom.png", "TerrainPoints.bin"}));
    EXPECT_EQ(PfTestFolderNames(folder.Path()), (std::vector<std::string>{"Kept.vd3", "Taken.vd3"}));
}

// One case of the table below. name becomes part of the test's name, so it may hold letters and
// digits but no blanks; a null password leaves the entries unencrypted.
struct HostileArchive {
    const char* name;
    std::vector<std::pair<std::string, std::string>> entries;
    const char* password;
};

class HostileArchives : public ProjectFileTest, public ::testing::WithParamInterface<HostileArchive> {};

// Runs once per case. Each archive has to be refused with one message, nothing may appear outside
// the private folder, and the private folder has to be empty afterwards.
TEST_P(HostileArchives, AreRefusedWithTheMessageAndWriteNothingOutside)
{
    const HostileArchive& c = GetParam();
    // The archive lies one folder down, so the checks can look both beside it and one level up,
    // where "../" would lead.
    const fs::path inner = folder.Path() / "inner";
    fs::create_directory(inner);
    const fs::path archive = inner / "Bad.vd3";
    MakeArchive(archive, c.entries, c.password);
    C3DProjectFile project;
    EXPECT_FALSE(project.Extract(archive.c_str()));
    EXPECT_EQ(BoxesStartingWith("Error opening 3D project\n3D Project file invalid:\n\n"), 1);
    EXPECT_EQ(PfTestFolderNames(inner), std::vector<std::string>{"Bad.vd3"});
    EXPECT_EQ(PfTestFolderNames(folder.Path()), std::vector<std::string>{"inner"});
    EXPECT_TRUE(PfTestFolderNames(project.TempFolder()).empty());
    C3DObjectInfoArray objects;
    // After a refused extraction the project counts as unreadable, which is -1 and not 0 objects.
    EXPECT_EQ(project.ReadObjects(objects, C3DProjectFile::kSectionObjectTexture), -1);
}

// Shared by the cases, so that what differs between them is the entries' names, their number or
// the password.
const std::string kScene = " \r\n[ BottomTexture ]\r\nPath = \"a.png\"\r\n";

// Most cases already fail in C3DZip's listing. NoSceneText and TwoSceneTexts hold bare, distinct,
// plain names and pass it, so the project file itself has to refuse them; "b.VEW" shows that the
// ending counts in either case.
INSTANTIATE_TEST_SUITE_P(Table, HostileArchives,
    ::testing::Values(
        HostileArchive{"ParentFolder", {{"../escape.vew", kScene}}, nullptr},
        HostileArchive{"DotDot", {{"a.vew", kScene}, {"..", "x"}}, nullptr},
        HostileArchive{"SubFolder", {{"sub/a.vew", kScene}}, nullptr},
        HostileArchive{"Backslash", {{"..\\a.vew", kScene}}, nullptr},
        HostileArchive{"Drive", {{"C:a.vew", kScene}}, nullptr},
        HostileArchive{"Root", {{"/tmp/a.vew", kScene}}, nullptr},
        HostileArchive{"Duplicate", {{"a.vew", kScene}, {"b.png", "1"}, {"b.png", "2"}}, nullptr},
        HostileArchive{"NoSceneText", {{"a.png", "x"}}, nullptr},
        HostileArchive{"TwoSceneTexts", {{"a.vew", kScene}, {"b.VEW", kScene}}, nullptr},
        HostileArchive{"Encrypted", {{"a.vew", kScene}}, "secret"}),
    [](const ::testing::TestParamInfo<HostileArchive>& info) { return std::string(info.param.name); });

// Covers files that fail at different stages: those that cannot be opened as an archive, and one
// whose listing is intact but whose data is not.
TEST_F(ProjectFileTest, DamagedOrForeignFilesAreRefused)
{
    MakeArchive(folder.Path() / "whole.vd3", {{"a.vew", kScene + std::string(5000, 'x') + "\r\n"}});
    const std::string whole = PfTestReadFile(folder.Path() / "whole.vd3");
    // A zip keeps its directory at the end, so the half that is left of the truncated file has
    // none.
    const std::vector<std::pair<const char*, std::string>> files = {
        {"text.vd3", "this is no archive"},
        {"empty.vd3", ""},
        {"truncated.vd3", whole.substr(0, whole.size() / 2)},
        // The first entry's data bytes flipped: the checksum shows it.
        {"flipped.vd3", [&] { std::string bytes = whole; for (std::size_t i = 60; i < 80; ++i) bytes[i] = static_cast<char>(bytes[i] ^ 0x5A); return bytes; }()},
    };
    for (const auto& [name, bytes] : files) {
        PfTestWriteFile(folder.Path() / name, bytes);
        ui.Clear();
        C3DProjectFile project;
        EXPECT_FALSE(project.Extract((folder.Path() / name).c_str())) << name;
        EXPECT_EQ(BoxesStartingWith("Error opening 3D project"), 1) << name;
        // For the flipped file this shows that the entry written before the checksum failed was
        // removed again.
        EXPECT_TRUE(PfTestFolderNames(project.TempFolder()).empty()) << name;
    }
    // Without ".vd3" nothing is extracted and nothing is said.
    ui.Clear();
    C3DProjectFile project;
    EXPECT_FALSE(project.Extract((folder.Path() / "whole.zip").c_str()));
    EXPECT_TRUE(ui.boxes.empty());
}

// Calls C3DZipExtract directly to set a small limit, which counts uncompressed bytes; these
// entries of one repeated letter are far smaller when packed.
TEST(ProjectZip, DeclaredSizesBeyondTheBoundAreRefusedBeforeWriting)
{
    PfTestFolder folder;
    MakeArchive(folder.Path() / "big.vd3", {{"a.vew", std::string(4096, 'a')}, {"b.png", std::string(4096, 'b')}});
    fs::create_directory(folder.Path() / "out");
    std::vector<std::string> names;
    std::string error;
    C3DZipLimits limits;
    // Each entry of 4096 fits on its own, but their sum of 8192 does not.
    limits.maxTotalSize = 6000;
    EXPECT_FALSE(C3DZipExtract((folder.Path() / "big.vd3").string(), (folder.Path() / "out").string(), names, error, limits));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(PfTestFolderNames(folder.Path() / "out").empty());
    // Exactly the sum: the limit itself is still allowed.
    limits.maxTotalSize = 8192;
    EXPECT_TRUE(C3DZipExtract((folder.Path() / "big.vd3").string(), (folder.Path() / "out").string(), names, error, limits));
    EXPECT_EQ(names, (std::vector<std::string>{"a.vew", "b.png"}));
}

// Writes side into the first 4 bytes and value into the floats that follow, up to byte 64, which
// makes 15 of them; the rest stays zero. Damage has to sit within those first floats to be seen.
std::string Grid(std::int32_t side, float value, std::size_t size)
{
    std::string bytes(size, '\0');
    std::memcpy(bytes.data(), &side, std::min<std::size_t>(4, size));
    for (std::size_t at = 4; at + 4 <= std::min<std::size_t>(size, 4 + 12 * 5); at += 4)
        std::memcpy(bytes.data() + at, &value, 4);
    return bytes;
}

// Tries one fault at a time: a length one byte off either way, a side outside 1 to 60, and values
// that are no usable numbers.
TEST_F(ProjectFileTest, DamagedTerrainGridsAreIgnored)
{
    const std::vector<std::pair<const char*, std::string>> grids = {
        {"short", Grid(10, 1.0f, C3DProjectFile::kTerrainPointsSize - 1)},
        {"long", Grid(10, 1.0f, C3DProjectFile::kTerrainPointsSize + 1)},
        {"side 0", Grid(0, 1.0f)},
        {"side 61", Grid(61, 1.0f)},
        {"side -1", Grid(-1, 1.0f)},
        {"nan", Grid(10, std::numeric_limits<float>::quiet_NaN())},
        {"1e300", Grid(10, static_cast<float>(1e300))},
    };
    for (const auto& [name, bytes] : grids) {
        C3DProjectFile project;
        // Written straight into the private folder under the name the reader looks for, where
        // extraction would have put it; WriteTerrainPoints is not involved.
        PfTestWriteFile(fs::path(project.TempFolder()) / C3DProjectFile::kTerrainPointsName, bytes);
        // A filled buffer, compared as a whole below, shows that a refused grid changes none of
        // the caller's bytes.
        std::string buffer(C3DProjectFile::kTerrainPointsSize, 'u');
        EXPECT_FALSE(project.ReadTerrainPoints(buffer.data())) << name;
        EXPECT_EQ(buffer, std::string(C3DProjectFile::kTerrainPointsSize, 'u')) << name;
    }
    C3DProjectFile project;
    // Side 60 is the largest accepted, next to the refused 61, and negative values are allowed.
    const std::string good = Grid(60, -2.5f);
    ASSERT_TRUE(project.WriteTerrainPoints(good.data()));
    std::string buffer(C3DProjectFile::kTerrainPointsSize, 'u');
    EXPECT_TRUE(project.ReadTerrainPoints(buffer.data()));
    EXPECT_EQ(buffer, good);
}

// A catalogue of two objects, as the reader asks it.
class FakeCatalogue : public CDbLandscape_ex {
public:
    bool IsOpen() const override { return true; }
    std::string GetError() const override { return {}; }
    void Close() override {}
    // Object 17 is the one id this catalogue knows; the rest get the answers for unknown objects.
    int SubCategoryData(int objectId) override { return objectId == 17 ? 4 : 0; }
    std::string ImageFilenameByIndex(int objectId, int pictureIndex) override
    {
        // The index is put into the path, so a test can see which picture number the reader asked
        // for.
        return objectId == 17 ? "/catalogue/oak" + std::to_string(pictureIndex) + ".png" : "";
    }
    std::string ImageFilenameByIndex(const std::string& name, int pictureIndex) override
    {
        // Knows one name, "Rose", which stands for records that carry no object id.
        return name == "Rose" ? "/catalogue/rose" + std::to_string(pictureIndex) + ".png" : "";
    }
    std::string ObjectName(int objectId) override { return objectId == 17 ? "Northern Red Oak" : ""; }
};

TEST_F(ProjectFileTest, CatalogueCompletesOrdinaryObjects)
{
    // A lambda without captures converts to the opener's function pointer. The return type is
    // spelled out because make_unique gives a pointer to FakeCatalogue, which is another type.
    C3DSetCatalogueOpener([](const std::string&) -> std::unique_ptr<CDbLandscape_ex> { return std::make_unique<FakeCatalogue>(); });
    // The text announces 4 objects but holds 6 records, and the reader returns 6.
    const std::string scene = " \r\n[ BottomTexture ]\r\nPath = \"g.png\"\r\nWidth = 1\r\nHeight = 1\r\n \r\n[ ObjectTexture ]\r\nObjectCount = 4\r\n \r\n"
        "Path = \"x\"\r\nCenterX = 1\r\nCenterY = 1\r\nWidth = 1\r\nHeight = 1\r\nDescription = \"Red Oak\"\r\nObjectID = 17\r\nPictureIndex = 9\r\nStereoType = 0\r\n \r\n"
        "Path = \"x\"\r\nCenterX = 1\r\nCenterY = 1\r\nWidth = 1\r\nHeight = 1\r\nDescription = \"Northern\"\r\nObjectID = 17\r\nPictureIndex = 2\r\nStereoType = 0\r\n \r\n"
        "Path = \"kept.png\"\r\nCenterX = 1\r\nCenterY = 1\r\nWidth = 1\r\nHeight = 1\r\nDescription = \"Rose\"\r\nObjectID = 0\r\nPictureIndex = 3\r\nStereoType = 0\r\n \r\n"
        "Path = \"one.png\"\r\nCenterX = 1\r\nCenterY = 1\r\nWidth = 1\r\nHeight = 1\r\nDescription = \"R\"\r\nObjectID = 0\r\nPictureIndex = 3\r\nStereoType = 0\r\n \r\n"
        "Path = \"/home/u/shrub.png\"\r\nCenterX = 1\r\nCenterY = 1\r\nWidth = 1\r\nHeight = 1\r\nDescription = \"My shrub\"\r\nObjectID = 0\r\nPictureIndex = 1\r\nStereoType = 0\r\n \r\n"
        "Path = \"gone.png\"\r\nCenterX = 1\r\nCenterY = 1\r\nWidth = 1\r\nHeight = 1\r\nDescription = \"Old plant\"\r\nObjectID = 23\r\nPictureIndex = 1\r\nStereoType = 0\r\n \r\n";
    const fs::path archive = folder.Path() / "Cat.vd3";
    MakeArchive(archive, {{"Cat.vew", scene}});
    C3DProjectFile project;
    ASSERT_TRUE(project.Extract(archive.c_str()));
    C3DObjectInfoArray objects;
    ASSERT_EQ(project.ReadObjects(objects, C3DProjectFile::kSectionObjectTexture), 6);
    // PictureIndex 9 is outside 1 to 6 and becomes 1, so the path is that of picture 1.
    EXPECT_EQ(objects[0].Path, "/catalogue/oak1.png");
    EXPECT_EQ(objects[0].PictureIndex, 1);
    EXPECT_EQ(objects[0].CategoryID, 4);
    // "Red Oak" is not how the catalogue's name begins, so that name replaces it, with a note. The
    // next record's "Northern" does begin "Northern Red Oak" and stays.
    EXPECT_EQ(objects[0].Description, "Northern Red Oak (Object Not Found, Using ID Match)");
    EXPECT_EQ(objects[1].Path, "/catalogue/oak2.png");
    EXPECT_EQ(objects[1].Description, "Northern");
    // ObjectID is 0 here, so the picture is found by the description "Rose" with index 3.
    EXPECT_EQ(objects[2].Path, "/catalogue/rose3.png");
    // "R" is just the start of a known name; the lookup by name wants the whole of it, so the
    // stored path stays.
    EXPECT_EQ(objects[3].Path, "one.png");
    // Pictures the catalogue knows neither by id nor by name keep the path
    // their record names.
    EXPECT_EQ(objects[4].Path, "/home/u/shrub.png");
    EXPECT_EQ(objects[4].Description, "My shrub");
    EXPECT_EQ(objects[5].Path, "gone.png");
    EXPECT_EQ(objects[5].Description, "Old plant");
    // Objects the catalogue does not know are no reason for a message.
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(ProjectFileTest, MissingCatalogueOfTheSharedDatabaseFolderIsNamedAndNotCreated)
{
    // Keeps the settings in the test's own folder, so the user's real ones are neither read nor
    // changed.
    PfSettings store((folder.Path() / "user").string(), (folder.Path() / "machine").string());
    // The registry holds a pointer to this local store, so it is taken back below before the store
    // goes.
    CRegistry::UseStore(&store);
    const fs::path databases = folder.Path() / "databases";
    fs::create_directory(databases);
    ASSERT_TRUE(CRegistry().SetDatabasePath(databases.string()));
    // Installs the real opener in place of the null one from SetUp, so the data layer itself meets
    // the missing file.
    C3DSetCatalogueOpener(C3DDefaultCatalogueOpener());

    const fs::path archive = folder.Path() / "Garden plan.vd3";
    MakeArchive(archive, {{"Garden plan.vew", Fixture("planner-two-plants.vew")}});
    C3DProjectFile project;
    std::string path;
    project.GetDatabasePath(path);
    // The path is returned with a slash at its end, though it was set without one.
    EXPECT_EQ(path, databases.string() + "/");
    ASSERT_TRUE(project.Extract(archive.c_str()));
    C3DObjectInfoArray objects;
    EXPECT_EQ(project.ReadObjects(objects, C3DProjectFile::kSectionObjectTexture), 2);
    CRegistry::UseStore(nullptr);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Unable to open database: " + (databases / "Verdigo-Object.mdb").string());
    // The folder is still empty: trying to open a missing database must not create one.
    EXPECT_TRUE(PfTestFolderNames(databases).empty());
    EXPECT_EQ(objects[1].Description, "Rose");
}

// Two projects live side by side, so their folders have to differ.
TEST_F(ProjectFileTest, PrivateFolderIsTheUsersAloneAndGoesWithTheProject)
{
    std::string temp;
    {
        C3DProjectFile one;
        C3DProjectFile two;
        // Kept outside the block, since the path is needed after both projects are gone.
        temp = one.TempFolder();
        ASSERT_FALSE(temp.empty());
        EXPECT_NE(temp, two.TempFolder());
        struct stat st {};
        ASSERT_EQ(::stat(temp.c_str(), &st), 0);
        // The mask leaves the permission bits; 0700 gives the owner access and nobody else.
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        // A file left behind, to show that the folder goes even when it is not empty.
        PfTestWriteFile(fs::path(temp) / "left.png", "x");
    }
    EXPECT_FALSE(fs::exists(temp));
}

} // namespace
