// Picture files written by type through the imaging layer's encoders.
#include "core/render/KtBitmap.h"

#include <cstring>

#include "core/util/CAD_Msg.h"
#include "platform/PfBitmap.h"
#include "platform/PfImageEncoder.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr unsigned kErrorBox = 0x9820;

} // namespace

const char* const KtBitmap::awzSaveAsTypes[5] = {"image/bmp", "image/jpeg", "image/gif", "image/tiff", "image/png"};

int KtBitmap::GetEncoderClsid(const char* mimeType, PfClsid* clsid)
{
    if (!mimeType)
        return -1;
    const auto encoders = PfImageEncoders();
    for (size_t i = 0; i < encoders.size(); ++i) {
        if (std::strcmp(encoders[i].mimeType, mimeType) == 0) {
            if (clsid)
                *clsid = encoders[i].clsid;
            return int(i);
        }
    }
    return -1;
}

bool KtBitmap::SaveAs(const char* path, int type, const KtDib& dib, uint32_t /*flags*/)
{
    if (!path || !*path)
        return false;
    if (type < kSaveAsBmp || type > kSaveAsPng)
        type = kSaveAsBmp;
    const std::unique_ptr<PfBitmap> bitmap = dib ? DibCvtDibToBitmap(dib.get(), nullptr, 0) : nullptr;
    PfClsid clsid;
    const bool saved = bitmap && GetEncoderClsid(awzSaveAsTypes[type], &clsid) >= 0 &&
        PfSaveBitmap(*bitmap, path, clsid) == PfStatus::Ok;
    if (!saved)
        CAD_MsgDispatch(kErrorBox, int(kIdsCannotCreateFile), path);
    return saved;
}

bool KtBitmap::SaveAs(const char* path, int type) const
{
    return SaveAs(path, type, GetDib(), 0);
}
