/*
 * Holds cloned bitmaps in a plain list that is searched from the front by object id and picture
 * index together. An entry has either a bitmap or the raw bytes of a block that would not decode,
 * and saving, loading and purging each treat the two cases differently. Saving and loading walk
 * the list in three matching passes, blocks, ids and indexes, so a change to one must be made in
 * the other.
 */
#include "photo/view/CImageArray.h"

#include "photo/document/CLumoraEngineDoc.h"
#include "photo/effects/ImageSaving.h"
#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"

namespace {

// An empty vector means failure; the clear drops whatever a failed encoder may have written.
std::vector<std::uint8_t> EncodePng(const PfBitmap& picture)
{
    PfClsid clsid;
    std::vector<std::uint8_t> png;
    if (GetImageEncoderClsid("image/png", &clsid) < 0 || !PfEncodePng(picture.ToImage(), png))
        png.clear();
    return png;
}

} // namespace

int CImageArray::AddImage(int objectId, const PfBitmap* picture, int pictureIndex)
{
    // Cloning and growing the list can throw, for instance when memory runs out; callers see -1
    // instead.
    try {
        // Adding key (12, 0) with a picture gives 0 the first time and 12 the second, and the
        // stored picture is not replaced.
        for (const Entry& e : m_entries)
            if (e.objectId == objectId && e.pictureIndex == pictureIndex)
                return picture && e.objectId > 0 ? e.objectId : -1;
        if (!picture)
            return 0;
        if (picture->Width() <= 0 || picture->Height() <= 0)
            return -1;
        std::unique_ptr<PfBitmap> copy = picture->Clone();
        if (!copy)
            return -1;
        m_entries.push_back(Entry{std::move(copy), objectId, pictureIndex, {}});
        return 0;
    } catch (...) {
        return -1;
    }
}

const PfBitmap* CImageArray::FindImage(int objectId, int pictureIndex) const
{
    if (objectId <= 0)
        return nullptr;
    // The pointer stays good while the entry lives: growing the list moves the owning pointer, not
    // the bitmap. Purge and RemoveAll can end it.
    for (const Entry& e : m_entries)
        if (e.objectId == objectId && e.pictureIndex == pictureIndex)
            return e.picture.get();
    return nullptr;
}

std::unique_ptr<PfBitmap> CImageArray::GetImage(int objectId, int pictureIndex) const
{
    const PfBitmap* found = FindImage(objectId, pictureIndex);
    return found ? found->Clone() : nullptr;
}

int CImageArray::Purge(const CLumoraEngineDoc& document)
{
    try {
        const CLumoraEngineDoc::ComponentList& components = document.GetComponents();
        std::erase_if(m_entries, [&](const Entry& e) {
            // Entries without a bitmap stay, since they may carry undecoded bytes that the next
            // save has to write back.
            if (!e.picture)
                return false;
            for (const CLumoraComponent* c : components)
                if (c && c->m_objectData.ObjectID == e.objectId && c->m_nPictureIndex == e.pictureIndex)
                    return false;
            return true;
        });
        return GetSize();
    } catch (...) {
        return 0;
    }
}

bool CImageArray::HasPictures() const
{
    for (const Entry& e : m_entries)
        if (e.picture)
            return true;
    return false;
}

void CImageArray::Serialize(PfArchiveWriter& ar) const
{
    ar.WriteLong(static_cast<std::int32_t>(m_entries.size()));
    for (const Entry& e : m_entries) {
        const std::vector<std::uint8_t> png = e.picture ? EncodePng(*e.picture) : e.undecoded;
        if (!png.empty() && png.size() <= static_cast<std::size_t>(INT32_MAX)) {
            ar.WriteLong(static_cast<std::int32_t>(png.size()));
            ar.WriteBytes(png.data(), png.size());
        } else {
            // The reader takes a block of length 1 as an entry without a picture, so the ids and
            // indexes that follow still line up.
            ar.WriteLong(1);
            ar.WriteByte(1);
        }
    }
    for (const Entry& e : m_entries)
        ar.WriteLong(e.objectId);
    for (const Entry& e : m_entries)
        ar.WriteLong(e.pictureIndex);
}

void CImageArray::Serialize(PfArchiveReader& ar)
{
    // The count is checked before the vector is sized, so a damaged value cannot ask for a huge
    // allocation: 100 entries need at least 1200 bytes left. The product is taken in 64 bits and
    // cannot overflow.
    const std::int32_t count = ar.ReadLong();
    // Each entry takes a length, an id and an index at least.
    if (count < 0 || std::uint64_t(count) * 12 > ar.GetRemaining())
        throw PfArchiveError(PfArchiveCause::BadValue, "picture cache: count beyond the data");
    // Everything is read into a local list, and m_entries is touched only after the last read has
    // succeeded.
    std::vector<Entry> read(static_cast<std::size_t>(count));
    for (Entry& e : read) {
        const std::int32_t length = ar.ReadLong();
        if (length < 0)
            throw PfArchiveError(PfArchiveCause::BadValue, "picture cache: negative picture length");
        // Peeking does not advance the archive; the Skip below does, by the stored length, whether
        // or not the block decoded.
        const std::span<const std::uint8_t> block = ar.PeekRemaining();
        if (static_cast<std::size_t>(length) > block.size())
            throw PfArchiveError(PfArchiveCause::EndOfFile, "picture cache: picture beyond the data");
        PfImage image;
        if (length > 1 && PfDecodePng(block.data(), static_cast<std::size_t>(length), image) == PfCodecStatus::Ok &&
            !image.IsEmpty())
            e.picture = PfBitmap::FromImage(image, PfPixelFormat::Rgb24);
        if (length > 1 && !e.picture)
            e.undecoded.assign(block.begin(), block.begin() + length);
        ar.Skip(static_cast<std::size_t>(length));
    }
    for (Entry& e : read)
        e.objectId = ar.ReadLong();
    for (Entry& e : read)
        e.pictureIndex = ar.ReadLong();
    // Entries are appended to those already held without a check for equal keys; FindImage returns
    // the earlier one.
    for (Entry& e : read)
        m_entries.push_back(std::move(e));
}
