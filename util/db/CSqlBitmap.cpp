// The picture columns of the data reader. They live beside the catalogue,
// which has the image holder, so the connection classes below need nothing
// but the platform and a program that never reads pictures from a table
// links none of this.
#include "util/sql/CSql.h"

#include <utility>
#include <vector>

#include "platform/PfImageCodec.h"
#include "util/shared/CHvUIBmp.h"

bool CSqlDataReader::GetBitmap(const std::string& name, CHvUIBmp& bitmap) const
{
    bitmap.zap();
    const int column = GetOrdinal(name);
    if (IsDBNull(column))
        return false;
    const std::vector<uint8_t> bytes = GetBinary(column);
    PfImage image;
    // The decoder refuses pictures that announce more pixels than we hold
    // before it allocates them.
    if (bytes.empty() || PfDecodeImage(bytes.data(), bytes.size(), image) != PfCodecStatus::Ok)
        return false;
    bitmap.SetImage(std::move(image));
    return bitmap.isImage();
}

bool CSqlDataReader::SetBitmap(int column, CHvUIBmp& bitmap)
{
    const uint8_t* bytes = nullptr;
    const size_t size = bitmap.FileData(&bytes, CHvUIBmp::kPng);
    if (size == 0)
        return false;
    SetBinary(column, bytes, size);
    return true;
}
