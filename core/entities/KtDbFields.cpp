/*
 * Converts an entity's field-value block to and from its stream record. RecordFlags works out
 * which optional parts differ from their defaults; Save_CAD3D and Load_CAD3D are each given such a
 * mask and walk the parts in the same order, so a change to one needs the matching change in the
 * other. A value is tied to its field by name and definition, not by row number, because the
 * drawing that loads the record may number its field table differently.
 */
#include "core/entities/KtDbFields.h"

#include "core/entities/KtDbDrawing.h"
#include "core/stream/CAD_File.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "platform/PfTextCodec.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {
// The fewest bytes one stored field value takes: an empty name, three type
// bytes, the definition value, the number and an empty text.
constexpr std::uint64_t kMinItemBytes = 1 + 3 + 4 + 8 + 1;
} // namespace

std::uint32_t KtDbFields::RecordFlags() const
{
    std::uint32_t flags = 0;
    if (!values.empty())
        flags |= kHasValues;
    if (!hyperlink.empty())
        flags |= kHasHyperlink;
    if (dbFlag != 0)
        flags |= kHasDBFlag;
    // For the two ids the absent value is -1, so an id of 0 counts as present and is written.
    if (objectID != -1)
        flags |= kHasObjectID;
    if (priceID != -1)
        flags |= kHasPriceID;
    if (renderFlags != 0)
        flags |= kHasRenderFlags;
    return flags;
}

void KtDbFields::Save_CAD3D(KtSaveContext& ctx, std::uint32_t recordFlags) const
{
    // The count leads the record although the values come last; the uid between them has no
    // presence bit and is written every time.
    if (recordFlags & kHasValues)
        ctx.WriteLong(static_cast<std::int32_t>(values.size()));
    ctx.WriteULong(uid);
    if (recordFlags & kHasHyperlink)
        ctx.WriteString(hyperlink);
    if (recordFlags & kHasDBFlag)
        ctx.WriteLong(dbFlag);
    if (recordFlags & kHasObjectID)
        ctx.WriteInt(objectID);
    if (recordFlags & kHasPriceID)
        ctx.WriteInt(priceID);
    if (recordFlags & kHasRenderFlags)
        ctx.WriteULong(renderFlags);
    if (!(recordFlags & kHasValues))
        return;
    KtDbDrawing* dwg = ctx.GetDrawing();
    for (const KtDbFieldItem& item : values) {
        std::string name = dwg ? dwg->FieldName(item.id) : std::string();
        // The limit counts characters and size() counts bytes, so this is a quick test before the
        // exact cut: 40 two-byte characters (80 bytes) are shortened to 31 characters, 62 bytes.
        if (name.size() > kNameChars)
            name.resize(PfTextCodec::CharsToBytes(name, kNameChars));
        ctx.WriteString(name);
        KtField def = dwg ? dwg->FieldDefinition(item.id) : KtField{};
        ctx.WriteByte(def.type[0]);
        ctx.WriteByte(def.type[1]);
        ctx.WriteByte(def.type[2]);
        ctx.WriteLong(def.value);
        ctx.WriteDouble(item.number);
        ctx.WriteString(item.text);
    }
}

void KtDbFields::Load_CAD3D(KtLoad& load, std::uint32_t recordFlags)
{
    KtDbDrawing* dwg = load.GetDrawing();
    std::int32_t count = 0;
    if (recordFlags & kHasValues)
        load.ReadLong(count);
    std::uint32_t readUid = load.ReadUInt();
    // In a merge the stored uid is still read, to keep the stream in step, but gives way to the
    // drawing's next one: after 120 the block gets 121, and 121 becomes the last used.
    if ((load.GetLoadFlags() & KtLoad::kLoadMerge) && dwg) {
        readUid = dwg->DBLastUID() + 1;
        dwg->SetDBLastUID(readUid);
    }
    // Everything is read into locals and assigned at the end, so an exception midway leaves the
    // block's old contents intact.
    std::string link;
    std::int32_t flag = 0, object = -1, price = -1;
    std::uint32_t render = 0;
    if (recordFlags & kHasHyperlink)
        load.ReadString(link);
    if (recordFlags & kHasDBFlag)
        load.ReadLong(flag);
    if (recordFlags & kHasObjectID)
        load.ReadInt(object);
    if (recordFlags & kHasPriceID)
        load.ReadInt(price);
    if (recordFlags & kHasRenderFlags)
        load.ReadUInt(render);
    // Tested before the cast below, which would turn -1 into a huge unsigned count.
    if (count < 0)
        throw PfArchiveError(PfArchiveCause::BadValue, "stream: a negative field count");
    // The count comes from the stream, so it is checked at 17 bytes or more per value before
    // reserve allocates for it.
    load.CheckCount(static_cast<std::uint64_t>(count), kMinItemBytes, "field values");
    std::vector<KtDbFieldItem> items;
    items.reserve(static_cast<std::size_t>(count));
    std::string name; // one buffer for every name of the record
    for (std::int32_t i = 0; i < count; ++i) {
        load.ReadString(name);
        if (name.size() > kNameChars)
            name.resize(PfTextCodec::CharsToBytes(name, kNameChars));
        KtField def;
        load.ReadByte(def.type[0]);
        load.ReadByte(def.type[1]);
        load.ReadByte(def.type[2]);
        load.ReadLong(def.value);
        KtDbFieldItem& item = items.emplace_back(); // read in place, not moved in
        // The definition read above matters only for a name the table lacks; a known field keeps
        // its own. Without a drawing the id stays 0.
        if (dwg && !dwg->FindField(name, item.id)) {
            item.id = dwg->MergeFLD(name, def);
            if (item.id == KtDbDrawing::kNoRow) {
                std::string file = load.GetName();
                CAD_FileErrorThrow(1, -1, file.c_str(), kIdsInvalidFieldName, name.c_str());
            }
        }
        load.ReadDouble(item.number);
        load.ReadString(item.text);
    }
    values = std::move(items);
    uid = readUid;
    hyperlink = std::move(link);
    dbFlag = flag;
    objectID = object;
    priceID = price;
    renderFlags = render;
}
