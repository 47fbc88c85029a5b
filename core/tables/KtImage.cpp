/*
 * Loads, saves and counts the users of a picture held as one packed bitmap block. Load and
 * Load_CAD3D pass a new block through KtImageDibIsSound before replacing anything, so a refused
 * picture leaves the earlier pixels in place. Of the two counts, m_refs frees the pixels at its
 * last release, while m_embeddedRefs decides whether Save_CAD3D writes them.
 */
#include "core/tables/KtImage.h"

#include <atomic>
#include <cstring>
#include <limits>

#include "base/hv/HvFile.h"
#include "base/hv/HvLoad.h"
#include "base/hv/HvSave.h"
#include "core/render/KtBitmap.h"
#include "core/stream/KtLoad.h"
#include "platform/PfImage.h"

namespace {

// The caller must know that the block reaches offset + 4. Copying the bytes avoids an unaligned
// read.
int32_t HeaderInt(const std::vector<uint8_t>& block, size_t offset)
{
    int32_t value = 0;
    std::memcpy(&value, block.data() + offset, sizeof value);
    return value;
}

} // namespace

KtImage::KtImage(const char* fileName) : m_fileName(fileName ? fileName : "") {}

int KtImage::SetFileName(const char* path)
{
    m_fileName = path ? path : "";
    return !m_fileName.empty() && HvFile::IsExisting(m_fileName.c_str()) ? 1 : 0;
}

int KtImage::IsEqual(const char* name) const
{
    return name && m_fileName == name ? 1 : 0;
}

void KtImage::SetWorldSize(double width, double height)
{
    m_worldWidth = width;
    m_worldHeight = height;
}

void KtImage::SetEmbedded(int embedded)
{
    m_embedded = embedded;
    // Clearing the flag does not lower the count; ReleaseEmbedded does that.
    if (embedded)
        ++m_embeddedRefs;
}

unsigned KtImage::Release()
{
    // An unmatched release stays at 0 instead of wrapping round to a huge count.
    if (m_refs == 0)
        return 0;
    // The last user frees the pixels only; the image object itself remains.
    if (m_refs == 1)
        FreeAll();
    return --m_refs;
}

unsigned KtImage::ReleaseEmbedded()
{
    if (m_embeddedRefs > 0)
        --m_embeddedRefs;
    return m_embeddedRefs;
}

void KtImage::TouchPixels()
{
    // One counter serves all images and is atomic, so no two changes share a number. The first is
    // 1, which leaves 0 for an image never touched.
    static std::atomic<uint64_t> revisions{0};
    m_pixelRevision = ++revisions;
}

void KtImage::FreeAll()
{
    m_dib.clear();
    // clear alone would keep the capacity, so the memory is asked back as well.
    m_dib.shrink_to_fit();
    TouchPixels();
    m_gl.clear();
    m_gl.shrink_to_fit();
}

int KtImage::Load(const char* path)
{
    KtBitmap bitmap;
    // A failed read keeps the old pixels, so the answer 1 can also mean that an earlier picture is
    // still held.
    if (!path || !bitmap.Load(path))
        return HasPixels() ? 1 : 0;
    KtDib dib = bitmap.GetDib();
    std::vector<uint8_t> block;
    if (dib)
        block = std::move(*dib);
    if (!KtImageDibIsSound(block))
        return HasPixels() ? 1 : 0;
    m_width = static_cast<unsigned>(HeaderInt(block, 4));
    // A negative height marks rows stored top down: -480 gives 480. It is widened before the sign
    // is turned.
    const int32_t height = HeaderInt(block, 8);
    m_height = static_cast<unsigned>(height < 0 ? -static_cast<int64_t>(height) : height);
    // The world size starts as one unit per pixel; reading an embedded block leaves it alone.
    m_worldWidth = m_width;
    m_worldHeight = m_height;
    m_dib = std::move(block);
    TouchPixels();
    m_gl.clear();
    return 1;
}

const uint8_t* KtImage::GLImage(int transparent, PfColorRef key)
{
    // Conversion into GL buffers comes with the picture toolkit's GL side;
    // until then no buffer is made and the remembered parameters stay.
    (void)transparent;
    (void)key;
    return m_gl.empty() ? nullptr : m_gl.data();
}

void KtImage::Save_CAD3D(HvSave& save) const
{
    save.WriteString(m_fileName);
    // The count decides, not m_embedded.
    const uint8_t embedded = m_embeddedRefs != 0 ? 1 : 0;
    save.WriteByte(embedded);
    if (!embedded)
        return;
    if (m_dib.empty() || m_dib.size() > std::numeric_limits<uint32_t>::max()) {
        // A size of 0 tells the reader that no pixel bytes follow.
        save.WriteUInt(0);
        return;
    }
    save.WriteUInt(static_cast<uint32_t>(m_dib.size()));
    save.WriteBytes(m_dib.data(), m_dib.size());
}

int KtImage::Load_CAD3D(HvLoad& load)
{
    m_fileName = load.ReadString();
    m_embedded = load.ReadByte();
    if (m_embedded) {
        const uint32_t size = load.ReadUInt();
        if (size != 0) {
            // The size is checked before memory is taken for it.
            load.CheckCount(size, 1, "image pixels");
            std::vector<uint8_t> block(size);
            if (load.ReadBytes(block.data(), size) != size)
                load.CheckCount(size, 1, "image pixels");
            // The bytes have been read by now, so a refused block still leaves the reader at its
            // end.
            if (KtImageDibIsSound(block)) {
                m_width = static_cast<unsigned>(HeaderInt(block, 4));
                const int32_t height = HeaderInt(block, 8);
                m_height = static_cast<unsigned>(height < 0 ? -static_cast<int64_t>(height) : height);
                m_dib = std::move(block);
                TouchPixels();
                m_gl.clear();
            }
        }
    } else if (!(load.GetLoadFlags() & KtLoad::kLoadSkipPictures)) {
        Load(m_fileName.c_str());
    }
    return -1;
}

bool KtImageDibIsSound(const std::vector<uint8_t>& block)
{
    if (block.size() < 12)
        return false;
    const int32_t width = HeaderInt(block, 4);
    const int32_t height = HeaderInt(block, 8);
    // The smallest 32-bit value has no positive counterpart, so it cannot be a height.
    if (width <= 0 || height == 0 || height == std::numeric_limits<int32_t>::min())
        return false;
    // The whole picture is decoded just for this check, so its cost grows with the picture.
    PfImage decoded;
    if (decoded.LoadBmp(block.data(), block.size()) != PfBmpStatus::Ok)
        return false;
    // The old 12-byte header holds 16-bit sizes, so the words at 4 and 8
    // are not its width and height: only a picture they describe is kept.
    const int64_t rows = height < 0 ? -static_cast<int64_t>(height) : height;
    return decoded.Width() == width && decoded.Height() == rows;
}
