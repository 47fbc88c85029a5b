#include "core/tables/KtTblImage.h"

#include <memory>
#include <new>

#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "core/tables/KtTexture.h"
#include "core/util/CAD_Msg.h"

KtImage* KtTbl_IMAGE::GetImage(const char* name)
{
    if (!name || !*name)
        return nullptr;
    int row = 0;
    if (!ParseName(name, &row))
        return nullptr;
    return GetImage(row);
}

KtImage* KtTbl_IMAGE::GetImage(int row)
{
    return dynamic_cast<KtImage*>(GetRowObjectPtr(row));
}

KtImage* KtTbl_IMAGE::FindImage(const char* name)
{
    return GetImage(name);
}

KtImage* KtTbl_IMAGE::LoadImageA(const char* name, int embedded)
{
    KtImage* image = GetImage(name);
    if (!image) {
        if (!name || !*name)
            return nullptr;
        std::unique_ptr<KtImage> made;
        try {
            made = std::make_unique<KtImage>(name);
        } catch (const std::bad_alloc&) {
            CAD_MsgOutOfMemory();
            return nullptr;
        }
        if (!made->Load(name))
            return nullptr;
        image = made.get();
        if (AddRow(new KtRow(name, nullptr, nullptr, 0, 0, made.release())) == Hv::kidNotInTable)
            return nullptr;
    }
    image->AddRef();
    image->SetEmbedded(embedded);
    return image;
}

int KtTbl_IMAGE::ReleaseImage(const char* name, int)
{
    KtImage* image = GetImage(name);
    int row = 0;
    if (image && image->Release() == 0 && ParseName(name, &row))
        DeleteRow(row);
    return 1;
}

int KtTbl_IMAGE::SetImageEmbedded(const char* name, int embedded)
{
    if (KtImage* image = GetImage(name)) {
        if (embedded)
            image->AddRefEmbedded();
        else
            image->ReleaseEmbedded();
    }
    return 1;
}

void KtTbl_IMAGE::Save_CAD3D(KtSaveContext& context)
{
    const int count = GetCount();
    if (count <= 0)
        return;
    int first = 0;
    unsigned rows = 0;
    GetRange(&first, &rows);
    context.WriteUInt(static_cast<uint32_t>(count));
    for (int row = first; row < first + count; ++row) {
        if (KtImage* image = GetImage(row)) {
            image->Save_CAD3D(context);
        } else {
            // A row without its image still takes its place in the count.
            KtImage(GetRowName(row).c_str()).Save_CAD3D(context);
        }
    }
}

int KtTbl_IMAGE::Load_CAD3D(KtLoad& load)
{
    // A record takes at least its empty name and its embedded byte.
    const uint32_t count = load.ReadUInt();
    load.CheckCount(count, 2, "image records");
    const uint32_t flags = load.GetLoadFlags();
    for (uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<KtImage> image;
        try {
            image = std::make_unique<KtImage>();
        } catch (const std::bad_alloc&) {
            // The records left are not read; the stream stays in the block.
            CAD_MsgOutOfMemory();
            break;
        }
        load.SetLoadFlags(flags | KtLoad::kLoadSkipPictures);
        try {
            image->Load_CAD3D(load);
        } catch (...) {
            load.SetLoadFlags(flags);
            // What was read before the damage still serves the textures.
            KtTextureTakePendingPictures();
            throw;
        }
        load.SetLoadFlags(flags);
        if (!image->HasPixels() || image->FileName().empty())
            continue;
        // The drawing holds a reference of its own to a picture it carries:
        // its last user leaving (an entity deleted, then brought back by
        // undo) must not take the only copy of the pixels with it.
        image->AddRefEmbedded();
        image->AddRef();
        if (KtImage* held = GetImage(image->FileName().c_str())) {
            if (!held->HasPixels()) {
                held->SetWidth(image->Width());
                held->SetHeight(image->Height());
                held->SetWorldSize(image->Width(), image->Height());
                held->SetDib(image->Dib());
            }
            if (held->EmbeddedRefCount() == 0)
                held->AddRefEmbedded();
            held->AddRef();
            continue;
        }
        image->SetWorldSize(image->Width(), image->Height());
        const std::string name = image->FileName();
        AddRow(new KtRow(name.c_str(), nullptr, nullptr, 0, 0, image.release()));
    }
    KtTextureTakePendingPictures();
    return -1;
}
