#include "core/render/KtHatchPattern.h"

#include <algorithm>
#include <stdexcept>

#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "platform/PfArchive.h"

namespace {

// The smallest family record: two empty strings, two points, the loop
// length, the count and the angle.
constexpr uint64_t kMinLineBytes = 2 + 16 + 16 + 8 + 4 + 8;

} // namespace

KtHatchLine* KtHatchPattern::hatchLinePtr(int i) const
{
    if (i < 0 || size_t(i) >= m_lines.size())
        throw std::invalid_argument("hatch pattern: no family " + std::to_string(i));
    return m_lines[size_t(i)].get();
}

void KtHatchPattern::setHatchLine(int i, KtHatchLine* line)
{
    if (i < 0 || size_t(i) >= m_lines.size())
        throw std::invalid_argument("hatch pattern: no family " + std::to_string(i));
    // The family replaced stays with whoever holds it.
    (void)m_lines[size_t(i)].release();
    m_lines[size_t(i)].reset(line);
}

void KtHatchPattern::AddHatchLine(KtHatchLine* line)
{
    m_lines.emplace_back(line);
    ++m_count;
}

void KtHatchPattern::setBitmap(const std::string& path)
{
    m_lines.clear();
    m_count = 0;
    m_bitmap.Load(path);
}

bool KtHatchPattern::isValid() const
{
    if (m_count == 0 || m_lines.empty() || m_name.empty())
        return false;
    for (const auto& line : m_lines)
        if (!line->isValid())
            return false;
    return true;
}

void KtHatchPattern::Save_CAD3D(KtSaveContext& context) const
{
    context.WriteString(m_name);
    context.WriteString(m_description);
    context.WriteString(m_fileName);
    context.WriteInt(m_acad);
    // The families written are the ones held, so that the record reads back
    // whatever the count was set to.
    context.WriteInt(int32_t(m_lines.size()));
    if (!m_lines.empty()) {
        for (const auto& line : m_lines)
            line->Save_CAD3D(context);
        return;
    }
    const KtDib dib = m_bitmap.GetDib();
    static const std::vector<uint8_t> kNone;
    const std::vector<uint8_t>* picture = dib ? dib.get() : m_pictureRead ? &kNone : &m_unreadPicture;
    // The block as read while the bitmap still is what it held: bytes after
    // the rows go back with it.
    if (dib && m_pictureRead && m_unreadPicture.size() > dib->size()
        && std::equal(dib->begin(), dib->end(), m_unreadPicture.begin()))
        picture = &m_unreadPicture;
    context.WriteULong(uint32_t(picture->size()));
    if (!picture->empty())
        context.WriteBytes(picture->data(), picture->size());
}

void KtHatchPattern::Load_CAD3D(KtLoad& load)
{
    m_name = load.ReadString();
    m_description = load.ReadString();
    m_fileName = load.ReadString();
    m_acad = load.ReadInt();
    const int32_t n = load.ReadInt();
    if (n < 0)
        throw PfArchiveError(PfArchiveCause::BadValue, "hatch pattern: a negative family count");
    m_lines.clear();
    m_count = 0;
    m_unreadPicture.clear();
    m_pictureRead = false;
    if (n > 0) {
        load.CheckCount(uint32_t(n), kMinLineBytes, "hatch pattern families");
        for (int32_t i = 0; i < n; ++i) {
            auto line = std::make_unique<KtHatchLine>();
            line->Load_CAD3D(load);
            AddHatchLine(line.release());
        }
        return;
    }
    uint32_t size = 0;
    load.ReadULong(size);
    if (size == 0)
        return;
    load.CheckCount(size, 1, "hatch pattern picture");
    std::vector<uint8_t> dib(size);
    if (load.ReadBytes(dib.data(), dib.size()) != dib.size())
        throw PfArchiveError(PfArchiveCause::EndOfFile, "hatch pattern: the picture ends early");
    // A block that holds no bitmap leaves the pattern without a picture,
    // and the block is kept to be written back as it came.
    if (!m_bitmap.PutDib(&dib))
        m_bitmap.FreeAll();
    else
        m_pictureRead = true;
    m_unreadPicture = std::move(dib);
}
