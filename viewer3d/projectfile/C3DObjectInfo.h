#pragma once
// One object record of the 3D project file and of the 3D scene, the array
// the scene keeps them in, and the house shell's six values.
#include <string>
#include <vector>

class C3DObjectInfo {
public:
    C3DObjectInfo() = default;
    C3DObjectInfo(int objectId, int pictureIndex, std::string path, std::string description, int centerX, int centerY,
        int width, int height, int stereoType, int renderType, int depth, int zHeight, int visible,
        std::string curvedWallMatrix, int rotation, int categoryId, int sceneObjectType, std::string importFile,
        std::string resourceName, std::string groundPlaneMatrix);

    bool operator==(const C3DObjectInfo&) const = default;

    int ObjectID = -1;
    int PictureIndex = 1;
    std::string Path;
    std::string Description;
    int CenterX = 0;
    int CenterY = 0;
    int Width = 0;
    int Height = 0;
    int StereoType = 0;
    int RenderType = 0;
    int Depth = 0;
    int ZHeight = 0;
    int Visible = 1;
    std::string CurvedWallMatrix;
    int Rotation = 0;
    // The catalogue category of the object's subcategory: filled by the
    // reader, never written.
    int CategoryID = 0;
    int SceneObjectType = 0;
    // The file that travels inside the archive with this record (an imported
    // model's resource zip, an image plane's picture).
    std::string ImportFile;
    std::string ResourceName;
    std::string GroundPlaneMatrix;
};

// What SceneObjectType says a record is.
enum class C3DSceneObjectType : int { Ordinary = 0, ImagePlane = 1, ImportedModel = 2, HouseShell = 3 };

class C3DObjectInfoArray : public std::vector<C3DObjectInfo> {
public:
    using std::vector<C3DObjectInfo>::vector;
    int GetSize() const { return static_cast<int>(size()); }
    int Add(const C3DObjectInfo& info)
    {
        push_back(info);
        return GetSize() - 1;
    }
};

struct C3DHouseModelInfo {
    int ModelType = 0;
    int CenterX = 0;
    int CenterY = 0;
    int Rotation = 0;
    int Scale = 0;
    int Visible = 0;
    bool operator==(const C3DHouseModelInfo&) const = default;
};
