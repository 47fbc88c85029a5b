#pragma once
// The 3D editor's reader and writer of the ".vd3" project file: a zip archive
// of a scene text, its pictures, the terrain grid and the files of imported
// models and image planes.
//
// - Each project file object has a private temporary folder of its own
//   (mode 0700), made when first needed and removed with the object; two
//   projects or two programs never share extracted files.
// - The scene text is read once per extraction; every section reader works on
//   that one table.
// - Write builds the whole archive beside the target and replaces the target
//   only when it is complete; on failure the old file stays byte for byte.
#include "platform/CParseFile.h"
#include "viewer3d/projectfile/C3DObjectInfo.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Ogre {
class Texture;
}

class C3DProjectFile : public CParseFile {
public:
    // The terrain grid file: N, then 60 x 60 points of three float32 values.
    static constexpr std::size_t kTerrainGridSide = 60;
    static constexpr std::size_t kTerrainPointsSize = 4 + kTerrainGridSide * kTerrainGridSide * 12;
    static constexpr const char* kTerrainPointsName = "TerrainPoints.bin";
    // The largest scene text read: a record takes a few hundred bytes, so
    // the bound holds tens of thousands of objects, far more than a scene has.
    static constexpr std::size_t kMaxSceneTextSize = std::size_t{16} << 20;
    // Which record section ReadObjects reads.
    static constexpr int kSectionImportedSides = 0;
    static constexpr int kSectionImportedObjects = 1;
    static constexpr int kSectionObjectTexture = 2;

    C3DProjectFile();
    ~C3DProjectFile() override;
    C3DProjectFile(const C3DProjectFile&) = delete;
    C3DProjectFile& operator=(const C3DProjectFile&) = delete;

    // Extracts a project archive into the private folder. A path without
    // ".vd3" is not extracted; a refused archive shows message 5525. True
    // when the archive was extracted.
    bool Extract(const char* path);

    bool ReadBottomTexture(std::string& path, int& width, int& height);
    bool ReadBackTexture(std::string& path, int& width, int& height);
    bool ReadLeftBottomTexture(std::string& path, int& width, int& height);
    bool ReadLeftBackTexture(std::string& path, int& width, int& height);
    bool ReadRightBottomTexture(std::string& path, int& width, int& height);
    bool ReadRightBackTexture(std::string& path, int& width, int& height);
    bool ReadRearBottomTexture(std::string& path, int& width, int& height);
    bool ReadRearBackTexture(std::string& path, int& width, int& height);
    bool ReadRearOnlyBottomTexture(std::string& path, int& width, int& height);
    bool ReadRearOnlyBackTexture(std::string& path, int& width, int& height);
    bool ReadHouseModel(C3DHouseModelInfo& out);
    // Appends the records of one section; the number appended, 0 when the
    // section is missing, -1 when the scene text cannot be read.
    int ReadObjects(C3DObjectInfoArray& objects, int section);

    // Reads the extracted grid into buffer (kTerrainPointsSize bytes) and
    // deletes the file. A grid of the wrong size, a side outside 1 to 60 or a
    // point that is not a finite number leaves buffer as it was: false, and
    // the scene keeps its default grid.
    bool ReadTerrainPoints(void* buffer);
    // Writes the grid (kTerrainPointsSize bytes) for the next Write.
    bool WriteTerrainPoints(const void* buffer);

    // Saves a texture of the rendering engine (its shared texture pointer)
    // into an image file; the engine chooses the codec by the extension.
    // Nothing happens for an empty path or a texture that is not loaded.
    void SaveTextureImage(const std::string& path, const std::shared_ptr<Ogre::Texture>& texture);

    // Writes the whole project archive; false with GetLastError set when it
    // could not, the old file left as it was.
    bool Write(const char* path, C3DObjectInfoArray& objects);
    // Appends one object record to the scene text table.
    void WriteObject(C3DObjectInfo info, CParseFile& table);

    void DeleteTempFiles();
    // The one catalogue database folder of the shared settings.
    void GetDatabasePath(std::string& out) const;

    // The private temporary folder, made on first use; empty when it cannot be made.
    const std::string& TempFolder();

    std::string BottomTexturePath;
    std::string BackTexturePath;
    std::string LeftBottomTexturePath;
    std::string LeftBackTexturePath;
    std::string RightBottomTexturePath;
    std::string RightBackTexturePath;
    std::string RearBottomTexturePath;
    std::string RearBackTexturePath;
    std::string RearOnlyBottomTexturePath;
    std::string RearOnlyBackTexturePath;
    int HasHouseModel = 0;
    int HouseModelType = 0;
    std::string HouseFrontPath;
    std::string HouseBackPath;
    std::string HouseRightPath;
    std::string HouseLeftPath;
    int HouseRotation = 0;
    int HouseCenterX = 0;
    int HouseCenterY = 0;
    int HouseScale = 0;
    int HouseVisible = 0;
    std::string ProjectPath;
    std::string SceneTextPath;
    int BottomWidth = 0;
    int BottomHeight = 0;
    int BackWidth = 0;
    int BackHeight = 0;

private:
    // The scene text's rows (the lines after the header line), views into
    // the one copy of the text; null with the error text set when it cannot
    // be read.
    const std::vector<std::string_view>* SceneRows();
    bool ReadSceneText(const std::string& path);
    bool ReadPictureSection(const char* name, bool plannerFallback, std::string& path, int& width, int& height);
    void ShowMessage(const std::string& text) const;

    std::string m_tempFolder;
    bool m_sceneLoaded = false;
    bool m_sceneOk = false;
    std::string m_sceneText;
    std::vector<std::string_view> m_rows;
    bool m_catalogueMessageShown = false;
};
