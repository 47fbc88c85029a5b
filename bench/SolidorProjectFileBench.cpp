// Opening a 3D project of 2,000 objects (extraction, the three record
// sections, the ten picture sections, the house and the terrain grid) against
// its lower bound: extracting the same archive alone plus one pass over its
// scene text. Before timing, the records read must equal those written.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"
#include "platform/PfUi.h"
#include "viewer3d/projectfile/C3DProjectFile.h"
#include "viewer3d/projectfile/C3DZip.h"
#include "viewer3d/projectfile/CDbLandscape_ex.h"

namespace {

namespace fs = std::filesystem;

constexpr int kObjects = 2000;

// The catalogue message of every open would otherwise reach the terminal.
class QuietUi : public PfUi {
public:
    // Answers at once with Ok, so a message neither blocks the run nor prints anything.
    PfMessageAnswer MessageBox(const PfMessageRequest&) override { return PfMessageAnswer::Ok; }
};

// Writes one project archive and keeps the records that went into it, so that CheckRecords can
// compare them with what is read back.
struct Fixture {
    Fixture()
    {
        std::string pattern = (fs::temp_directory_path() / "verdigo-bench-3d-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        folder = pattern;
        archive = folder + "/Bench.vd3";
        PfImage image(64, 48, PfRgba{90, 160, 60, 255});
        std::vector<std::uint8_t> png;
        if (!PfEncodePng(image, png))
            std::abort();
        // The stream is a temporary, so it is flushed and closed at the end of this statement. The
        // picture is complete on disk before the project is written from it.
        std::ofstream(folder + "/pic.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        for (int i = 0; i < kObjects; ++i) {
            C3DObjectInfo info;
            info.ObjectID = 100 + i;
            info.PictureIndex = 1 + i % 6;
            info.Path = "/catalogue/images/object" + std::to_string(i) + ".png";
            info.Description = "Object " + std::to_string(i);
            info.CenterX = i;
            info.CenterY = 2 * i;
            info.Width = 30 + i % 7;
            info.Height = 40 + i % 11;
            // Every tenth object gets render type 3 and a matrix; the others have an empty matrix.
            // A rotation is set on all of them, though a record with a matrix does not keep it,
            // which CheckRecords allows for.
            info.RenderType = i % 10 == 0 ? 3 : 0;
            info.CurvedWallMatrix = info.RenderType == 3 ? "0,0,0|10,0,2|20,0,4|30,0,2|40,0,0" : "";
            info.Rotation = i % 360;
            // Splits the objects over the three record sections: 40 of type 1, 20 of type 2 and
            // 1,940 of type 0. Object 0 divides by both 50 and 97 and becomes type 1, because that
            // test comes first.
            info.SceneObjectType = i % 50 == 0 ? 1 : (i % 97 == 0 ? 2 : 0);
            // A side has a bare file name as its path, which is what CheckRecords reduces the path
            // to after reading.
            if (info.SceneObjectType == 1)
                info.Path = "plane" + std::to_string(i) + ".png";
            if (info.SceneObjectType == 2) {
                info.Path = "1.000000";
                info.ResourceName = "Model" + std::to_string(i);
            }
            objects.push_back(info);
        }
        C3DProjectFile project;
        project.BottomTexturePath = project.BackTexturePath = folder + "/pic.png";
        project.BottomWidth = project.BackWidth = 64;
        project.BottomHeight = 96;
        project.BackHeight = 48;
        // All eight backdrops are set, which is why OpenProject must count eight pictures for this
        // archive.
        for (std::string* backdrop : {&project.LeftBottomTexturePath, &project.LeftBackTexturePath, &project.RightBottomTexturePath,
                 &project.RightBackTexturePath, &project.RearBottomTexturePath, &project.RearBackTexturePath,
                 &project.RearOnlyBottomTexturePath, &project.RearOnlyBackTexturePath})
            *backdrop = folder + "/pic.png";
        project.HasHouseModel = 1;
        project.HouseVisible = 1;
        // WriteTerrainPoints gets only a pointer, so the buffer must have the full
        // kTerrainPointsSize bytes.
        std::string grid(C3DProjectFile::kTerrainPointsSize, '\0');
        grid[0] = 60;
        // Write is given a copy, so objects stays as it was built whatever Write does to its
        // argument.
        C3DObjectInfoArray written = objects;
        if (!project.WriteTerrainPoints(grid.data()) || !project.Write(archive.c_str(), written)) {
            std::cerr << "cannot write the project: " << project.GetLastError() << "\n";
            std::abort();
        }
    }
    ~Fixture() { fs::remove_all(folder); }

    std::string folder;
    std::string archive;
    C3DObjectInfoArray objects;
};

// CheckRecords makes the first call, so the archive is written before any timing starts.
Fixture& TheFixture()
{
    static Fixture fixture;
    return fixture;
}

// What the 3D scene does when it opens a project.
std::size_t OpenProject(const std::string& archive, C3DObjectInfoArray& ordinary, C3DObjectInfoArray& sides, C3DObjectInfoArray& models)
{
    // A new project object for each open, so nothing read earlier is carried over.
    C3DProjectFile project;
    if (!project.Extract(archive.c_str()))
        std::abort();
    // The benchmark passes the same three arrays on every iteration; emptying them keeps the
    // records of the last open out of this one.
    ordinary.clear();
    sides.clear();
    models.clear();
    project.ReadObjects(ordinary, C3DProjectFile::kSectionObjectTexture);
    project.ReadObjects(sides, C3DProjectFile::kSectionImportedSides);
    project.ReadObjects(models, C3DProjectFile::kSectionImportedObjects);
    C3DHouseModelInfo house;
    project.ReadHouseModel(house);
    std::string path;
    int width = 0, height = 0;
    project.ReadBottomTexture(path, width, height);
    std::string grid(C3DProjectFile::kTerrainPointsSize, '\0');
    if (!project.ReadTerrainPoints(grid.data()))
        std::abort();
    project.ReadBackTexture(path, width, height);
    std::size_t pictures = 0;
    // The readers share one signature, so they can be called through member pointers in a loop.
    // The sum counts those that report success, from 0 to 8, and the caller checks it.
    for (auto read : {&C3DProjectFile::ReadLeftBottomTexture, &C3DProjectFile::ReadLeftBackTexture, &C3DProjectFile::ReadRightBottomTexture,
             &C3DProjectFile::ReadRightBackTexture, &C3DProjectFile::ReadRearBottomTexture, &C3DProjectFile::ReadRearBackTexture,
             &C3DProjectFile::ReadRearOnlyBottomTexture, &C3DProjectFile::ReadRearOnlyBackTexture})
        pictures += (project.*read)(path, width, height) ? 1 : 0;
    // The extracted files are removed only after the last read. The removal is part of the timed
    // work, as it is in the lower bound.
    project.DeleteTempFiles();
    return pictures;
}

// Relies on each section keeping the order in which its records were written. One counter per
// section is then enough to find the partner of each written record.
void CheckRecords()
{
    Fixture& f = TheFixture();
    C3DObjectInfoArray ordinary, sides, models;
    if (OpenProject(f.archive, ordinary, sides, models) != 8)
        std::abort();
    std::size_t o = 0, s = 0, m = 0;
    for (const C3DObjectInfo& want : f.objects) {
        C3DObjectInfo got;
        // at() throws if a section holds fewer records than were written, so a short section
        // cannot be read past its end.
        if (want.SceneObjectType == 0)
            got = ordinary.at(o++);
        else if (want.SceneObjectType == 1)
            got = sides.at(s++);
        else
            got = models.at(m++);
        C3DObjectInfo expected = want;
        // A record carries its matrix or its rotation, never both.
        if (!want.CurvedWallMatrix.empty() && (want.RenderType == 3 || want.RenderType == 5))
            expected.Rotation = 0;
        // Extraction gives the side's picture a path in another folder, so only the file name is
        // compared: for object 50, that is plane50.png.
        if (want.SceneObjectType == 1)
            got.Path = fs::path(got.Path).filename().string();
        if (!(got == expected)) {
            std::cerr << "record of object " << want.ObjectID << " differs after reading\n";
            std::abort();
        }
    }
    // The loop shows that no written record is missing; this shows that no section holds extra
    // ones.
    if (o != ordinary.size() || s != sides.size() || m != models.size())
        std::abort();
}

void BM_OpenProject(benchmark::State& state)
{
    Fixture& f = TheFixture();
    // The arrays live outside the loop, so later iterations can reuse their memory.
    C3DObjectInfoArray ordinary, sides, models;
    for (auto _ : state)
        benchmark::DoNotOptimize(OpenProject(f.archive, ordinary, sides, models));
}

// The lower bound: the same extraction and one pass over the scene text.
void BM_ExtractAndOnePass(benchmark::State& state)
{
    Fixture& f = TheFixture();
    for (auto _ : state) {
        const std::string out = f.folder + "/plain";
        // Each iteration extracts into an empty folder, so no file of the last one is overwritten.
        // Removing the old folder counts towards the time.
        fs::remove_all(out);
        fs::create_directory(out);
        std::vector<std::string> names;
        std::string error;
        if (!C3DZipExtract(f.archive, out, names, error))
            std::abort();
        std::ifstream in(out + "/Bench.vew", std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Counting line ends touches each byte of the text once, and keeping the count stops the
        // compiler from dropping the pass.
        benchmark::DoNotOptimize(std::count(text.begin(), text.end(), '\n'));
    }
}

BENCHMARK(BM_OpenProject)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExtractAndOnePass)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The replacement must outlive its registration, so the previous handler is put back before ui
    // goes out of scope.
    QuietUi ui;
    PfUi* previous = PfSetUi(&ui);
    // The file's own work is timed, not the user's catalogue.
    C3DSetCatalogueOpener(nullptr);
    // Stops the program on any difference, so the benchmarks below run only on a file that reads
    // back correctly.
    CheckRecords();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PfSetUi(previous);
    return 0;
}
