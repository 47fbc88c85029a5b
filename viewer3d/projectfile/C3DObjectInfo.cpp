/*
 * Builds a complete object record from its twenty values; the four-argument-long tail of texts and
 * the numbers are stored as given, with no range check.
 */
#include "viewer3d/projectfile/C3DObjectInfo.h"

#include <utility>

// The parameters follow the members' declaration order, and many neighbours are plain ints, so
// swapped arguments still compile. The texts come by value and are moved into place.
C3DObjectInfo::C3DObjectInfo(int objectId, int pictureIndex, std::string path, std::string description, int centerX,
    int centerY, int width, int height, int stereoType, int renderType, int depth, int zHeight, int visible,
    std::string curvedWallMatrix, int rotation, int categoryId, int sceneObjectType, std::string importFile,
    std::string resourceName, std::string groundPlaneMatrix)
    : ObjectID(objectId)
    , PictureIndex(pictureIndex)
    , Path(std::move(path))
    , Description(std::move(description))
    , CenterX(centerX)
    , CenterY(centerY)
    , Width(width)
    , Height(height)
    , StereoType(stereoType)
    , RenderType(renderType)
    , Depth(depth)
    , ZHeight(zHeight)
    , Visible(visible)
    , CurvedWallMatrix(std::move(curvedWallMatrix))
    , Rotation(rotation)
    , CategoryID(categoryId)
    , SceneObjectType(sceneObjectType)
    , ImportFile(std::move(importFile))
    , ResourceName(std::move(resourceName))
    , GroundPlaneMatrix(std::move(groundPlaneMatrix))
{
}
