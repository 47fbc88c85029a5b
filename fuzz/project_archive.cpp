// The 3D project reader under any bytes, either as the whole ".vd3" archive
// or as the scene text packed into one: extraction never writes outside the
// private folder, every section reader ends, record counts stay within the
// scene's rows, and a terrain grid is taken only when whole and finite.
#include "fuzz/support/FuzzFolder.h"
#include "fuzz/support/FuzzSeeds.h"
#include "viewer3d/projectfile/C3DProjectFile.h"
#include "viewer3d/projectfile/C3DZip.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The ObjectTexture section announces 2 objects but holds one record, so the reader meets a count
// larger than the rows behind it. Blank lines here hold a space before the line break, unlike
// those in kPlannerScene.
const std::string kSolidorScene =
    " \r\n[ BottomTexture ]\r\nPath = \"B_Bottom.png\"\r\nWidth = 640\r\nHeight = 480\r\n \r\n"
    "[ Imported Objects ]\r\nObjectCount = 1\r\n \r\nPath = \"1.000000\"\r\nCenterX = 1\r\nCenterY = 2\r\nWidth = 3\r\nHeight = 4\r\n"
    "Description = \"M\"\r\nObjectID = 0\r\nPictureIndex = 1\r\nStereoType = 0\r\nRenderType = 0\r\nDepth = 0\r\nZHeight = 0\r\n"
    "Visible = 1\r\nRotation = 0\r\nSceneObjectType = 2\r\nResourceName = M\r\n \r\n"
    "[ Imported House Model ]\r\nModelType = 1\r\nCenterX = 1\r\nCenterY = 2\r\nRotation = 3\r\nScale = 4\r\nVisible = 1\r\n \r\n"
    "[ ObjectTexture ]\r\nObjectCount = 2\r\n \r\nPath = \"a.png\"\r\nCenterX = 1\r\nCenterY = 2\r\nWidth = 3\r\nHeight = 4\r\n"
    "Description = \"Oak\"\r\nObjectID = 17\r\nPictureIndex = 1\r\nStereoType = 0\r\nRenderType = 3\r\nDepth = 30\r\nZHeight = 0\r\n"
    "Visible = 1\r\nCurvedWallMatrix = 0,0,0|1,2,3\r\nSceneObjectType = 0\r\n \r\n";

// Ends inside a record: the last line has no line break, and the RenderType and later rows that
// kSolidorScene has are absent, so the reader meets the end of the text in the middle of an
// object.
const std::string kPlannerScene =
    "[ BottomTexture ]\r\nPath = \"p.png\"\r\nWidth = 10\r\nHeight = 10\r\n\r\n[ ObjectTexture ]\r\nObjectCount = 1\r\n\r\n"
    "Path = \"c:\\\\x.png\"\r\nCenterX = 1\r\nCenterY = 1\r\nWidth = 1\r\nHeight = 1\r\nDescription = \"R\"\r\nObjectID = 3\r\n"
    "PictureIndex = 1\r\nStereoType = 0";

// The private folder (in memory where the machine has it); the project's
// own temporary folders are made there too.
std::string Folder()
{
    // Runs once per process. An empty result means the folder could not be made, and the fuzz
    // entry then skips every input instead of working on paths that start at the root.
    static const std::string folder = [] {
        std::error_code ec;
        const fs::path f = FuzzFolder() / "3d";
        fs::create_directories(f, ec);
        return ec ? std::string() : f.string();
    }();
    return folder;
}

void WriteFile(const std::string& path, std::string_view bytes)
{
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the next call opens it. Binary mode keeps the "\r\n" bytes as given.
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Packs the scene by way of the disk, since the zip writer takes file paths, and reads the
// finished archive back as bytes. Each pair passed to C3DZipCreate is the file on disk and its
// name in the archive.
std::string ArchiveOf(const std::string& scene)
{
    const std::string work = Folder() + "/seed";
    fs::create_directories(work);
    WriteFile(work + "/a.vew", scene);
    std::string error;
    C3DZipCreate(work + "/seed.vd3", {{work + "/a.vew", "a.vew"}}, error);
    std::ifstream in(work + "/seed.vd3", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

// The first byte of an input picks the route: 'S' is scene text that the target packs itself, and
// any other byte, here 'A', means that the rest is already an archive. The third seed claims
// 99999999999 objects, more than 32 bits can hold.
std::vector<std::string> VerdigoFuzzSeeds()
{
    return {
        std::string("S") + kSolidorScene,
        std::string("S") + kPlannerScene,
        std::string("S") + " \r\n[ ObjectTexture ]\r\nObjectCount = 99999999999\r\n \r\nPath = \"[\"\r\n\r\n\r\n",
        std::string("S") + "\0\r\r\n" + std::string(2000, ','),
        std::string("A") + ArchiveOf(kSolidorScene),
        std::string("A") + ArchiveOf(kPlannerScene),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The size test must come first: with no bytes, size - 1 below would wrap to a huge length and
    // data[0] would be read out of bounds.
    if (size < 1 || Folder().empty())
        return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string work = Folder() + "/run";
    // Leftovers of the previous input would be counted as files written by this extraction.
    fs::remove_all(work);
    fs::create_directories(work);
    const std::string archive = work + "/input.vd3";
    if (data[0] == 'S') {
        WriteFile(work + "/a.vew", rest);
        std::string error;
        if (!C3DZipCreate(archive, {{work + "/a.vew", "a.vew"}}, error))
            return 0;
        // The packed source has to go, or the count below would find two entries and abort on a
        // good run.
        fs::remove(work + "/a.vew");
    } else {
        WriteFile(archive, rest);
    }

    C3DProjectFile project;
    const bool extracted = project.Extract(archive.c_str());
    // Nothing but the input itself may appear beside it.
    std::size_t besides = 0;
    for (const auto& entry : fs::directory_iterator(work)) {
        static_cast<void>(entry);
        ++besides;
    }
    // Zero would mean that the archive itself had vanished, two or more that something was written
    // next to it.
    if (besides != 1)
        std::abort();
    const std::string temp = project.TempFolder();
    for (const auto& entry : fs::directory_iterator(temp)) {
        if (entry.is_symlink() || entry.path().parent_path() != temp)
            std::abort();
    }
    C3DObjectInfoArray objects;
    for (int section = 0; section <= 2; ++section) {
        const int got = project.ReadObjects(objects, section);
        // -1 is the refusal, which is not the same as 0 objects: after a failed extraction even a
        // 0 aborts.
        if (got < -1 || (!extracted && got != -1))
            std::abort();
    }
    if (objects.size() > size)
        std::abort();
    std::string path;
    int width = 0, height = 0;
    // The results are not checked; these readers only have to return. They share path, width and
    // height, so each starts with whatever the one before left there.
    project.ReadBottomTexture(path, width, height);
    project.ReadBackTexture(path, width, height);
    project.ReadRearOnlyBackTexture(path, width, height);
    C3DHouseModelInfo house;
    project.ReadHouseModel(house);
    // ReadTerrainPoints gets a bare pointer and no length, so the buffer must have the full
    // kTerrainPointsSize.
    std::string grid(C3DProjectFile::kTerrainPointsSize, '\0');
    if (project.ReadTerrainPoints(grid.data())) {
        std::int32_t side;
        std::memcpy(&side, grid.data(), 4);
        if (side < 1 || side > 60)
            std::abort();
        // After the 4-byte side, the whole buffer is checked as floats, including any part beyond
        // what the side calls for. The step relies on kTerrainPointsSize being a multiple of 4.
        for (std::size_t at = 4; at < grid.size(); at += 4) {
            float value;
            std::memcpy(&value, grid.data() + at, 4);
            if (!std::isfinite(value))
                std::abort();
        }
    }
    return 0;
}
