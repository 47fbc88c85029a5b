/*
 * Keeps a set of pixels as a pixman region and converts it to and from rectangles and region data
 * blocks. Incoming rectangles pass through BoxOf, which brings their corners within the limit
 * before pixman sees them. Union, intersection and subtraction work on the pixman region in place,
 * while moving and scaling take the rectangles out, change them and rebuild the region through
 * FromRects. Reading a block also ends in FromRects; writing one starts from Rects and Bounds.
 */
#include "platform/PfRegion.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/PfByteOrder.h"
#include "platform/PfDib.h"

namespace {

int32_t Limit(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, -kPfRegionLimit, kPfRegionLimit));
}

// The far corner is summed in 64 bits and then limited: x = 1073741820 with width 100 ends at
// 1073741823, a box 3 wide. A rectangle wholly beyond the limit collapses to no area, so callers
// test the box again.
pixman_box32_t BoxOf(const PfRect& r)
{
    return pixman_box32_t{Limit(r.x), Limit(r.y), Limit(int64_t{r.x} + r.width), Limit(int64_t{r.y} + r.height)};
}

} // namespace

// Ties pixman's init and fini to the object's lifetime. A plain copy of this struct would share
// pixman's storage and free it twice, so PfRegion copies with pixman_region32_copy.
struct PfRegion::Impl {
    pixman_region32_t region;
    Impl() { pixman_region32_init(&region); }
    ~Impl() { pixman_region32_fini(&region); }
};

PfRegion::PfRegion() : m_impl(std::make_unique<Impl>()) {}

PfRegion::PfRegion(const PfRect& rect) : PfRegion()
{
    Union(rect);
}

// Defined here because unique_ptr needs the complete Impl to delete it.
PfRegion::~PfRegion() = default;

PfRegion::PfRegion(const PfRegion& other) : PfRegion()
{
    pixman_region32_copy(&m_impl->region, &other.m_impl->region);
}

// As the copy members are declared, there is no implicit move: assigning a temporary copies as
// well, and m_impl never becomes null.
PfRegion& PfRegion::operator=(const PfRegion& other)
{
    if (this != &other)
        pixman_region32_copy(&m_impl->region, &other.m_impl->region);
    return *this;
}

PfRegion PfRegion::FromRects(std::span<const PfRect> rects)
{
    PfRegion result;
    std::vector<pixman_box32_t> boxes;
    boxes.reserve(rects.size());
    for (const PfRect& r : rects)
        if (r.width > 0 && r.height > 0) {
            const pixman_box32_t box = BoxOf(r);
            if (box.x2 > box.x1 && box.y2 > box.y1)
                boxes.push_back(box);
        }
    if (!boxes.empty()) {
        // pixman_region32_init_rects overwrites the structure without freeing it, so the empty
        // region made by the constructor is ended first.
        pixman_region32_fini(&result.m_impl->region);
        pixman_region32_init_rects(&result.m_impl->region, boxes.data(), static_cast<int>(boxes.size()));
    }
    return result;
}

bool PfRegion::IsEmpty() const
{
    return !pixman_region32_not_empty(&m_impl->region);
}

PfRect PfRegion::Bounds() const
{
    if (IsEmpty())
        return PfRect{};
    const pixman_box32_t* b = pixman_region32_extents(&m_impl->region);
    // The limit keeps a width or height to at most 2 * 1073741823 = 2147483646, which fits an int.
    return PfRect{b->x1, b->y1, b->x2 - b->x1, b->y2 - b->y1};
}

bool PfRegion::Contains(int x, int y) const
{
    // The right and bottom edges lie outside: x = 10 with width 5 holds 10 to 14.
    return pixman_region32_contains_point(&m_impl->region, x, y, nullptr);
}

std::vector<PfRect> PfRegion::Rects() const
{
    int n = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(&m_impl->region, &n);
    std::vector<PfRect> rects;
    rects.reserve(n);
    for (int i = 0; i < n; ++i)
        rects.push_back(PfRect{boxes[i].x1, boxes[i].y1, boxes[i].x2 - boxes[i].x1, boxes[i].y2 - boxes[i].y1});
    return rects;
}

int64_t PfRegion::Area() const
{
    int64_t area = 0;
    // The rectangles do not overlap, so no pixel counts twice. The product is widened since 65536
    // * 65536 already exceeds 32 bits.
    for (const PfRect& r : Rects())
        area += int64_t{r.width} * r.height;
    return area;
}

void PfRegion::Union(const PfRegion& other)
{
    pixman_region32_union(&m_impl->region, &m_impl->region, &other.m_impl->region);
}

void PfRegion::Union(const PfRect& r)
{
    // pixman takes the size as unsigned, so a negative one must not reach it.
    if (r.width <= 0 || r.height <= 0)
        return;
    const pixman_box32_t b = BoxOf(r);
    if (b.x2 > b.x1 && b.y2 > b.y1)
        pixman_region32_union_rect(&m_impl->region, &m_impl->region, b.x1, b.y1, b.x2 - b.x1, b.y2 - b.y1);
}

void PfRegion::Intersect(const PfRegion& other)
{
    pixman_region32_intersect(&m_impl->region, &m_impl->region, &other.m_impl->region);
}

void PfRegion::Subtract(const PfRegion& other)
{
    pixman_region32_subtract(&m_impl->region, &m_impl->region, &other.m_impl->region);
}

void PfRegion::Translate(int dx, int dy)
{
    // Moved rectangle by rectangle so that the limit holds afterwards too.
    std::vector<PfRect> moved = Rects();
    for (PfRect& r : moved) {
        r.x = Limit(int64_t{r.x} + dx), r.y = Limit(int64_t{r.y} + dy);
    }
    *this = FromRects(moved);
}

bool PfRegion::Scale(double sx, double sy)
{
    if (!std::isfinite(sx) || !std::isfinite(sy) || !(sx > 0) || !(sy > 0))
        return false;
    std::vector<PfRect> scaled;
    constexpr double kLo = -kPfRegionLimit, kHi = kPfRegionLimit;
    for (const PfRect& r : Rects()) {
        // Corners are rounded rather than sizes, so that neighbours still meet: 0 to 3 and 3 to 6
        // at 0.5 become 0 to 2 and 2 to 3.
        const double x0 = std::round(r.x * sx), y0 = std::round(r.y * sy);
        const double x1 = std::round((double(r.x) + r.width) * sx), y1 = std::round((double(r.y) + r.height) * sy);
        // Positive factors keep the corners in order, so one limit per corner is enough. Nothing
        // is assigned until all rectangles have passed.
        if (x0 < kLo || y0 < kLo || x1 > kHi || y1 > kHi)
            return false;
        scaled.push_back(PfRect{int(x0), int(y0), int(x1 - x0), int(y1 - y0)});
    }
    *this = FromRects(scaled);
    return true;
}

bool PfRegion::operator==(const PfRegion& other) const
{
    return pixman_region32_equal(&m_impl->region, &other.m_impl->region);
}

void PfWriteRgnDataHeader(const PfRgnDataHeader& h, uint8_t* out)
{
    PfPutLe32(out + 0, h.dwSize);
    PfPutLe32(out + 4, h.iType);
    PfPutLe32(out + 8, h.nCount);
    PfPutLe32(out + 12, h.nRgnSize);
    PfPutLe32(out + 16, static_cast<uint32_t>(h.left));
    PfPutLe32(out + 20, static_cast<uint32_t>(h.top));
    PfPutLe32(out + 24, static_cast<uint32_t>(h.right));
    PfPutLe32(out + 28, static_cast<uint32_t>(h.bottom));
}

// The block holds corners, not sizes: x 10, y 20, width 30, height 40 is written as 10, 20, 40,
// 60.
void PfWriteRgnDataRect(const PfRect& r, uint8_t* out)
{
    PfPutLe32(out + 0, static_cast<uint32_t>(r.x));
    PfPutLe32(out + 4, static_cast<uint32_t>(r.y));
    PfPutLe32(out + 8, static_cast<uint32_t>(r.x + r.width));
    PfPutLe32(out + 12, static_cast<uint32_t>(r.y + r.height));
}

std::optional<PfRegion> PfRegionFromRgnData(std::span<const uint8_t> block)
{
    if (block.size() < kPfRgnDataHeaderSize)
        return std::nullopt;
    const uint8_t* p = block.data();
    if (PfGetLe32(p) != kPfRgnDataHeaderSize || PfGetLe32(p + 4) != 1)
        return std::nullopt;
    const uint64_t count = PfGetLe32(p + 8);
    // Tested before the reserve, so that a huge count allocates nothing. A 70-byte block has room
    // for (70 - 32) / 16 = 2 rectangles; spare bytes are ignored.
    if (count > (block.size() - kPfRgnDataHeaderSize) / kPfRgnDataRectSize)
        return std::nullopt;
    std::vector<PfRect> rects;
    rects.reserve(count);
    for (uint64_t i = 0; i < count; ++i) {
        const uint8_t* r = p + kPfRgnDataHeaderSize + i * kPfRgnDataRectSize;
        // Read as signed 32-bit values, then widened so that later differences cannot overflow.
        const int64_t l = static_cast<int32_t>(PfGetLe32(r)), t = static_cast<int32_t>(PfGetLe32(r + 4));
        const int64_t rt = static_cast<int32_t>(PfGetLe32(r + 8)), b = static_cast<int32_t>(PfGetLe32(r + 12));
        if (rt < l || b < t || l < -kPfRegionLimit || t < -kPfRegionLimit || rt > kPfRegionLimit || b > kPfRegionLimit)
            return std::nullopt;
        rects.push_back(PfRect{int(l), int(t), int(rt - l), int(b - t)});
    }
    return PfRegion::FromRects(rects);
}

// An empty region gives the 32-byte header alone, with its count and bounds zero.
std::vector<uint8_t> PfRegionToRgnData(const PfRegion& region)
{
    const std::vector<PfRect> rects = region.Rects();
    std::vector<uint8_t> block(kPfRgnDataHeaderSize + rects.size() * kPfRgnDataRectSize);
    PfRgnDataHeader h;
    h.nCount = static_cast<uint32_t>(rects.size());
    const PfRect b = region.Bounds();
    h.left = b.x, h.top = b.y, h.right = b.x + b.width, h.bottom = b.y + b.height;
    PfWriteRgnDataHeader(h, block.data());
    for (size_t i = 0; i < rects.size(); ++i)
        PfWriteRgnDataRect(rects[i], block.data() + kPfRgnDataHeaderSize + i * kPfRgnDataRectSize);
    return block;
}
