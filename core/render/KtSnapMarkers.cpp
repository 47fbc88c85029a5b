/*
 * Turns marker art compiled in as strings into bitmaps and keeps them in one process-wide table. A
 * snap kind and handle size become a resource id, and Get loads the art only when that id differs
 * from the one its record last tried. The table owns the bitmaps, so a returned pointer dies when
 * its record loads another size or FreeKinds clears it.
 */
#include "core/render/KtSnapMarkers.h"

#include <array>
#include <cstring>
#include <memory>

#include "core/render/KtDC.h"
#include "platform/PfDrawTarget.h"

namespace {

struct MarkerArt {
    int id;
    int width;
    int height;
    const char* rows;
};

constexpr MarkerArt kArt[] = {
// The marker art of resources/kt2, by the path the build gives.
#include KT2_SNAP_MARKERS
};

// Resource ids of the snap kinds for the small handles (the large add 24).
constexpr int kKindIds[18] = {57, 47, 51, 49, 53, 55, 56, 50, 52, 54, 0, 0, 0, 48, 58, 0, 0, 0};
constexpr int kLargeStep = 24;
constexpr int kDefaultIds[3] = {11, 12, 13};
constexpr int kLockIds[3] = {14, 15, 16};

struct Record {
    std::unique_ptr<PfDrawTarget> bitmap;
    int id = 0;
    bool tried = false;
};

// Eighteen snap kinds, then the default and the lock marker.
std::array<Record, 20> g_records;
int g_loads = 0;
constexpr std::size_t kDefaultRecord = 18;
constexpr std::size_t kLockRecord = 19;

std::unique_ptr<PfDrawTarget> LoadArt(int id)
{
    ++g_loads;
    for (const MarkerArt& art : kArt) {
        if (art.id != id)
            continue;
        // One character per pixel, rows joined without separators: 16 by 16 needs exactly 256.
        // This keeps the index below inside the string.
        if (std::strlen(art.rows) != std::size_t(art.width) * std::size_t(art.height))
            return nullptr;
        auto image = PfDrawTarget::Image(art.width, art.height);
        if (!image)
            return nullptr;
        for (int y = 0; y < art.height; ++y)
            for (int x = 0; x < art.width; ++x) {
                const char c = art.rows[y * art.width + x];
                // The low byte is red, so 0x00FFFF is yellow; any other character becomes the
                // magenta background.
                image->SetPixel(x, y, c == 'r' ? 0x0000FF : c == 'y' ? 0x00FFFF : 0xFF00FF);
            }
        return image;
    }
    return nullptr;
}

const PfDrawTarget* Get(std::size_t record, int id)
{
    Record& r = g_records[record];
    // Testing tried rather than the pointer lets a failed load be remembered as null.
    if (r.tried && r.id == id)
        return r.bitmap.get();
    r.bitmap = LoadArt(id);
    r.id = id;
    r.tried = true;
    return r.bitmap.get();
}

// Negative sizes also give 2, so the result always fits the three-entry id tables.
int Size(int handleSize) { return handleSize == 0 ? 0 : handleSize == 1 ? 1 : 2; }

} // namespace

namespace KtSnapMarkers {

int ResourceId(int32_t kind, int handleSize)
{
    if (kind < 0 || kind >= 18 || kKindIds[kind] == 0)
        return 0;
    // Sizes 0 and 1 share an id: kind 0 gives 57 for both and 81 for large.
    return kKindIds[kind] + (Size(handleSize) == 2 ? kLargeStep : 0);
}

int DefaultId(int handleSize) { return kDefaultIds[Size(handleSize)]; }
int LockId(int handleSize) { return kLockIds[Size(handleSize)]; }

const PfDrawTarget* ForKind(int32_t kind, int handleSize)
{
    const int id = ResourceId(kind, handleSize);
    return id ? Get(std::size_t(kind), id) : nullptr;
}

const PfDrawTarget* Default(int handleSize) { return Get(kDefaultRecord, DefaultId(handleSize)); }
const PfDrawTarget* Lock(int handleSize) { return Get(kLockRecord, LockId(handleSize)); }

CPoint Offset(int32_t kind)
{
    switch (kind) {
    case 3:
        return CPoint(0, -1);
    case 6:
        return CPoint(4, -4);
    case 13:
        return CPoint(2, -5);
    default:
        return CPoint(0, 0);
    }
}

void FreeKinds()
{
    // A fresh Record also clears tried, so kinds that failed are attempted again.
    for (std::size_t i = 0; i < kDefaultRecord; ++i)
        g_records[i] = Record();
}

int LoadCount() { return g_loads; }

} // namespace KtSnapMarkers

void CAD_FreeSnapMarkerBitmaps() { KtSnapMarkers::FreeKinds(); }
