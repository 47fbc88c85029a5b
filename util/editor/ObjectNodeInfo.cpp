#include "util/editor/ObjectNodeInfo.h"

#include "platform/PfTextCodec.h"

namespace {

// The text cut to at most that many characters, never inside one.
std::string cutToChars(const std::string& text, size_t chars)
{
    return text.substr(0, PfTextCodec::CharsToBytes(text, chars));
}

} // namespace

ObjectNodeInfo::ObjectNodeInfo() = default;
ObjectNodeInfo::~ObjectNodeInfo() = default;

ObjectNodeInfo* ObjectNodeInfo::operator=(ObjectNodeInfo* source)
{
    if (source && source != this)
        *this = *source;
    return this;
}

ObjectNodeInfo& ObjectNodeInfo::operator=(ObjectNodeInfo& source)
{
    if (&source == this)
        return *this;
    SetName(source.m_name);
    SetClimateZones(source.m_climateZones);
    SetPictureFileName(source.m_pictureFileName);
    m_objectID = source.m_objectID;
    m_imageID = source.m_imageID;
    m_size = source.m_size;
    m_updateable = source.m_updateable;
    m_thumbnail = std::move(source.m_thumbnail);
    // Size is the byte length of the thumbnail: the source has none now, and
    // a reader trusting its old length would read through a null block.
    source.m_size = 0;
    return *this;
}

std::string ObjectNodeInfo::GetFileName() const
{
    const size_t cut = m_pictureFileName.find_last_of("\\/");
    return cut == std::string::npos ? m_pictureFileName : m_pictureFileName.substr(cut + 1);
}

void ObjectNodeInfo::SetName(const std::string& name) { m_name = cutToChars(name, kNameChars); }
void ObjectNodeInfo::SetClimateZones(const std::string& zones) { m_climateZones = cutToChars(zones, kClimateZonesChars); }
void ObjectNodeInfo::SetPictureFileName(const std::string& path)
{
    m_pictureFileName = cutToChars(path, kPictureFileNameChars);
}
