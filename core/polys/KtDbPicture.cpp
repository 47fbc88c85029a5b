/*
 * Implements a bitmap placed in the drawing by position, size and rotation, which is either
 * embedded as a block of its own or linked by file name and shared through the drawing's image
 * table. HeldDib picks whichever block is present, and drawing and masking put it through
 * KtPictureDibCheck before they touch pixels. Render loads a linked image when it is first needed,
 * clips the corners and the source rectangle together, and paints a cached cairo surface built
 * from the block. Code that replaces or alters the pixels has to drop that surface. In the record
 * an empty file name means that a bitmap block follows.
 */
#include "core/polys/KtDbPicture.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <sys/stat.h>

#include "base/hv/HvFile.h"
#include "core/app/CAD_Get.h"
#include "core/app/KtApp.h"
#include "core/document/KtDwg.h"
#include "core/document/KtDwgEntityHost.h"
#include "core/entities/CAD_Hit.h"
#include "core/entities/KtControlBarFace.h"
#include "core/entities/KtCurveAids.h"
#include "core/entities/KtCurveServices.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtHit.h"
#include "core/geomops/CAD_GeoRegion.h"
#include "core/render/KtDC.h"
#include "core/render/KtView.h"
#include "core/render/KtViewTypes.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "core/tables/KtImage.h"
#include "core/tables/KtTblDrawing.h"
#include "core/util/CAD_Msg.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtTransform.h"
#include "platform/PfArchive.h"
#include "platform/PfDib.h"
#include "platform/PfDrawTarget.h"
#include "platform/PfImage.h"

using namespace kt_curves;

const KtDbClass KtDbPicture::classKtDbPicture{"KtDbPicture", KtDbPicture::kType, &KtDbPicture::CreateObject};

namespace {

const KtDbClassRegistration registration(KtDbPicture::classKtDbPicture);

constexpr const char* kEmbeddedName = "** Embedded **";
constexpr std::int32_t kFmtInquiryAngle = 0x00030103;
constexpr unsigned kRenderErase = 0x40;
constexpr unsigned kRenderRubberband = 0x80;
constexpr unsigned kRenderHighlight = 0x4;

// The edit dialog's values: position x and y, width, height, rotation, then
// the two flips.
double g_values[5];
std::int32_t g_flips[2];
constexpr std::int32_t kRowReservedWord = static_cast<std::int32_t>(0x80000000u);
// The rows point into g_values and g_flips, and EditDlgSetData and EditDlgApply address them by
// position: rows 0 to 4 are the numbers and rows 5 and 6 the flips. A row that is added or moved
// must be matched in both methods.
EDITDLGDATA g_rows[KtDbPicture::kEditRows] = {
    {3589, kRowNumber, kRowReservedWord, 0, &g_values[0], 8, kFmtLength},
    {3590, kRowNumber, kRowReservedWord, 0, &g_values[1], 8, kFmtLength},
    {3591, kRowNumber, kRowReservedWord, 0x10, &g_values[2], 8, 0x00010103},
    {3592, kRowNumber, kRowReservedWord, 0x10, &g_values[3], 8, 0x00010103},
    {3593, kRowNumber, kRowReservedWord, 0, &g_values[4], 8, kFmtAngle},
    {3594, 14, 0x46, 0, &g_flips[0], 4, 0x000C0101},
    {3595, 14, 0x46, 0, &g_flips[1], 4, 0x000C0101},
};

// Puts the value together byte by byte, so the block needs no alignment and the machine's byte
// order does not matter. The caller must have made sure that four bytes are there.
std::uint32_t Le32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

std::uint16_t Le16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

std::string IdsText(unsigned id, const char* english)
{
    char text[256] = "";
    // A string that cannot be loaded and one that is empty both fall back to the English text.
    if (CAD_MsgLoadString(nullptr, id, text, sizeof text) != KT_STATUS_OK || !text[0])
        return english;
    return text;
}

// The drawing's image table, through the drawing an entity belongs to.
KtTblDrawing* TablesOf(KtDbDrawing* dwg)
{
    // The drawing is either a host that wraps the table drawing or the table drawing itself; a
    // drawing that is neither gives null, and a linked image then cannot be loaded.
    if (!dwg)
        return nullptr;
    if (auto* host = dynamic_cast<KtDwgEntityHost*>(dwg))
        return &host->Drawing();
    return dynamic_cast<KtTblDrawing*>(dwg);
}

// The name a linked image is loaded by: the stored name as the file system
// knows it, only when it names a regular file (never a directory, FIFO or
// device, which would hang or exhaust the reader); empty otherwise.
std::string LinkedPath(const std::string& stored)
{
    if (stored.empty())
        return {};
    const std::string path = HvFile::ToSystemPath(stored);
    struct stat st{};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    return path;
}

double Cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

// The crossing of segments a-b and c-d (ends included), if any.
bool SegmentsCross(const KtGePoint3d& a, const KtGePoint3d& b, const KtGePoint3d& c, const KtGePoint3d& d,
                   KtGePoint3d& at)
{
    // Solves a + t * r = c + u * s for t and u, which run from 0 to 1 along each segment. For
    // (0,0)-(4,0) and (1,-1)-(1,1) den is 8, t is 0.25 and u is 0.5, so the crossing is (1,0).
    // Parallel segments, overlapping ones included, report no crossing.
    const double rx = b.x - a.x, ry = b.y - a.y, sx = d.x - c.x, sy = d.y - c.y;
    const double den = Cross(rx, ry, sx, sy);
    if (std::fabs(den) < 1e-300)
        return false;
    const double t = Cross(c.x - a.x, c.y - a.y, sx, sy) / den;
    const double u = Cross(c.x - a.x, c.y - a.y, rx, ry) / den;
    constexpr double eps = 1e-12;
    if (t < -eps || t > 1 + eps || u < -eps || u > 1 + eps)
        return false;
    at = KtGePoint3d(a.x + t * rx, a.y + t * ry, 0.0);
    return true;
}

// Whether p lies inside the quadrilateral q or on its edge.
bool InsideOrOn(const KtGePoint3d q[4], const KtGePoint3d& p)
{
    // The point must lie on the same side of all four edges. The first edge that gives a clear
    // side sets the sign, so the corners may run either way round, but the quadrilateral has to be
    // convex. A cross product close to 0 counts as on the edge; the bound grows with the square of
    // the edge's size because the product does too.
    int sign = 0;
    for (int i = 0; i < 4; ++i) {
        const KtGePoint3d& a = q[i];
        const KtGePoint3d& b = q[(i + 1) % 4];
        const double c = Cross(b.x - a.x, b.y - a.y, p.x - a.x, p.y - a.y);
        const double scale = std::max({std::fabs(b.x - a.x), std::fabs(b.y - a.y), 1.0});
        if (std::fabs(c) <= 1e-12 * scale * scale)
            continue;
        const int s = c > 0 ? 1 : -1;
        if (sign == 0)
            sign = s;
        else if (s != sign)
            return false;
    }
    return true;
}

// Whether any part of segment a-b lies in the 2D box (Liang-Barsky).
bool SegmentTouchesBox(const KtGePoint3d& a, const KtGePoint3d& b, const KtGeBox2d& box)
{
    // t0 is the latest entry into the box's four half planes and t1 the earliest exit; the segment
    // misses once t0 passes t1. For (-1,0)-(3,0) and a box from (0,-1) to (1,1), t0 becomes 0.25
    // and t1 becomes 0.5, so it touches. A zero p means the segment runs parallel to that side,
    // where only the sign of q counts.
    double t0 = 0.0, t1 = 1.0;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - box.Min().x, box.Max().x - a.x, a.y - box.Min().y, box.Max().y - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        if (t0 > t1)
            return false;
    }
    return true;
}

// A double cut to a pixel count that fits an int32 of a source rectangle.
std::int32_t PixelCount(double v)
{
    // Infinity and NaN become 0, because converting them to an integer is undefined. The lower
    // limit is one above the smallest int32, so the result can also be negated.
    if (!std::isfinite(v))
        return 0;
    v = std::trunc(v);
    return static_cast<std::int32_t>(std::clamp(v, -2147483647.0, 2147483647.0));
}

struct CairoSurfaceDeleter {
    void operator()(void* s) const { cairo_surface_destroy(static_cast<cairo_surface_t*>(s)); }
};

// Paints the source rectangle (sx, sy, sw, sh, in top-down pixels of the
// surface; negative extents mirror) onto the parallelogram d0 (source's
// first corner), d1 (along x), d2 (along y) of the target.
void PaintParallelogram(PfDrawTarget& target, cairo_surface_t* surface, double sx, double sy, double sw, double sh,
                        const double d0[2], const double d1[2], const double d2[2])
{
    if (sw == 0.0 || sh == 0.0)
        return;
    cairo_matrix_t m;
    // The matrix first maps source pixels to the target: one pixel in x moves by (d1 - d0) / sw
    // and one in y by (d2 - d0) / sh. The offsets then put (sx, sy) on d0. With sx = 100, sw =
    // -100, d0.x = 10 and d1.x = 210, xx is -2 and x0 is 210, so source column 100 lands at 10 and
    // column 0 at 210, which is the mirror image.
    cairo_matrix_init(&m, (d1[0] - d0[0]) / sw, (d1[1] - d0[1]) / sw, (d2[0] - d0[0]) / sh, (d2[1] - d0[1]) / sh,
                      0.0, 0.0);
    m.x0 = d0[0] - m.xx * sx - m.xy * sy;
    m.y0 = d0[1] - m.yx * sx - m.yy * sy;
    // Cairo wants a pattern matrix that leads from the target back to the source, hence the
    // inversion. It fails when the parallelogram has collapsed to a line or a point, and then
    // nothing is painted.
    if (cairo_matrix_invert(&m) != CAIRO_STATUS_SUCCESS)
        return;
    cairo_t* cr = target.Cairo();
    cairo_save(cr);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
    cairo_pattern_set_matrix(pattern, &m);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    // Samples that fall just past the image's border repeat its edge pixels instead of coming out
    // transparent.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_new_path(cr);
    cairo_move_to(cr, d0[0], d0[1]);
    cairo_line_to(cr, d1[0], d1[1]);
    cairo_line_to(cr, d1[0] + d2[0] - d0[0], d1[1] + d2[1] - d0[1]);
    cairo_line_to(cr, d2[0], d2[1]);
    cairo_close_path(cr);
    cairo_set_source(cr, pattern);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_fill(cr);
    // The context holds its own reference to the pattern while it is the source, so this gives up
    // only the one made here.
    cairo_pattern_destroy(pattern);
    cairo_restore(cr);
    target.Touched();
}

} // namespace

// ---- DIB check ---------------------------------------------------------------------------------

bool KtPictureDibCheck(const std::uint8_t* block, std::size_t size, KtPictureDibLayout* layout)
{
    if (!block || size < kPfDibInfoHeaderSize)
        return false;
    const std::uint32_t headerSize = Le32(block);
    if (headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 && headerSize != 124)
        return false;
    if (headerSize > size)
        return false;
    const std::int32_t width = static_cast<std::int32_t>(Le32(block + 4));
    const std::int32_t rawHeight = static_cast<std::int32_t>(Le32(block + 8));
    const std::uint16_t planes = Le16(block + 12);
    const std::uint16_t bits = Le16(block + 14);
    const std::uint32_t compression = Le32(block + 16);
    const std::uint32_t clrUsed = Le32(block + 32);
    // A negative height marks rows stored from the top down. The smallest int32 is refused because
    // its positive counterpart does not fit the layout's height.
    if (width <= 0 || rawHeight == 0 || rawHeight == std::numeric_limits<std::int32_t>::min() || planes != 1)
        return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return false;
    // Uncompressed rows only; bit-field masks for 16 and 32 bits.
    const bool bitfields = compression == 3;
    if (compression != 0 && !(bitfields && (bits == 16 || bits == 32)))
        return false;
    const std::uint64_t height = rawHeight < 0 ? std::uint64_t(-std::int64_t(rawHeight)) : std::uint64_t(rawHeight);
    if (std::uint64_t(width) * height > PfImage::kMaxPixels)
        return false;
    // For up to 8 bits a colour count of 0 stands for the full palette: 256 entries, or 1024
    // bytes, at 8 bits. Deeper images may still carry a table of up to 256 entries, which has to
    // be skipped to reach the pixels.
    std::uint64_t colours = clrUsed;
    if (bits <= 8) {
        const std::uint64_t most = 1ull << bits;
        if (colours == 0)
            colours = most;
        if (colours > most)
            return false;
    } else if (colours > 256) {
        return false;
    }
    // With a 40-byte header the three bit-field masks follow it as 12 extra bytes; the longer
    // headers already contain them.
    const std::uint64_t masks = bitfields && headerSize == 40 ? 12 : 0;
    const std::uint64_t bitsOffset = headerSize + masks + 4 * colours;
    const std::uint64_t stride = PfDibRowBytes(width, bits);
    // Dividing the bytes left by the row size avoids a product that could overflow. A 24-bit image
    // of 3 by 2 has rows of 9 bytes padded to 12 and its pixels at offset 40, so it needs 64
    // bytes; with 63, 23 / 12 gives 1 row and the block is refused.
    if (stride == 0 || bitsOffset > size || (size - bitsOffset) / stride < height)
        return false;
    if (layout) {
        layout->width = width;
        layout->height = static_cast<std::int32_t>(height);
        layout->topDown = rawHeight < 0;
        layout->bitCount = bits;
        layout->planes = planes;
        layout->headerSize = headerSize;
        layout->colours = static_cast<std::uint32_t>(colours);
        layout->bitsOffset = bitsOffset;
        layout->stride = stride;
    }
    return true;
}

// ---- Construction -------------------------------------------------------------------------------

KtDbPicture::KtDbPicture() = default;

KtDbPicture::KtDbPicture(const char* fileName, const KtGeInstance& placement)
    : m_fileName(fileName ? fileName : ""), m_instance(placement)
{
}

KtDbPicture::KtDbPicture(const KtDbPicture& other) : KtDbEntity(other) { CopyData(other); }

KtDbPicture::~KtDbPicture() { DropBitmap(); }

void KtDbPicture::CopyData(const KtDbPicture& other)
{
    KtDbEntity::CopyData(other);
    DropBitmap();
    m_fileName = other.m_fileName;
    m_normal = other.m_normal;
    m_instance = other.m_instance;
    m_flipH = other.m_flipH;
    m_flipV = other.m_flipV;
    // Only a block of the picture's own is duplicated. A linked picture passes on its file name
    // alone, and the copy loads the image for itself when DIB or Render first needs it. If memory
    // runs out the copy is left without a bitmap.
    if (other.m_ownDib && other.m_dibLocal) {
        m_ownDib.reset(new (std::nothrow) std::vector<std::uint8_t>);
        if (m_ownDib) {
            try {
                *m_ownDib = *other.m_ownDib;
                m_dibLocal = 1;
            } catch (const std::bad_alloc&) {
                m_ownDib.reset();
            }
        }
    }
}

std::unique_ptr<KtDbEntity> KtDbPicture::Copy() const { return std::make_unique<KtDbPicture>(*this); }

const KtDbClass& KtDbPicture::GetRuntimeClass() const { return classKtDbPicture; }

std::int32_t KtDbPicture::GetTYPE(KtSaveContext&) const { return kType; }

// ---- Bitmap ownership ---------------------------------------------------------------------------

void KtDbPicture::ForgetSurface() const
{
    m_surface.reset();
    m_surfaceOf = nullptr;
}

void KtDbPicture::DropBitmap()
{
    ForgetSurface();
    m_ownDib.reset();
    // Each successful load is paired with one release, made under the path the image was loaded
    // by. An expired life token means the image has gone already; the pointers are then just
    // cleared, without a call into the table.
    if (m_sharedDib) {
        // The image table may have gone with its drawing before us.
        if (!m_sharedLife.expired())
            KtImageLib::ReleaseImage(m_sharedPath.c_str(), TablesOf(GetDwg()), 0);
        m_sharedDib = nullptr;
        m_sharedImage = nullptr;
        m_sharedLife.reset();
        m_sharedPath.clear();
    }
    m_dibLocal = 0;
}

const std::vector<std::uint8_t>* KtDbPicture::HeldDib() const
{
    // The picture's own block goes before a shared one. A shared block is handed out only while
    // its life token holds, so callers should ask again rather than keep the pointer.
    if (m_ownDib)
        return m_ownDib.get();
    if (m_sharedDib && !m_sharedLife.expired())
        return m_sharedDib;
    return nullptr;
}

bool KtDbPicture::IsDibSound() const
{
    // Holding a block does not mean that it can be drawn: Render asks here to choose between the
    // image and the placeholder.
    const std::vector<std::uint8_t>* dib = HeldDib();
    return dib && KtPictureDibCheck(dib->data(), dib->size());
}

bool KtDbPicture::LoadImageA()
{
    if (m_fileName.empty())
        return false;
    // The old bitmap goes before the new one is looked for, so any failure below leaves the
    // picture with none.
    DropBitmap();
    KtTblDrawing* tables = TablesOf(GetDwg());
    const std::string path = LinkedPath(m_fileName);
    if (!tables || path.empty())
        return false;
    KtImage* image = KtImageLib::LoadImageA(path, tables, 0);
    if (!image)
        return false;
    // An image without pixels is of no use here, but the load still took a hold on it that must be
    // given back.
    if (!image->HasPixels()) {
        KtImageLib::ReleaseImage(path.c_str(), tables, 0);
        return false;
    }
    m_sharedDib = &image->Dib();
    m_sharedImage = image;
    // The token shows later whether the image still exists, which the two raw pointers cannot
    // tell.
    m_sharedLife = image->LifeToken();
    m_sharedPath = path;
    m_dibLocal = 0;
    return true;
}

std::string KtDbPicture::Filename() const { return IsImageEmbedded() ? kEmbeddedName : m_fileName; }

void KtDbPicture::SetFilename(const std::string& name)
{
    KtEntityChange change(*this);
    DropBitmap();
    m_fileName = name;
}

const std::vector<std::uint8_t>* KtDbPicture::DIB()
{
    // A linked image is loaded on first request. After a failed load the answer is null, and the
    // next call tries again.
    if (!HasBitmap())
        LoadImageA();
    return HeldDib();
}

std::unique_ptr<std::vector<std::uint8_t>> KtDbPicture::DIBCopy()
{
    const std::vector<std::uint8_t>* dib = DIB();
    if (!dib)
        return nullptr;
    try {
        return std::make_unique<std::vector<std::uint8_t>>(*dib);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void KtDbPicture::SetDIB(std::unique_ptr<std::vector<std::uint8_t>> bitmap)
{
    KtEntityChange change(*this);
    DropBitmap();
    // The name has to go, because Save_CAD3D writes the block only when there is none and would
    // otherwise store a link. The caller's block is taken over, and a null one leaves the picture
    // empty.
    m_fileName.clear();
    m_ownDib = std::move(bitmap);
    m_dibLocal = m_ownDib ? 1 : 0;
}

void KtDbPicture::SetDIB(const std::vector<std::uint8_t>* bitmap, int copy)
{
    // The copy is made before the other SetDIB runs, since that one drops the current bitmap and
    // bitmap may point at that very block, as it does when EmbedImage passes HeldDib().
    std::unique_ptr<std::vector<std::uint8_t>> kept;
    if (bitmap) {
        try {
            kept = std::make_unique<std::vector<std::uint8_t>>(*bitmap);
        } catch (const std::bad_alloc&) {
            kept.reset();
        }
    }
    (void)copy; // a block given by address is always copied: the caller keeps its own
    SetDIB(std::move(kept));
}

void KtDbPicture::SetFlipH(int flag)
{
    KtEntityChange change(*this);
    m_flipH = flag ? 1 : 0;
}

void KtDbPicture::SetFlipV(int flag)
{
    KtEntityChange change(*this);
    m_flipV = flag ? 1 : 0;
}

void KtDbPicture::SetInstance(const KtGeInstance& instance)
{
    KtEntityChange change(*this);
    m_instance = instance;
    SetExtentDirty();
}

void KtDbPicture::EmbedImage()
{
    if (!HasBitmap())
        LoadImageA();
    if (!HasBitmap())
        return;
    // A shared image is copied into a block of the picture's own, which also clears the name. When
    // the block is its own already, only the name is left to remove.
    if (!m_ownDib || !m_dibLocal) {
        SetDIB(HeldDib(), 1);
        return;
    }
    KtEntityChange change(*this);
    m_fileName.clear();
}

void KtDbPicture::ScaleToBitmap(int byHeight)
{
    KtPictureDibLayout layout;
    const std::vector<std::uint8_t>* dib = DIB();
    if (!dib || !KtPictureDibCheck(dib->data(), dib->size(), &layout))
        return;
    // One side is kept and the other follows from the bitmap's proportions. For 400 by 200 pixels,
    // keeping a height of 3 gives a width of 400 * 3 / 200 = 6, and keeping a width of 6 gives a
    // height of 3.
    KtGeInstance placed = m_instance;
    const double w = placed.ScaleFactors().sx, h = placed.ScaleFactors().sy;
    if (byHeight)
        placed.SetScaleFactors(double(layout.width) * h / layout.height, h, placed.ScaleFactors().sz);
    else
        placed.SetScaleFactors(w, double(layout.height) * w / layout.width, placed.ScaleFactors().sz);
    SetInstance(placed);
}

// ---- Geometry --------------------------------------------------------------------------------

int KtDbPicture::GetCorners(KtGePoint3d points[4], double margin) const
{
    // The corners run from the origin corner along the width, up the height and back, an order
    // that clipping, drawing and the hit test rely on. A positive margin grows the outline on all
    // sides and a negative one shrinks it. A 4 by 2 picture at (0,0) without rotation and with
    // margin 1 gives (-1,-1), (5,-1), (5,3) and (-1,3).
    const double w = m_instance.ScaleFactors().sx, h = m_instance.ScaleFactors().sy;
    const double a = double(m_instance.Rotation());
    const double ca = std::cos(a), sa = std::sin(a);
    // The quarter-turned direction, exact where the turn is (the cosine of
    // the quarter turn itself is not quite 0).
    const double cb = -sa, sb = ca;
    const KtGePoint3d& p = m_instance.Position();
    points[0] = KtGePoint3d(p.x - margin * ca - margin * cb, p.y - margin * sa - margin * sb, p.z);
    const double along = w + 2 * margin, up = h + 2 * margin;
    points[1] = KtGePoint3d(points[0].x + along * ca, points[0].y + along * sa, p.z);
    points[2] = KtGePoint3d(points[1].x + up * cb, points[1].y + up * sb, p.z);
    points[3] = KtGePoint3d(points[0].x + up * cb, points[0].y + up * sb, p.z);
    return 1;
}

bool KtDbPicture::GetExtent(KtGeExtent& extent)
{
    KtGePoint3d c[4];
    GetCorners(c, 0.0);
    extent.SetToEmpty();
    for (const KtGePoint3d& p : c)
        extent += p;
    extent.SetDirty(false);
    return true;
}

int KtDbPicture::GetAbout(KtGePoint3d& point) const
{
    point = m_instance.Position();
    return 1;
}

bool KtDbPicture::Is3D() const
{
    const AcGeVector3d d = m_normal - AcGeVector3d::kZAxis;
    return d.length() > kZeroTol;
}

KtGeMatrix3d KtDbPicture::ECSMatrix() const
{
    // A normal of zero length cannot be normalised, so the Z axis takes its place.
    AcGeVector3d n = m_normal.isZeroLength() ? AcGeVector3d::kZAxis : m_normal.normal();
    AcGeVector3d x = ArbitraryX(n);
    AcGeVector3d y = n.crossProduct(x);
    const double a = double(m_instance.Rotation());
    if (a != 0.0) {
        // The x axis is turned within the picture's plane, which needs the old y; y is then
        // rebuilt from the normal and the new x, so the frame stays right-handed.
        const AcGeVector3d rx = x * std::cos(a) + y * std::sin(a);
        y = n.crossProduct(rx);
        x = rx;
    }
    return ECSFrame(m_instance.Position(), x, y, n);
}

int KtDbPicture::TransformBy(const KtGeMatrix3d& m)
{
    KtEntityChange change(*this);
    m_instance.TransformBy(m);
    KtDbEntity::TransformBy(m);
    SetExtentDirty();
    return 1;
}

int KtDbPicture::IsSelectable(std::int32_t commandId, int flag)
{
    // The base class decides first, so the commands listed below can only add to what it allows.
    if (KtDbEntity::IsSelectable(commandId, flag))
        return 1;
    switch (commandId) {
    case 418:
    case 419:
    case 420:
    case 423:
    case 468:
        return 1;
    default:
        return 0;
    }
}

int KtDbPicture::RegionTest2D(int mode, const KtGeBox2d& box, const KtGePoly& poly, KtView*)
{
    KtGeExtent e;
    GetExtent(e);
    // The test uses the upright box around the picture, not its outline: a square of side 1 turned
    // by 45 degrees is tested as a box about 1.41 wide. A nonzero mode tests against box, mode 0
    // against poly.
    const KtGeBox2d mine(e.Min().x, e.Min().y, e.Max().x, e.Max().y);
    if (mode != 0)
        return box.IsInOut(mine);
    return CAD_GeoBoxRegionTest(mine, poly);
}

int KtDbPicture::RegionTest3D(int, const KtGeBox3d&, const KtGePoly&, KtView*) { return -1; }

int KtDbPicture::IsOnFence(KtTransform&, const KtGePoint3d* points, int count, KtView*)
{
    KtGeExtent e;
    GetExtent(e);
    const KtGeBox2d mine(e.Min().x, e.Min().y, e.Max().x, e.Max().y);
    return points && mine.IsOverlapWithFence(points, count) ? 1 : 0;
}

int KtDbPicture::isHit(KtHit& hit)
{
    KtGePoint3d c[4];
    GetCorners(c, 0.0);
    // The four edges are tried first, in the picture's own coordinates; the interior is looked at
    // only when none of them is hit.
    for (int i = 0; i < 4; ++i)
        if (hit.isOn(c[i], c[(i + 1) % 4]))
            return 1;
    // Inside the outline, in the plan (a 3D view shows a placeholder, hit on
    // its edges only).
    if (hit.Flags() & KtHit::kNormalised)
        return 0;
    // The interior test compares with the world point, so the corners are carried into world
    // coordinates first. This overwrites c, which is why it has to come after the edge test.
    if (!CAD_HitIsIdentity(hit) && hit.Transform())
        for (KtGePoint3d& corner : c)
            corner = KtGePoint3d(hit.Transform()->matrix3d() * corner);
    // The outline points at the local corner array, so it must not outlive this call.
    KtGePoly outline;
    outline.m_flags = KtGePoly::kClosed;
    outline.m_count = 4;
    outline.m_points = c;
    const AcGePoint2d& at = hit.WorldPoint();
    return CAD_GeoIsPointInPoly(KtGePoint3d(at.x, at.y, 0.0), outline);
}

void KtDbPicture::AddControls(KtControlBarFace* bar, int how)
{
    if (bar) {
        bar->AddControl(3416, 0x80, false);
        bar->AddControl(3417, 0, false);
        bar->AddControl(3418, 0x80, false);
        bar->AddControl(3414, 0, false);
        bar->AddCommand(456, 0, false);
        bar->AddCommand(993, 0x80, false);
        bar->AddCommand(457, 0, false);
        bar->AddCommand(458, 0, false);
    }
    KtDbEntity::AddControls(bar, how);
}

// ---- Clipping -----------------------------------------------------------------------------------

int KtDbPicture::ClipPicture(KtView* view, KtGePoint3d corners[4], KtPictureSrc& src, bool upright) const
{
    return ClipPicture(view, corners, src, m_instance.ScaleFactors().sx, m_instance.ScaleFactors().sy, upright);
}


// Moves a source edge by delta pixels, held within the 32-bit range: a
// damaged record's sizes must not make the edge wrap round.
static void Shift(std::int32_t& edge, std::int64_t delta)
{
    // The sum is formed in 64 bits and then clamped: edge 2147483000 moved by 1000 stops at
    // 2147483647 instead of turning negative.
    const std::int64_t moved = std::int64_t(edge) + delta;
    edge = std::int32_t(std::clamp<std::int64_t>(moved, std::numeric_limits<std::int32_t>::min(),
        std::numeric_limits<std::int32_t>::max()));
}

int KtDbPicture::ClipPicture(KtView* view, KtGePoint3d corners[4], KtPictureSrc& src, double w, double h,
                             bool upright)
{
    // Trims the picture to the view's clip box by pushing each edge that lies wholly outside
    // toward the inside, and takes the same number of source pixels off src. Corners and source
    // therefore keep the same scale. The answer is 0 when nothing is visible, and both corners and
    // src are changed in place.
    if (!view)
        return 0;
    KtGeBox2d box = view->GetClipBox2WC();
    box.Normalize(0.0);
    const KtGePoint3d b[4] = {KtGePoint3d(box.Min().x, box.Min().y, 0), KtGePoint3d(box.Max().x, box.Min().y, 0),
                              KtGePoint3d(box.Max().x, box.Max().y, 0), KtGePoint3d(box.Min().x, box.Max().y, 0)};
    const double sw = double(src.right) - src.left, sh = double(src.bottom) - src.top;
    if (sw == 0.0 || sh == 0.0)
        return 0;
    // World units per source pixel. They are negative when src is flipped, and the steps below
    // depend on that sign.
    const double ux = w / sw, uy = h / sh;

    // The corners of the visible part: at most 4 * 4 edge crossings and the 4 corners of the box,
    // which makes 20.
    KtGePoint3d found[20];
    int count = 0;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            KtGePoint3d at;
            if (count < 20 && SegmentsCross(corners[i], corners[(i + 1) % 4], b[j], b[(j + 1) % 4], at))
                found[count++] = at;
        }
    for (int j = 0; j < 4; ++j)
        if (count < 20 && InsideOrOn(corners, b[j]))
            found[count++] = b[j];
    // Without crossings and without a box corner inside the picture, the picture is either wholly
    // inside the box or wholly outside it. One corner is enough to tell which, and nothing needs
    // trimming.
    if (count == 0) {
        const KtGePoint3d& p = corners[0];
        return p.x >= box.Min().x && p.x <= box.Max().x && p.y >= box.Min().y && p.y <= box.Max().y ? 1 : 0;
    }
    double cx = 0, cy = 0;
    for (int i = 0; i < 4; ++i)
        cx += corners[i].x / 4, cy += corners[i].y / 4;
    // Which edges are wholly outside is decided before any edge moves.
    bool outside[4];
    // An edge that is pushed in takes two shared corners with it, which would change the answer
    // for its neighbours if they were tested later.
    for (int i = 0; i < 4; ++i)
        outside[i] = !SegmentTouchesBox(corners[i], corners[(i + 1) % 4], box);
    for (int i = 0; i < 4; ++i) {
        if (!outside[i])
            continue;
        KtGePoint3d& a = corners[i];
        KtGePoint3d& e = corners[(i + 1) % 4];
        const double dx = e.x - a.x, dy = e.y - a.y;
        const double len = std::hypot(dx, dy);
        if (!(len > 0.0) || !std::isfinite(len))
            continue;
        // The nearest corner of the visible part limits how far this edge may move without cutting
        // into what is seen.
        double d = std::numeric_limits<double>::infinity();
        for (int k = 0; k < count; ++k) {
            const double dist = std::fabs(Cross(dx, dy, found[k].x - a.x, found[k].y - a.y)) / len;
            if (dist < d)
                d = dist;
        }
        // Edges 0 and 2 run along the width and so move by rows; edges 1 and 3 move by columns.
        const double unit = (i == 0 || i == 2) ? uy : ux;
        if (!std::isfinite(d) || unit == 0.0 || !std::isfinite(unit))
            continue;
        // Only whole pixels are taken off, so the image does not shift within its frame. With a
        // distance of 3.7 and 0.5 units per pixel, 7 pixels go and the edge moves by 3.5. In a
        // flipped picture at -0.1, a distance of 1.25 gives -12 steps and still a move of +1.2.
        const double steps = std::trunc(d / unit);
        d = steps * unit;
        const std::int32_t k = PixelCount(steps);
        // The edge's normal, turned toward the picture's inside.
        double nx = -dy / len, ny = dx / len;
        const double mx = (a.x + e.x) / 2, my = (a.y + e.y) / 2;
        // The normal may point either way, depending on how the corners run; the picture's
        // original centre tells which side is inside.
        if ((cx - mx) * nx + (cy - my) * ny < 0)
            nx = -nx, ny = -ny;
        const double move = std::fabs(d);
        a.x += nx * move, a.y += ny * move;
        e.x += nx * move, e.y += ny * move;
        // Upright pictures count source rows from the bottom, so their lower edge, edge 0, trims
        // src.top; turned ones count from the top, so it trims src.bottom. A negative k serves
        // flipped sources: with left = 100 and right = 0, a k of -12 moves them to 88 and 12,
        // again inward.
        switch (i) {
        case 0:
            if (upright)
                Shift(src.top, k);
            else
                Shift(src.bottom, -std::int64_t(k));
            break;
        case 1:
            Shift(src.right, -std::int64_t(k));
            break;
        case 2:
            if (upright)
                Shift(src.bottom, -std::int64_t(k));
            else
                Shift(src.top, k);
            break;
        default:
            Shift(src.left, k);
            break;
        }
    }
    return 1;
}

// ---- Drawing ----------------------------------------------------------------------------------------

std::shared_ptr<void> KtDbPicture::ImageSurface() const
{
    const std::vector<std::uint8_t>* dib = HeldDib();
    if (!dib) {
        ForgetSurface();
        return nullptr;
    }
    // The image table may read or set a shared image's pixels again in the
    // same block: its revision tells.
    const std::uint64_t revision = dib == m_sharedDib && m_sharedImage ? m_sharedImage->PixelRevision() : 0;
    // The cached surface is good only for the same block at the same revision. A block of the
    // picture's own has revision 0 throughout, so whoever writes into it in place must call
    // ForgetSurface, as Mask does.
    if (m_surface && m_surfaceOf == dib && m_surfaceRevision == revision)
        return m_surface;
    ForgetSurface();
    if (!KtPictureDibCheck(dib->data(), dib->size()))
        return nullptr;
    PfImage image;
    if (image.LoadBmp(dib->data(), dib->size()) != PfBmpStatus::Ok || image.IsEmpty())
        return nullptr;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.Width(), image.Height());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    // Cairo asks for a flush before its pixels are written directly and for a dirty mark
    // afterwards.
    cairo_surface_flush(s);
    unsigned char* rows = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    const std::vector<PfRgba>& px = image.Pixels();
    for (int y = 0; y < image.Height(); ++y) {
        // Rows are reached by cairo's stride, which may be wider than the image. In RGB24 each
        // pixel is a 32-bit word with red above green above blue and an unused top byte.
        auto* row = reinterpret_cast<std::uint32_t*>(rows + std::size_t(y) * std::size_t(stride));
        const PfRgba* in = px.data() + std::size_t(y) * std::size_t(image.Width());
        for (int x = 0; x < image.Width(); ++x)
            row[x] = std::uint32_t(in[x].r) << 16 | std::uint32_t(in[x].g) << 8 | in[x].b;
    }
    cairo_surface_mark_dirty(s);
    // The shared pointer destroys the surface with its last holder, so a caller that is still
    // painting keeps it even if the cache lets go.
    m_surface = std::shared_ptr<void>(s, CairoSurfaceDeleter());
    m_surfaceOf = dib;
    m_surfaceRevision = revision;
    return m_surface;
}

KtStatus KtDbPicture::Render(KtDC* dc, unsigned flags)
{
    if (!dc || !PreRender(dc, flags))
        return KT_STATUS_OK;
    SetCurvePen(*this, dc, flags);
    dc->SetPattern(0, 0);
    KtView* view = dc->GetView();
    const bool view3D = view && view->Is3D();
    // The image is loaded only for a drawing that shows its pixels. Erasing, the rubberband and 3D
    // views do without, so they never wait for a file.
    if (!HasBitmap() && !(flags & (kRenderErase | kRenderRubberband)) && !view3D)
        LoadImageA();
    KtGePoint3d p[4];
    GetCorners(p, 0.0);
    const bool drawable = IsDibSound();
    if ((flags & kRenderRubberband) || !drawable || view3D) {
        // The placeholder is the outline with an arrow from the middle of the lower edge to the
        // centre, which shows the way up. For a 4 by 4 picture at (0,0) the shaft runs from (2,0)
        // to (2,2) and the barbs end at (1,1) and (3,1).
        const KtGePoint3d m((p[0].x + p[1].x) / 2, (p[0].y + p[1].y) / 2, (p[0].z + p[1].z) / 2);
        const KtGePoint3d q(m.x + (p[3].x - p[0].x) / 2, m.y + (p[3].y - p[0].y) / 2, m.z + (p[3].z - p[0].z) / 2);
        dc->MoveTo(m, flags);
        dc->LineTo(q, flags, 0);
        dc->LineTo(KtGePoint3d(q.x + (p[0].x - p[2].x) / 4, q.y + (p[0].y - p[2].y) / 4, q.z), flags, 0);
        dc->MoveTo(q, flags);
        dc->LineTo(KtGePoint3d(q.x + (p[1].x - p[3].x) / 4, q.y + (p[1].y - p[3].y) / 4, q.z), flags, 0);
        dc->LineStripBegin(p[0], 1, flags);
        for (int i = 1; i < 4; ++i)
            dc->LineStripPoint(p[i], flags);
        dc->LineStripEnd(flags);
        RenderDBA(dc, flags);
        return KT_STATUS_OK;
    }
    // Erasing covers the whole outline with the sheet colour and needs no pixels.
    if (flags & kRenderErase) {
        dc->DrawSolid(p[0], p[1], p[2], p[3], CAD_GetSheetColor(), flags);
        RenderDBA(dc, flags);
        return KT_STATUS_OK;
    }
    KtPictureDibLayout layout;
    const std::vector<std::uint8_t>* dib = HeldDib();
    // IsDibSound has already accepted this same block, so the layout is sure to be filled.
    KtPictureDibCheck(dib->data(), dib->size(), &layout);
    KtPictureSrc src{0, 0, layout.width, layout.height};
    bool visible = false;
    {
        KtDCHolder holder(dc);
        const bool rotated = std::fabs(double(m_instance.Rotation())) > 1e-6;
        // Swapping the ends of src gives it a negative extent, which ClipPicture and
        // PaintParallelogram both read as a mirrored image.
        if (m_flipV)
            std::swap(src.top, src.bottom);
        if (m_flipH)
            std::swap(src.left, src.right);
        KtGePoint3d w[4];
        for (int i = 0; i < 4; ++i)
            dc->MapXYZ_LCtoWC(p[i], w[i]);
        // These two device points are taken before ClipPicture moves the corners in w, so the
        // rectangle offered to the application covers the whole picture.
        CPoint dp0, dp2;
        dc->MapXYZ_WCtoDC(w[0], dp0);
        dc->MapXYZ_WCtoDC(w[2], dp2);
        if (view && ClipPicture(view, w, src, !rotated)) {
            visible = true;
            // Device points in fractions of a pixel: whole pixels would let
            // an edge moved onto the view's corner leave it unpainted.
            KtGePoint2d d[4];
            // Reorders the corners to upper left, upper right, lower left and lower right, the
            // order in which the source is laid onto them from its top row down.
            const KtGePoint3d* order[4] = {&w[3], &w[2], &w[0], &w[1]};
            for (int i = 0; i < 4; ++i)
                view->MapXYZ_WCtoDC(KtGePoint2d(order[i]->x, order[i]->y), d[i], 0);
            CRect r;
            r.left = dp0.x, r.top = dp2.y, r.right = dp2.x, r.bottom = dp0.y;
            KtApp* app = KtGetApp();
            // The application may draw the picture itself, and then no surface is built or
            // painted.
            const bool taken = app && app->RenderPicture(dc, this, r);
            PfDrawTarget* target = holder.Get();
            std::shared_ptr<void> surface = taken || !target ? nullptr : ImageSurface();
            if (surface) {
                auto* s = static_cast<cairo_surface_t*>(surface.get());
                const double sx = src.left, sw = double(src.right) - src.left;
                // For an upright picture src counts rows from the bottom, while the surface counts
                // from the top. With 100 rows and the top 20 clipped, src runs from 0 to 80, so
                // top is 20 and sh is 80. A vertical flip without clipping gives top = 100 and sh
                // = -100, which reads the rows backwards.
                if (!rotated) {
                    // Rows of the source rectangle count from the bottom here.
                    const double top = double(layout.height) - src.bottom;
                    const double sh = double(src.bottom) - src.top;
                    const double w0 = d[1].x - d[0].x, h0 = d[2].y - d[0].y;
                    const double a[2] = {d[0].x, d[0].y};
                    const double bx[2] = {a[0] + w0, a[1]};
                    const double cy[2] = {a[0], a[1] + h0};
                    // A positive height stretches top-down rows; a flip
                    // arrives as a negative source height.
                    PaintParallelogram(*target, s, sx, top, sw, sh, a, bx, cy);
                } else {
                    // Here src already counts from the top, matching the choice ClipPicture made
                    // for a turned picture, so it is used unchanged.
                    const double sh = double(src.bottom) - src.top;
                    const double a[2] = {d[0].x, d[0].y};
                    const double bx[2] = {d[1].x, d[1].y};
                    const double cy[2] = {d[2].x, d[2].y};
                    PaintParallelogram(*target, s, sx, src.top, sw, sh, a, bx, cy);
                }
            }
        }
    }
    const bool highlighted = (Mode() & 2) != 0 || (flags & kRenderHighlight) != 0;
    if (visible && highlighted && view) {
        KtGePoint3d o[4];
        // The negative margin draws the highlight one pixel inside the edge.
        GetCorners(o, -view->onePixel());
        dc->LineStripBegin(o[0], 1, flags);
        for (int i = 1; i < 4; ++i)
            dc->LineStripPoint(o[i], flags);
        dc->LineStripEnd(flags);
    }
    RenderDBA(dc, flags);
    return KT_STATUS_OK;
}

// ---- Masking ----------------------------------------------------------------------------------------

void KtDbPicture::Mask(const KtGeBox3d& extent)
{
    // Paints the part of an embedded bitmap under extent in the sheet colour, straight into its
    // pixels. The extent is turned into a range of displayed columns and rows, and each of these
    // is then traced back to its stored pixel through the flips and the row order.
    KtGeBox3d area = extent;
    area.Normalize(0.0);
    // Written as negated comparisons, so an extent with NaN in it is turned away along with an
    // empty one.
    if (!(area.Max().x > area.Min().x) || !(area.Max().y > area.Min().y))
        return;
    // A linked image belongs to the image table, where other pictures may show it too, so only a
    // block of the picture's own is written to.
    if (!m_ownDib || !m_dibLocal)
        return;
    KtGeExtent mine;
    GetExtent(mine);
    if (mine.Max().x < area.Min().x || mine.Min().x > area.Max().x || mine.Max().y < area.Min().y ||
        mine.Min().y > area.Max().y)
        return;
    KtPictureDibLayout layout;
    if (!KtPictureDibCheck(m_ownDib->data(), m_ownDib->size(), &layout))
        return;
    // Only direct 24- and 32-bit pixels can take the colour; indexed
    // images cannot be wrapped.
    if (layout.bitCount != 24 && layout.bitCount != 32)
        return;
    // Bit-field pixels take the colour only in the usual byte order.
    if (Le32(m_ownDib->data() + 16) == 3 &&
        (Le32(m_ownDib->data() + 40) != 0x00FF0000u || Le32(m_ownDib->data() + 44) != 0x0000FF00u ||
         Le32(m_ownDib->data() + 48) != 0x000000FFu))
        return;
    const double w = m_instance.ScaleFactors().sx, h = m_instance.ScaleFactors().sy;
    const double W = layout.width, H = layout.height;
    const double ux = w / W, uy = h / H;
    if (!std::isfinite(ux) || !std::isfinite(uy) || ux == 0.0 || uy == 0.0)
        return;
    const std::uint32_t sheet = CAD_GetSheetColor();
    const std::uint8_t r = sheet & 0xFF, g = (sheet >> 8) & 0xFF, b = (sheet >> 16) & 0xFF;
    const double angle = double(m_instance.Rotation());
    const double ca = std::cos(angle), sa = std::sin(angle);
    const KtGePoint3d& pos = m_instance.Position();

    // The extent's corners in the picture's own frame (x along its width, y
    // along its height, from the origin corner).
    double lx0 = std::numeric_limits<double>::infinity(), lx1 = -lx0, ly0 = lx0, ly1 = -lx0;
    const double xs[2] = {area.Min().x, area.Max().x}, ys[2] = {area.Min().y, area.Max().y};
    for (double x : xs)
        for (double y : ys) {
            const double dx = x - pos.x, dy = y - pos.y;
            // Turns the corner back by the picture's rotation, so that lx runs along the width and
            // ly up the height.
            const double lx = dx * ca + dy * sa, ly = -dx * sa + dy * ca;
            lx0 = std::min(lx0, lx), lx1 = std::max(lx1, lx), ly0 = std::min(ly0, ly), ly1 = std::max(ly1, ly);
        }
    const bool rotated = std::fabs(angle) > 1e-6;
    auto clampIndex = [](double v, double most) { return std::isfinite(v) ? std::clamp(v, 0.0, most) : 0.0; };
    // Display columns and rows (rows from the top) under the extent.
    long i0, i1, j0, j1;
    {
        // Turns lengths into pixel indexes. At 0.5 units per pixel an lx from 10 to 12.3 gives 20
        // to 24.6, so columns 20 to 23 are painted, i1 being exclusive. Rows count from the top,
        // hence H minus the height, which also swaps the roles of ly0 and ly1. Negative scales
        // reverse the pairs, and the swaps put them back in order.
        double a = lx0 / ux, c = lx1 / ux;
        if (a > c)
            std::swap(a, c);
        double e = H - ly1 / uy, f = H - ly0 / uy;
        if (e > f)
            std::swap(e, f);
        i0 = long(std::trunc(clampIndex(a, W))), i1 = long(std::trunc(clampIndex(c, W)));
        j0 = long(std::trunc(clampIndex(e, H))), j1 = long(std::trunc(clampIndex(f, H)));
        if (rotated) {
            // The local box of a turned extent is wider than the extent: the
            // pixels are tested one by one below, so take whole edge pixels.
            i1 = std::min(long(W), i1 + 1), j1 = std::min(long(H), j1 + 1);
        }
    }
    if (i0 >= i1 || j0 >= j1)
        return;
    // Opened only now that some pixels are in range, so the early returns above report no change.
    KtEntityChange change(*this);
    std::uint8_t* bits = m_ownDib->data() + layout.bitsOffset;
    const int bytes = layout.bitCount / 8;
    for (long j = j0; j < j1; ++j) {
        for (long i = i0; i < i1; ++i) {
            if (rotated) {
                // Takes the centre of the pixel back into world coordinates and leaves the pixel
                // alone if that lies outside the extent.
                const double lx = (double(i) + 0.5) * ux, ly = h - (double(j) + 0.5) * uy;
                const double x = pos.x + lx * ca - ly * sa, y = pos.y + lx * sa + ly * ca;
                if (x < area.Min().x || x > area.Max().x || y < area.Min().y || y > area.Max().y)
                    continue;
            }
            // The image pixel shown at display column i, row j.
            const long col = m_flipH ? long(W) - 1 - i : i;
            // A flip mirrors the displayed index first, and a bottom-up block then mirrors the row
            // once more. With 10 rows, displayed row 2 is stored row 7 in a bottom-up block, and
            // row 2 again if the picture is also flipped vertically.
            const long rowTop = m_flipV ? long(H) - 1 - j : j;
            const long row = layout.topDown ? rowTop : long(H) - 1 - rowTop;
            std::uint8_t* px = bits + std::uint64_t(row) * layout.stride + std::uint64_t(col) * bytes;
            // The block stores blue, green, red, while the sheet colour holds red in its lowest
            // byte.
            px[0] = b, px[1] = g, px[2] = r;
            if (bytes == 4)
                px[3] = 0xFF;
        }
    }
    // The pixels changed at the same address, which the check in ImageSurface cannot notice, so
    // the surface has to be dropped by hand.
    ForgetSurface();
}

// ---- Record --------------------------------------------------------------------------------------

void KtDbPicture::Save_CAD3D(KtSaveContext& ctx)
{
    KtDbEntity::Save_CAD3D(ctx);
    ctx.WriteString(m_fileName);
    ctx.WriteInt(m_flipV);
    ctx.WriteInt(m_flipH);
    ctx.WriteVector3d(m_normal);
    // Files older than the instance form take the four corners instead, in the order GetCorners
    // gives them. Load_CAD3D branches on the same version, so the two must change together.
    if (ctx.GetVersion() >= std::int32_t(kInstanceFormVersion)) {
        ctx.WriteInstance(m_instance);
    } else {
        KtGePoint3d c[4];
        GetCorners(c, 0.0);
        for (const KtGePoint3d& p : c)
            ctx.WritePoint3d(p);
    }
    // A linked picture stores its name alone. Otherwise the size is written even when it is 0,
    // because the loader then expects one; a missing block and one above the record limit are both
    // written as 0.
    if (m_fileName.empty()) {
        const std::vector<std::uint8_t>* dib = m_ownDib.get();
        const std::uint32_t n = dib && dib->size() <= kMaxRecordBitmap ? std::uint32_t(dib->size()) : 0;
        ctx.WriteUInt(n);
        if (n)
            ctx.WriteBytes(dib->data(), n);
    }
}

void KtDbPicture::Load_CAD3D(KtLoad& load)
{
    KtDbEntity::Load_CAD3D(load);
    // Whatever bitmap the object held is let go before the record's own data come in.
    DropBitmap();
    m_fileName = load.ReadString();
    m_flipV = load.ReadInt() != 0 ? 1 : 0;
    m_flipH = load.ReadInt() != 0 ? 1 : 0;
    load.ReadVector3d(m_normal);
    if (!IsFinite(m_normal))
        throw PfArchiveError(PfArchiveCause::BadValue, "picture normal is not a number");
    if (load.Version() >= kInstanceFormVersion) {
        load.ReadInstance(m_instance);
    } else {
        KtGePoint3d c[4];
        for (KtGePoint3d& p : c)
            load.ReadPoint3d(p);
        // The corner form is read as an upright picture: (1,1), (5,1), (5,3), (1,3) becomes
        // position (1,1), width 4 and height 2, with the rotation of a fresh instance.
        m_instance = KtGeInstance();
        m_instance.SetPosition(c[0]);
        m_instance.SetScaleFactors(std::fabs(c[1].x - c[0].x), std::fabs(c[3].y - c[0].y), 1.0);
    }
    const AcGeScale3d& s = m_instance.ScaleFactors();
    if (!IsFinite(m_instance.Position()) || !std::isfinite(s.sx) || !std::isfinite(s.sy) || !std::isfinite(s.sz) ||
        !std::isfinite(double(m_instance.Rotation())))
        throw PfArchiveError(PfArchiveCause::BadValue, "picture placement is not a number");
    // Corners that would lie past the numbers could not be written back.
    const KtGePoint3d at = m_instance.Position();
    // Whatever the rotation, no corner lies farther from the position than width and height
    // together, so a finite sum here keeps the corners finite.
    const double reach = std::fabs(s.sx) + std::fabs(s.sy);
    if (!std::isfinite(std::fabs(at.x) + reach) || !std::isfinite(std::fabs(at.y) + reach))
        throw PfArchiveError(PfArchiveCause::BadValue, "picture corners out of range");
    if (m_fileName.empty()) {
        const std::uint32_t n = load.ReadUInt();
        if (n > 0) {
            // A size beyond the bytes left or beyond any picture is damage:
            // nothing is allocated for it.
            if (n > kMaxRecordBitmap)
                throw PfArchiveError(PfArchiveCause::BadValue, "picture bitmap size out of range");
            load.CheckCount(n, 1, "picture bitmap");
            std::unique_ptr<std::vector<std::uint8_t>> block(new (std::nothrow) std::vector<std::uint8_t>);
            bool have = false;
            if (block) {
                try {
                    block->resize(n);
                    have = true;
                } catch (const std::bad_alloc&) {
                    have = false;
                }
            }
            if (have) {
                // The block is handed to the picture only after it has been read in full.
                load.ReadExact(block->data(), n, "picture bitmap");
                m_ownDib = std::move(block);
                m_dibLocal = 1;
            } else {
                // Without memory for the bitmap its bytes are still skipped, so that whatever
                // follows is read from the right place; the picture loads without pixels.
                load.Seek(std::int64_t(n), PfSeekFrom::Current);
            }
        }
    }
    // A linked file that is missing stays linked by its stored name; the
    // missing-file locator is not built yet.
    if (load.GetLoadFlags() & KtLoad::kLoadMerge)
        TransformBy(load.GetTransform());
    SetExtentDirty();
}

// ---- Inquiry and edit dialog ---------------------------------------------------------------------

void KtDbPicture::Inquire(KtDlg_InquireProperties* d)
{
    if (!d)
        return;
    int row = 0;
    if (!m_fileName.empty() || HasBitmap())
        row = d->AddLabelRow(9820, Filename(), row);
    // Asking for the properties may load the linked image, and the note appears only if that fails
    // too.
    if (!HasBitmap() && !LoadImageA())
        row = d->AddLabelRow(0, IdsText(9821, "** Unable to load image **"), row);
    if (const std::vector<std::uint8_t>* dib = HeldDib()) {
        unsigned width = 0, height = 0, depth = 0;
        // The block is not checked for soundness here, so only header fields are read, and only
        // once the header is known to fit.
        if (dib->size() >= kPfDibInfoHeaderSize) {
            width = Le32(dib->data() + 4);
            const std::int32_t hh = static_cast<std::int32_t>(Le32(dib->data() + 8));
            // The unsigned subtraction gives the size of a negative height even for the smallest
            // int32, where plain negation would overflow.
            height = hh < 0 ? 0u - unsigned(hh) : unsigned(hh);
            depth = unsigned(Le16(dib->data() + 12)) * Le16(dib->data() + 14);
        }
        char text[128];
        std::snprintf(text, sizeof text, IdsText(9823, "%u x %u pixels").c_str(), width, height);
        row = d->AddLabelRow(9822, text, row);
        std::snprintf(text, sizeof text, IdsText(9825, "%u bits per pixel").c_str(), depth);
        row = d->AddLabelRow(9824, text, row);
    }
    row = d->AddBlankRow(row);
    const std::string yes = IdsText(9380, "True"), no = IdsText(9377, "False");
    row = d->AddLabelRow(9826, m_flipH ? yes : no, row);
    row = d->AddLabelRow(9827, m_flipV ? yes : no, row);
    row = d->AddBlankRow(row);
    row = d->AddPointRow(8913, m_instance.Position(), kFmtLength, row);
    row = d->AddNumberRow(8856, double(m_instance.Rotation()), kFmtInquiryAngle, row);
    d->AddPropertyRows(this, row, 211);
}

EDITDLGDATA* KtDbPicture::EditDlgDataPtr() { return g_rows; }

void KtDbPicture::EditDlgSetData()
{
    // The values stand in the order of the dialog rows, and the loops below rely on that.
    const double values[5] = {m_instance.Position().x, m_instance.Position().y, m_instance.ScaleFactors().sx,
                              m_instance.ScaleFactors().sy, double(m_instance.Rotation())};
    const std::int32_t flips[2] = {m_flipH, m_flipV};
    // The first picture fills the shared rows; each further one is only compared with them. With
    // widths of 4 and then 6 the row keeps 4 and is marked as differing.
    if (!(g_rows[0].state & kRowFilled)) {
        for (int i = 0; i < 5; ++i)
            g_values[i] = values[i];
        g_flips[0] = flips[0], g_flips[1] = flips[1];
        for (EDITDLGDATA& row : g_rows)
            row.state |= kRowFilled;
        return;
    }
    for (int i = 0; i < 5; ++i)
        if (!KtGe::IsEqualTo(g_values[i], values[i]))
            g_rows[i].state |= kRowDiffers;
    for (int i = 0; i < 2; ++i)
        if (g_flips[i] != flips[i])
            g_rows[5 + i].state |= kRowDiffers;
}

void KtDbPicture::EditDlgApply()
{
    // Only rows the user changed are taken over, so with several pictures selected each keeps its
    // own values in the others. Position, size and rotation are gathered in a copy and set in one
    // step.
    KtGeInstance placed = m_instance;
    KtGePoint3d p = placed.Position();
    AcGeScale3d s = placed.ScaleFactors();
    if (RowChanged(g_rows, 0))
        p.x = g_values[0];
    if (RowChanged(g_rows, 1))
        p.y = g_values[1];
    if (RowChanged(g_rows, 2))
        s.sx = g_values[2];
    if (RowChanged(g_rows, 3))
        s.sy = g_values[3];
    placed.SetPosition(p);
    placed.SetScaleFactors(s);
    if (RowChanged(g_rows, 4))
        placed.SetRotation(KtGeAngle(g_values[4]));
    SetInstance(placed);
    // The flips follow separately, and a value other than 1 turns a flip off.
    if (RowChanged(g_rows, 5))
        SetFlipH(g_flips[0] == 1);
    if (RowChanged(g_rows, 6))
        SetFlipV(g_flips[1] == 1);
}
