// Makes the 3D editor's own resources at build time: the default texture
// bitmaps and the about picture (PNG files named by resource id), and the
// engine archive "resources.bin" with the meshes, the material scripts and
// the textures the scene looks up by name.
//
// usage: solidor_resource_gen <bitmap folder> <resources.bin>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <OGRE/OgreDefaultHardwareBufferManager.h>
#include <OGRE/OgreHardwareBufferManager.h>
#include <OGRE/OgreLogManager.h>
#include <OGRE/OgreMaterialManager.h>
#include <OGRE/OgreMesh.h>
#include <OGRE/OgreMeshManager.h>
#include <OGRE/OgreMeshSerializer.h>
#include <OGRE/OgreRoot.h>
#include <OGRE/OgreSubMesh.h>

#include "platform/PfAtomicFile.h"
#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"
#include "viewer3d/projectfile/C3DZip.h"

namespace {

// Side in pixels of the square ground, sky, roof and preview pictures. Sky scales its gradient by
// it, so a new size keeps the colours from top to bottom, while the grass blades and roof tiles
// stay the same size in pixels.
constexpr int kSide = 256;

// A repeatable noise: the same pictures on every build.
struct Noise {
    // The whole state of the generator. Each picture makes its own Noise from a fixed seed, so its
    // grain does not depend on which pictures were drawn before it.
    std::uint32_t state;
    explicit Noise(std::uint32_t seed) : state(seed * 2654435761u + 1) {}
    int Next(int range)
    {
        // A linear congruential step. The unsigned product wraps modulo 2^32 by the rules of the
        // language, which gives the same sequence with any compiler.
        state = state * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short periods, so the lowest eight are
        // dropped. The result lies in 0 to range - 1, and range must be positive, since 0 would
        // divide by zero.
        return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(range));
    }
};

// Holds a colour sum within a byte before the cast. Without it 300 would wrap to 44 and show as a
// dark speck in a bright area; here it becomes 255, and -5 becomes 0.
std::uint8_t Clamp(int v)
{
    return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}

PfImage Grass(int variant)
{
    PfImage image(kSide, kSide);
    Noise noise(static_cast<std::uint32_t>(100 + variant));
    // Variants 0 to 8 give 0 to 72, which raises red and lowers green by half as much. Variant 8
    // starts from red 132 and green 94, against 60 and 130 for variant 0.
    const int hue = variant * 9;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // Noise of -30 to 29 plus a slanted wave of at most 12 either way. The variant shifts
            // the wave sideways by 7 pixels a step, so the pictures differ in pattern as well as
            // in colour.
            const int blade = noise.Next(60) - 30 + static_cast<int>(12 * std::sin((x + variant * 7) * 0.21 + y * 0.05));
            // Green takes the full blade value, red half and blue a third, so the grain changes
            // the brightness of the green more than its tint.
            image.SetPixel(x, y, PfRgba::Opaque(Clamp(60 + hue + blade / 2), Clamp(130 - hue / 2 + blade),
                Clamp(40 + blade / 3)));
        }
    return image;
}

// Paints a vertical blue gradient with soft clouds. With white set, the picture is plain white and
// the variant has no effect on it.
PfImage Sky(int variant, bool white)
{
    PfImage image(kSide, kSide);
    Noise noise(static_cast<std::uint32_t>(300 + variant));
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            if (white) {
                image.SetPixel(x, y, PfRgba::Opaque(255, 255, 255));
                continue;
            }
            // The two waves keep the value between 0.25 and 0.75, and the noise adds less than
            // 0.08 to roughen the cloud edges.
            const double cloud = 0.5 + 0.25 * std::sin(x * 0.045 + variant) * std::cos(y * 0.06 - variant * 0.5) +
                                 0.08 * noise.Next(100) / 100.0;
            // Blue falls from 235 in the top row to 146 in the last one. The product comes before
            // the division, because y / kSide alone is 0 for every row.
            const int base = 235 - y * 90 / kSide;
            // Only values above 0.62 become cloud, and they whiten from nothing at the threshold,
            // so clouds have no hard border. A value of 0.70 adds about 40 to red and green.
            const int white_ = cloud > 0.62 ? static_cast<int>((cloud - 0.62) * 500) : 0;
            // Blue gets a quarter of the cloud's white, as it is already high; red and green must
            // rise further for the colour to turn towards white.
            image.SetPixel(x, y, PfRgba::Opaque(Clamp(90 + variant * 6 + white_), Clamp(150 + variant * 3 + white_),
                Clamp(base + white_ / 4)));
        }
    return image;
}

PfImage Roof(int variant)
{
    PfImage image(kSide, kSide);
    Noise noise(static_cast<std::uint32_t>(500 + variant));
    // Row heights of 16, 20, 24 and 28 pixels in turn. Variants 0, 4 and 8 share the height 16 and
    // differ in colour and grain.
    const int tile = 16 + (variant % 4) * 4;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const int row = y / tile;
            // Moves the joints of every second row so that they do not line up. With tile 16 the
            // joints are 32 apart: even rows have them at x = 0, 32 and so on, odd rows at x = 24,
            // 56 and so on.
            const int shifted = x + (row % 2) * tile / 2;
            const bool edge = y % tile < 2 || shifted % (tile * 2) < 2;
            // Drawn for edge pixels too, though they do not use it, so the noise sequence does not
            // depend on the tile pattern.
            const int grain = noise.Next(24) - 12;
            // Joints are a flat 60 darker. Within a tile the shade deepens by 2 a pixel downwards,
            // which with tile 16 reaches -30 just before the next joint, plus the grain.
            const int shade = edge ? -60 : grain - (y % tile) * 2;
            image.SetPixel(x, y, PfRgba::Opaque(Clamp(150 - variant * 8 + shade), Clamp(70 + variant * 10 + shade),
                Clamp(50 + variant * 12 + shade)));
        }
    return image;
}

PfImage Preview()
{
    PfImage image(kSide, kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // Adding the column and row numbers of the 32 pixel squares makes neighbours differ in
            // parity, which gives a board of 8 by 8 squares.
            const bool light = ((x / 32) + (y / 32)) % 2 == 0;
            image.SetPixel(x, y, light ? PfRgba::Opaque(200, 200, 200) : PfRgba::Opaque(160, 160, 160));
        }
    return image;
}

PfImage About()
{
    PfImage image(200, 120);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 200; ++x) {
            // The horizon waves by less than 6 rows around row 80; everything below it is ground.
            const bool ground = y > 80 + static_cast<int>(6 * std::sin(x * 0.05));
            image.SetPixel(x, y, ground ? PfRgba::Opaque(70, 140, 60) : PfRgba::Opaque(Clamp(120 + y), Clamp(170 + y / 2), 230));
        }
    return image;
}

// One wall picture with a grid of windows. The variant only darkens the wall, so the four sides of
// a house can be told apart.
PfImage HouseSide(int variant)
{
    PfImage image(128, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            // Each 40 by 50 cell has one window, at columns 13 to 29 and rows 16 to 37 of the
            // cell. Across the picture that gives windows at x = 13, 53 and 93; the last 8 columns
            // stay wall.
            const bool window = (x % 40 > 12 && x % 40 < 30) && (y % 50 > 15 && y % 50 < 38);
            image.SetPixel(x, y, window ? PfRgba::Opaque(90, 120, 160)
                                        : PfRgba::Opaque(Clamp(220 - variant * 10), Clamp(205 - variant * 5), 180));
        }
    return image;
}

bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    PfAtomicFile file(path);
    // The steps run in this order and stop at the first failure, so Commit is reached only after a
    // complete write.
    return file.IsOpen() && file.Write(bytes.data(), bytes.size()) && file.Commit();
}

bool WritePng(const std::string& path, const PfImage& image)
{
    std::vector<std::uint8_t> bytes;
    // The picture is encoded in memory first, so a failed encoding does not touch the file.
    return PfEncodePng(image, bytes) && WriteBytes(path, bytes);
}

// One triangle list of position, normal and texture coordinate.
struct Geometry {
    // The order is position, normal, texture coordinate. Count, the declaration in AddSubMesh and
    // the stride in Bound all rely on these 8 floats, so a change here must be made in all of
    // them.
    std::vector<float> vertices; // 8 floats each
    std::vector<std::uint16_t> indices;
    void Vertex(float x, float y, float z, float nx, float ny, float nz, float u, float v)
    {
        vertices.insert(vertices.end(), {x, y, z, nx, ny, nz, u, v});
    }
    // Vertex numbers are 16 bits wide, so one Geometry must stay within 65535 vertices or the
    // count wraps. The largest one here, the sphere, has 221.
    std::uint16_t Count() const { return static_cast<std::uint16_t>(vertices.size() / 8); }
    // A quad of four corners given counter-clockwise as seen from its front.
    void Quad(const Ogre::Vector3 (&c)[4], const Ogre::Vector3& n)
    {
        // Must be read before the corners are added, as it is the number of the first new vertex.
        const std::uint16_t base = Count();
        // The corners are expected from the lower left, going round. v grows downwards in the
        // picture, so the lower corners have v = 1 and the picture stands upright.
        const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        for (int i = 0; i < 4; ++i)
            Vertex(c[i].x, c[i].y, c[i].z, n.x, n.y, n.z, uv[i][0], uv[i][1]);
        // Two triangles that share the diagonal from corner 0 to corner 2. With base 4 the indices
        // are 4, 5, 6 and 4, 6, 7.
        indices.insert(indices.end(), {base, static_cast<std::uint16_t>(base + 1), static_cast<std::uint16_t>(base + 2),
                                       base, static_cast<std::uint16_t>(base + 2), static_cast<std::uint16_t>(base + 3)});
    }
    // A quad seen from both sides.
    void TwoSidedQuad(const Ogre::Vector3 (&c)[4], const Ogre::Vector3& n)
    {
        Quad(c, n);
        // Swapping left and right in each pair reverses the winding and still starts at the lower
        // left as seen from behind, so the picture is not mirrored there. The back needs vertices
        // of its own because its normal is the opposite one.
        const Ogre::Vector3 back[4] = {c[1], c[0], c[3], c[2]};
        Quad(back, -n);
    }
};

// Copies one Geometry into a new submesh with its own buffers. A submesh has one material, so a
// mesh with several materials needs one call for each.
void AddSubMesh(Ogre::Mesh& mesh, const Geometry& g, const std::string& material)
{
    Ogre::SubMesh* sub = mesh.createSubMesh();
    // The vertices belong to this submesh alone, which is why the indices of every Geometry can
    // start at 0.
    sub->useSharedVertices = false;
    // The submesh takes ownership of this object and frees it with itself.
    sub->vertexData = new Ogre::VertexData();
    Ogre::VertexDeclaration* decl = sub->vertexData->vertexDeclaration;
    size_t offset = 0;
    // Each element starts where the previous one ended: position at byte 0, normal at 12, texture
    // coordinate at 24. That makes 32 bytes a vertex, the 8 floats of Geometry.
    offset += decl->addElement(0, offset, Ogre::VET_FLOAT3, Ogre::VES_POSITION).getSize();
    offset += decl->addElement(0, offset, Ogre::VET_FLOAT3, Ogre::VES_NORMAL).getSize();
    decl->addElement(0, offset, Ogre::VET_FLOAT2, Ogre::VES_TEXTURE_COORDINATES);
    sub->vertexData->vertexCount = g.Count();
    Ogre::HardwareVertexBufferSharedPtr vertices = Ogre::HardwareBufferManager::getSingleton().createVertexBuffer(
        decl->getVertexSize(0), g.Count(), Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
    // The length comes from the buffer, not from the vector. The declaration must therefore match
    // the layout of Geometry, or the copy would read past the end of the vector.
    vertices->writeData(0, vertices->getSizeInBytes(), g.vertices.data());
    sub->vertexData->vertexBufferBinding->setBinding(0, vertices);
    Ogre::HardwareIndexBufferSharedPtr indices = Ogre::HardwareBufferManager::getSingleton().createIndexBuffer(
        Ogre::HardwareIndexBuffer::IT_16BIT, g.indices.size(), Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
    indices->writeData(0, indices->getSizeInBytes(), g.indices.data());
    sub->indexData->indexBuffer = indices;
    sub->indexData->indexStart = 0;
    sub->indexData->indexCount = g.indices.size();
    sub->setMaterialName(material);
}

// Works out the bounds from the finished vertex buffers. A mesh built by hand does not get them by
// itself, and the engine needs them to decide whether the object is in view. Must run after the
// last AddSubMesh and before the export.
void Bound(Ogre::Mesh& mesh)
{
    Ogre::AxisAlignedBox box;
    for (Ogre::SubMesh* sub : mesh.getSubMeshes()) {
        Ogre::HardwareVertexBufferSharedPtr buffer = sub->vertexData->vertexBufferBinding->getBuffer(0);
        std::vector<float> data(buffer->getSizeInBytes() / sizeof(float));
        // Reading back works because main uses the default buffer manager, which keeps the buffers
        // in main memory.
        buffer->readData(0, buffer->getSizeInBytes(), data.data());
        // Steps one vertex at a time and takes its first three floats, the position.
        for (size_t i = 0; i + 8 <= data.size(); i += 8)
            box.merge(Ogre::Vector3(data[i], data[i + 1], data[i + 2]));
    }
    mesh._setBounds(box);
    // The farther of the two extreme corners, measured from the origin. For the arrow these are
    // (-2.5, -2.5, 0) and (2.5, 2.5, 10), which give a radius of about 10.6.
    mesh._setBoundingSphereRadius(std::max(box.getMaximum().length(), box.getMinimum().length()));
}

// Builds a mesh of one submesh per part and writes it to path. The engine reports its own failures
// by exceptions, which main catches.
bool Export(const std::string& name, const std::vector<std::pair<Geometry, std::string>>& parts, const std::string& path)
{
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(name, Ogre::RGN_DEFAULT);
    for (const auto& [geometry, material] : parts)
        AddSubMesh(*mesh, geometry, material);
    Bound(*mesh);
    Ogre::MeshSerializer().exportMesh(mesh.get(), path);
    // Drops the mesh once it is on disk, which releases its buffers and its name.
    Ogre::MeshManager::getSingleton().remove(mesh);
    return std::filesystem::exists(path);
}

// plane_N: N + 1 crossed unit panels about the vertical axis (one flat panel
// for 0), centred on the origin: the object's parent node lifts them by half
// their height onto the ground.
Geometry CrossedPlanes(int n)
{
    Geometry g;
    for (int i = 0; i <= n; ++i) {
        // Half a turn is shared out, not a whole one, because a two-sided panel turned by 180
        // degrees covers itself. n = 1 gives 0 and 90 degrees, n = 2 gives 0, 60 and 120. Dividing
        // by n + 1 also keeps n = 0 valid.
        const float a = static_cast<float>(M_PI) * static_cast<float>(i) / static_cast<float>(n + 1);
        const float cx = 0.5f * std::cos(a), cz = 0.5f * std::sin(a);
        const Ogre::Vector3 c[4] = {{-cx, -0.5f, -cz}, {cx, -0.5f, cz}, {cx, 0.5f, cz}, {-cx, 0.5f, -cz}};
        // At right angles to the panel's direction (cos a, 0, sin a). For the first panel this is
        // +z, the side from which its corners run counter-clockwise.
        g.TwoSidedQuad(c, Ogre::Vector3(-std::sin(a), 0, std::cos(a)));
    }
    return g;
}

// An upright strip of a cylinder of radius 1 about the y axis, 1.2 radians wide and 1 high, made
// of 12 flat pieces. Its middle lies at z = -1 and its side edges at about z = -0.83.
Geometry CurvedPlane()
{
    Geometry g;
    constexpr int kSteps = 12;
    for (int i = 0; i < kSteps; ++i) {
        // Both edges come from the same formula, so the right edge of one piece meets the left
        // edge of the next without a gap.
        const float a0 = -0.6f + 1.2f * static_cast<float>(i) / kSteps, a1 = -0.6f + 1.2f * static_cast<float>(i + 1) / kSteps;
        const Ogre::Vector3 c[4] = {{std::sin(a0), -0.5f, -std::cos(a0)}, {std::sin(a1), -0.5f, -std::cos(a1)},
                                    {std::sin(a1), 0.5f, -std::cos(a1)}, {std::sin(a0), 0.5f, -std::cos(a0)}};
        // The normal at the middle angle of the piece points back to the axis, so the front is the
        // hollow side.
        g.TwoSidedQuad(c, Ogre::Vector3(-std::sin((a0 + a1) / 2), 0, std::cos((a0 + a1) / 2)));
    }
    return g;
}

// A box from (x0, y0, z0) to (x1, y1, z1), faces outward.
Geometry Box(float x0, float y0, float z0, float x1, float y1, float z1)
{
    Geometry g;
    // Each list starts at the lower left as seen from outside, as Quad expects. This holds only
    // while x0 < x1, y0 < y1 and z0 < z1; swapped bounds would turn faces inward.
    const Ogre::Vector3 front[4] = {{x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}};
    const Ogre::Vector3 back[4] = {{x1, y0, z0}, {x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}};
    const Ogre::Vector3 left[4] = {{x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}};
    const Ogre::Vector3 right[4] = {{x1, y0, z1}, {x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}};
    const Ogre::Vector3 top[4] = {{x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}, {x0, y1, z0}};
    const Ogre::Vector3 bottom[4] = {{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}};
    g.Quad(front, Ogre::Vector3::UNIT_Z);
    g.Quad(back, Ogre::Vector3::NEGATIVE_UNIT_Z);
    g.Quad(left, Ogre::Vector3::NEGATIVE_UNIT_X);
    g.Quad(right, Ogre::Vector3::UNIT_X);
    g.Quad(top, Ogre::Vector3::UNIT_Y);
    g.Quad(bottom, Ogre::Vector3::NEGATIVE_UNIT_Y);
    return g;
}

// The resize arrow: ten long along +z, a shaft of two by two and a head.
Geometry Arrow()
{
    // The shaft fills z = 0 to 7 and the head the remaining 3, so the arrow starts at the origin
    // and scaling it keeps its foot in place.
    Geometry g = Box(-1, -1, 0, 1, 1, 7);
    // The head: four triangles to the tip.
    const Ogre::Vector3 tip(0, 0, 10);
    const Ogre::Vector3 base[4] = {{-2.5f, -2.5f, 7}, {2.5f, -2.5f, 7}, {2.5f, 2.5f, 7}, {-2.5f, 2.5f, 7}};
    for (int i = 0; i < 4; ++i) {
        const Ogre::Vector3& a = base[i];
        // The remainder joins the last corner to the first, which closes the head.
        const Ogre::Vector3& b = base[(i + 1) % 4];
        // The base runs counter-clockwise seen from the tip, so this product points outward. The
        // first side gives (0, -15, 12.5) before normalising: down and towards the tip.
        const Ogre::Vector3 n = (b - a).crossProduct(tip - a).normalisedCopy();
        // The sides do not share vertices, since each has its own normal. The box has already used
        // 24, so the sides start at 24, 27, 30 and 33.
        const std::uint16_t first = g.Count();
        g.Vertex(a.x, a.y, a.z, n.x, n.y, n.z, 0, 1);
        g.Vertex(b.x, b.y, b.z, n.x, n.y, n.z, 1, 1);
        g.Vertex(tip.x, tip.y, tip.z, n.x, n.y, n.z, 0.5f, 0);
        g.indices.insert(g.indices.end(), {first, static_cast<std::uint16_t>(first + 1), static_cast<std::uint16_t>(first + 2)});
    }
    return g;
}

// The handle sphere, of radius 30: the terrain's handles show it at a tenth.
Geometry Sphere()
{
    Geometry g;
    constexpr int kRings = 12, kSegments = 16;
    constexpr float kRadius = 30;
    // Both loops include their end, which makes 13 rings of 17 vertices. The last vertex of a ring
    // lies on the first, but needs u = 1 where the first has u = 0; sharing one would squeeze the
    // whole picture into the last segment.
    for (int r = 0; r <= kRings; ++r)
        for (int s = 0; s <= kSegments; ++s) {
            const float phi = static_cast<float>(M_PI) * static_cast<float>(r) / kRings;
            const float theta = 2 * static_cast<float>(M_PI) * static_cast<float>(s) / kSegments;
            // A point on the unit sphere, which serves as the normal too; only the position is
            // multiplied by the radius.
            const float x = std::sin(phi) * std::cos(theta), y = std::cos(phi), z = std::sin(phi) * std::sin(theta);
            g.Vertex(x * kRadius, y * kRadius, z * kRadius, x, y, z, static_cast<float>(s) / kSegments, static_cast<float>(r) / kRings);
        }
    for (int r = 0; r < kRings; ++r)
        for (int s = 0; s < kSegments; ++s) {
            // a is a vertex of ring r and b the one below it, 17 further on. For r = 0 and s = 0
            // the triangles are 0, 1, 17 and 17, 1, 18, counter-clockwise from outside.
            const auto a = static_cast<std::uint16_t>(r * (kSegments + 1) + s);
            const auto b = static_cast<std::uint16_t>(a + kSegments + 1);
            g.indices.insert(g.indices.end(), {a, static_cast<std::uint16_t>(a + 1), b, b,
                                               static_cast<std::uint16_t>(a + 1), static_cast<std::uint16_t>(b + 1)});
        }
    return g;
}

// A house of the given storeys: four walls, each with its own picture, and a roof.
std::vector<std::pair<Geometry, std::string>> House(float width, float depth, float height)
{
    // The house is centred in x and z but stands on y = 0, unlike the panels and the wall, which
    // are centred in height too.
    const float x0 = -width / 2, x1 = width / 2, z0 = -depth / 2, z1 = depth / 2;
    Geometry front, back, left, right;
    const Ogre::Vector3 f[4] = {{x0, 0, z1}, {x1, 0, z1}, {x1, height, z1}, {x0, height, z1}};
    const Ogre::Vector3 b[4] = {{x1, 0, z0}, {x0, 0, z0}, {x0, height, z0}, {x1, height, z0}};
    const Ogre::Vector3 l[4] = {{x0, 0, z0}, {x0, 0, z1}, {x0, height, z1}, {x0, height, z0}};
    const Ogre::Vector3 r[4] = {{x1, 0, z1}, {x1, 0, z0}, {x1, height, z0}, {x1, height, z1}};
    front.Quad(f, Ogre::Vector3::UNIT_Z);
    back.Quad(b, Ogre::Vector3::NEGATIVE_UNIT_Z);
    left.Quad(l, Ogre::Vector3::NEGATIVE_UNIT_X);
    right.Quad(r, Ogre::Vector3::UNIT_X);
    Geometry roof;
    // The ridge runs along x above the middle of the house. For a depth of 240 and a height of 250
    // it lies at 334.
    const float ridge = height + depth * 0.35f;
    const Ogre::Vector3 south[4] = {{x0, height, z1}, {x1, height, z1}, {x1, ridge, 0}, {x0, ridge, 0}};
    const Ogre::Vector3 north[4] = {{x1, height, z0}, {x0, height, z0}, {x0, ridge, 0}, {x1, ridge, 0}};
    roof.Quad(south, Ogre::Vector3(0, 0.7f, 0.7f).normalisedCopy());
    roof.Quad(north, Ogre::Vector3(0, 0.7f, -0.7f).normalisedCopy());
    // These names must match the scripts in kMaterials and the materials main creates before the
    // export.
    return {{front, "house_front"}, {back, "house_back"}, {left, "house_left"}, {right, "house_right"},
            {roof, "roof_default"}};
}

// Written unchanged to solidor.material, including the comment lines at its top. The meshes refer
// to these materials by name, and each texture named here must be added to the archive by main
// under exactly the same name, including the case of its letters.
constexpr const char* kMaterials = R"(// The 3D editor's materials. A texture unit's name is the alias the
// scene gives its own picture under.
material scene_object_default
{
    technique
    {
        pass
        {
            lighting off
            scene_blend alpha_blend
            alpha_rejection greater 128
            cull_hardware none
            texture_unit object_map
            {
                texture blank.png
                tex_address_mode clamp
            }
        }
    }
}
material scale_arrow_material
{
    technique
    {
        pass
        {
            diffuse 1 1 0
            ambient 1 1 0
            emissive 1 1 0
        }
    }
}
material curved_wall_widget
{
    technique
    {
        pass
        {
            diffuse 1 0.5 0
            ambient 1 0.5 0
            emissive 1 0.5 0
        }
    }
}
material curved_wall
{
    technique
    {
        pass
        {
            cull_hardware none
            texture_unit
            {
                texture blank.png
            }
        }
    }
}
material bb
{
    technique
    {
        pass
        {
            lighting off
            scene_blend alpha_blend
            depth_write off
            diffuse 1 1 1 0.5
        }
    }
}
material ground_plane_widget
{
    technique
    {
        pass
        {
            diffuse 0 1 0
            ambient 0 1 0
            emissive 0 1 0
        }
    }
}
material terrian_texture
{
    technique
    {
        pass
        {
            lighting off
            texture_unit ground_texture
            {
                texture Ground_Texture.jpg
            }
        }
    }
}
material roof_default
{
    technique
    {
        pass
        {
            cull_hardware none
            texture_unit roof_texture
            {
                texture Roof_Texture.png
            }
        }
    }
}
material back_texture
{
    technique
    {
        pass
        {
            lighting off
            cull_hardware none
            alpha_rejection greater_equal 128
            texture_unit back_map
            {
                texture blank.png
                tex_address_mode clamp
            }
        }
    }
}
material house_front
{
    technique { pass { texture_unit { texture front.png } } }
}
material house_back
{
    technique { pass { texture_unit { texture back.png } } }
}
material house_left
{
    technique { pass { texture_unit { texture left.png } } }
}
material house_right
{
    technique { pass { texture_unit { texture right.png } } }
}
)";

} // namespace

// Writes the bitmaps first, then fills a work folder with the files of the archive, and packs them
// only if all succeeded. Returns 2 for a wrong number of arguments and 1 for a failure.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <bitmap folder> <resources.bin>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path bitmaps = argv[1];
    const std::string archive = argv[2];
    std::error_code ec;
    std::filesystem::create_directories(bitmaps, ec);
    // Beside the archive and emptied first, so files left by a run that stopped early do not mix
    // with the new ones.
    const std::filesystem::path work = std::filesystem::path(archive).parent_path() / "solidor-resources.work";
    std::filesystem::remove_all(work, ec);
    std::filesystem::create_directories(work, ec);

    // The bitmaps: ground 3300 and 3302-3309, the preview 3310, sky 3350 and
    // 3352-3360 (3360 white), roof 3450 and 3452-3459, the about picture 3508.
    std::vector<std::pair<int, PfImage>> pictures;
    pictures.emplace_back(3300, Grass(0));
    for (int i = 1; i <= 8; ++i)
        pictures.emplace_back(3301 + i, Grass(i));
    pictures.emplace_back(3310, Preview());
    pictures.emplace_back(3350, Sky(0, false));
    for (int i = 1; i <= 8; ++i)
        pictures.emplace_back(3351 + i, Sky(i, false));
    pictures.emplace_back(3360, Sky(9, true));
    pictures.emplace_back(3450, Roof(0));
    for (int i = 1; i <= 8; ++i)
        pictures.emplace_back(3451 + i, Roof(i));
    pictures.emplace_back(3508, About());
    for (const auto& [id, image] : pictures)
        if (!WritePng((bitmaps / (std::to_string(id) + ".png")).string(), image)) {
            std::fprintf(stderr, "cannot write bitmap %d\n", id);
            return 1;
        }

    // Pairs of the file on disk and its name inside the archive.
    std::vector<std::pair<std::string, std::string>> entries;
    // Only records the pair and does not look at the file. Calls after a failed step do no harm,
    // because a false ok ends the program before the archive is made.
    auto add = [&](const std::string& name) { entries.emplace_back((work / name).string(), name); };
    auto picture = [&](const std::string& name, const PfImage& image) {
        if (!WritePng((work / name).string(), image))
            return false;
        add(name);
        return true;
    };
    // blank.png is white with alpha 0. The materials that use it with alpha rejection therefore
    // draw nothing until they are given another picture.
    bool ok = picture("blank.png", PfImage(4, 4, PfRgba{255, 255, 255, 0})) && picture("Grass_Texture.png", Grass(0)) &&
              picture("Roof_Texture.png", Roof(0)) && picture("front.png", HouseSide(0)) &&
              picture("back.png", HouseSide(1)) && picture("left.png", HouseSide(2)) && picture("right.png", HouseSide(3));
    std::vector<std::uint8_t> jpeg;
    ok = ok && PfEncodeJpeg(Sky(0, false), jpeg) && WriteBytes((work / "Sky_Texture.jpg").string(), jpeg);
    if (ok)
        add("Sky_Texture.jpg");
    // The default ground texture, which the ground texture command replaces.
    ok = ok && PfEncodeJpeg(Grass(0), jpeg) && WriteBytes((work / "Ground_Texture.jpg").string(), jpeg);
    if (ok)
        add("Ground_Texture.jpg");
    {
        // The inner block closes the file at its end, so the script is complete on disk before it
        // is packed.
        std::ofstream script(work / "solidor.material", std::ios::binary);
        script << kMaterials;
        ok = ok && static_cast<bool>(script);
    }
    add("solidor.material");
    {
        // The warm-up model of the model import; its reader comes with the import.
        std::ofstream skp(work / "not_used.skp", std::ios::binary);
        skp << "not_used";
    }
    add("not_used.skp");

    try {
        // Made before Root, which would otherwise create a log manager of its own. The last
        // argument of createLog keeps the messages out of a file.
        Ogre::LogManager log;
        log.createLog("solidor-resource-gen.log", true, false, true);
        Ogre::Root root("", "", "");
        // Provides vertex and index buffers without a render system or a window. It is declared
        // after Root, so it is destroyed before it.
        auto buffers = std::make_unique<Ogre::DefaultHardwareBufferManager>();
        // The meshes name their materials, which must be known to be written;
        // the scripts give them their passes when the program loads them.
        for (const char* name : {"scene_object_default", "curved_wall", "scale_arrow_material", "curved_wall_widget",
                 "house_front", "house_back", "house_left", "house_right", "roof_default"})
            Ogre::MaterialManager::getSingleton().create(name, Ogre::RGN_DEFAULT);
        for (int n = 0; n <= 8; ++n) {
            const std::string name = "plane_" + std::to_string(n) + ".mesh";
            // Once ok is false the remaining exports are skipped.
            ok = ok && Export(name, {{CrossedPlanes(n), "scene_object_default"}}, (work / name).string());
            add(name);
        }
        ok = ok && Export("CurvedPlane.mesh", {{CurvedPlane(), "scene_object_default"}}, (work / "CurvedPlane.mesh").string());
        add("CurvedPlane.mesh");
        // A cube of side 1 around the origin, so a node's scale is directly the size of the wall.
        ok = ok && Export("Wall.mesh", {{Box(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f), "curved_wall"}}, (work / "Wall.mesh").string());
        add("Wall.mesh");
        ok = ok && Export("ScaleArrow.mesh", {{Arrow(), "scale_arrow_material"}}, (work / "ScaleArrow.mesh").string());
        add("ScaleArrow.mesh");
        ok = ok && Export("sphere.mesh", {{Sphere(), "curved_wall_widget"}}, (work / "sphere.mesh").string());
        add("sphere.mesh");
        // Width, depth and wall height; the roof comes on top of the height.
        ok = ok && Export("house_basic.mesh", House(300, 240, 250), (work / "house_basic.mesh").string());
        add("house_basic.mesh");
        ok = ok && Export("house_rambler.mesh", House(520, 260, 240), (work / "house_rambler.mesh").string());
        add("house_rambler.mesh");
        ok = ok && Export("house_two_story.mesh", House(320, 260, 520), (work / "house_two_story.mesh").string());
        add("house_two_story.mesh");
        // Meshes and materials must go while the buffer manager and Root still exist, as both are
        // destroyed at the end of this block.
        Ogre::MeshManager::getSingleton().removeAll();
        Ogre::MaterialManager::getSingleton().removeAll();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "the engine refused a mesh: %s\n", e.what());
        ok = false;
    }
    if (!ok) {
        std::fprintf(stderr, "cannot write the resources\n");
        return 1;
    }
    // The archive is built under another name in the same folder and then renamed, so a failure
    // while packing leaves an earlier archive as it was.
    const std::string temporary = archive + ".new";
    std::string error;
    if (!C3DZipCreate(temporary, entries, error)) {
        std::fprintf(stderr, "cannot write %s: %s\n", archive.c_str(), error.c_str());
        return 1;
    }
    std::filesystem::rename(temporary, archive, ec);
    std::filesystem::remove_all(work, ec);
    std::filesystem::remove("solidor-resource-gen.log", ec);
    return ec ? 1 : 0;
}
