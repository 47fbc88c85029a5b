// What the 3D view takes from a project's records and grid: a curved
// shape's point list, the material name made from a picture path, and (for
// an input that starts with 'G') the terrain surface through a stored grid. A point list read back from its
// saved text gives the same points cut to integers; a material name holds
// no blank and no separator; the surface has its fixed number of vertices,
// all of them finite numbers.
#include "fuzz/support/FuzzSeeds.h"
#include "viewer3d/scene/C3DSceneObjectRules.h"
#include "viewer3d/scene/C3DTerrainSurface.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

std::vector<std::string> VerdigoFuzzSeeds()
{
    return {
        "1,2,3|4,5,6",
        "7,8",
        "1.7,2.2,0|3,4,5",
        "C:\\My Plants\\red rose.png",
        "/srv/pictures/oak tree.jpeg",
        std::string("G\x1e\x00\x00\x00", 5) + std::string(48, '\x40'),
        "nan,1e300,-1e300|||,|x",
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<Ogre::Vector3> points = solidor::ParseCurvePoints(text);
    for (const Ogre::Vector3& p : points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            std::abort();
    const std::string saved = solidor::CurvePointsText(points);
    const std::vector<Ogre::Vector3> again = solidor::ParseCurvePoints(saved);
    if (saved.size() > 2) {
        if (again.size() != points.size())
            std::abort();
        for (size_t i = 0; i < points.size(); ++i)
            for (size_t axis = 0; axis < 3; ++axis)
                if (again[i][axis] != static_cast<float>(solidor::CutToInt(points[i][axis])))
                    std::abort();
    }
    const std::string name = solidor::ObjectMaterialName(text, "S");
    if (name.find_first_of(" \\/") != std::string::npos)
        std::abort();

    // The bytes after a 'G' as a stored grid: a side, then points of three
    // floats. Only such inputs build the surface: its 58,806 vertices cost
    // a hundred times what the texts do.
    if (size >= 1 + 4 + 12 && data[0] == 'G') {
        const uint8_t* stored = data + 1;
        std::int32_t side = 0;
        std::memcpy(&side, stored, 4);
        solidor::TerrainGrid grid(60);
        const size_t count = (size - 1 - 4) / 12;
        for (size_t i = 0; i < count && i < 3600; ++i) {
            float xyz[3];
            std::memcpy(xyz, stored + 4 + i * 12, 12);
            grid[i / 60][i % 60] = Ogre::Vector3(xyz[0], xyz[1], xyz[2]);
        }
        static std::vector<solidor::TerrainVertex> vertices;
        vertices.clear();
        solidor::ComputeTerrainSurface(grid, side, vertices);
        if (vertices.size() != static_cast<size_t>(solidor::kTerrainVertexCount))
            std::abort();
        for (const solidor::TerrainVertex& v : vertices)
            if (!std::isfinite(v.position.x) || !std::isfinite(v.position.y) || !std::isfinite(v.position.z))
                std::abort();
    }
    return 0;
}
