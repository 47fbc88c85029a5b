#pragma once
// The rules of a scene object that need no engine: the material name made
// from its picture's path, the point list of a curved shape in its record
// text, the mesh of a picture object, and the ground area a dragged object
// stays inside.
#include <string>
#include <vector>

#include <OGRE/OgreVector.h>

namespace solidor {

// The path without a leading drive ("C:\") or "/" and without its
// extension, then "_" and the scene manager's name; blanks and path
// separators become "_". "C:\Plants\rose.png" in scene S: "Plants_rose_S".
std::string ObjectMaterialName(const std::string& path, const std::string& sceneName);

// The points of a record's point list "x,y,z|x,y,z": a text of two
// characters or fewer has none; a missing or unreadable number is 0.
std::vector<Ogre::Vector3> ParseCurvePoints(const std::string& text);
// The point list as saved: each point's x, y and z cut to integers,
// "x,y,z" joined with "|".
std::string CurvePointsText(const std::vector<Ogre::Vector3>& points);

// The mesh of a picture object (object type 0) by render type and stereo
// type; empty for the curved shapes (render types 3 and 5), which are built
// from their points.
std::string PictureMeshName(int renderType, int stereoType);

// A position held inside the ground area of a drag: x within
// bottomWidth/2 - gx/2 and gx/2 + bottomWidth/2, z within -(gz/2 + 511)
// and gz/2 - 511 (the limits are not symmetric about 0).
Ogre::Vector3 HoldInsideGround(const Ogre::Vector3& position, const Ogre::Vector3& groundMax, float bottomWidth);

// An integer of a record text for a float, held within the range of int.
int CutToInt(float value);

} // namespace solidor
