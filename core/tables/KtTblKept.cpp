/*
 * Carries table definitions from one file to the next as raw bytes, without interpreting them.
 * Loading lets the derived class walk a definition to find its end, then rereads the same span
 * into a byte vector; saving writes the vectors back. The base class ends its list with an empty
 * name, while reports start with a count, so each SaveKept must match its own LoadKept. All
 * entries live in a list owned by the drawing, chosen by table number.
 */
#include "core/tables/KtTblKept.h"

#include <algorithm>

#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "core/tables/KtTblText.h"
#include "platform/PfArchive.h"

namespace {

constexpr size_t kReportTitleChars = 255;

} // namespace

// ---- Kept definitions ----------------------------------------------------------------

void KtTblKept::Save_CAD3D(KtSaveContext& context)
{
    if (m_drawing)
        SaveKept(context, m_drawing->KeptEntries(GetTable()));
}

int KtTblKept::Load_CAD3D(KtLoad& load)
{
    // Without a drawing the definitions go into a temporary list, so the reader still gets past
    // the record.
    std::vector<KtTblKeptEntry> unkept;
    return LoadKept(load, m_drawing ? m_drawing->KeptEntries(GetTable()) : unkept);
}

void KtTblKept::SaveKept(KtSaveContext& context, const std::vector<KtTblKeptEntry>& kept)
{
    for (const KtTblKeptEntry& entry : kept) {
        context.WriteString(entry.name);
        context.WriteBytes(entry.bytes.data(), entry.bytes.size());
    }
    if (!kept.empty())
        context.WriteString(std::string());
}

int KtTblKept::LoadKept(KtLoad& load, std::vector<KtTblKeptEntry>& kept)
{
    for (;;) {
        const std::string name = KtTblCutChars(load.ReadString().c_str(), NameChars());
        if (name.empty())
            break;
        // The bytes are taken before the name is checked, because a dropped definition must be
        // read past as well.
        std::vector<uint8_t> bytes = TakeDefinition(load);
        if (!Holds(kept, name))
            kept.push_back({name, std::move(bytes)});
    }
    return -1;
}

std::vector<uint8_t> KtTblKept::TakeDefinition(KtLoad& load)
{
    // The walk only finds the end. If it runs from position 100 to 140, the reader goes back to
    // 100, copies 40 bytes and stands at 140 again.
    const uint64_t start = load.GetPosition();
    WalkDefinition(load);
    const uint64_t end = load.GetPosition();
    std::vector<uint8_t> bytes(size_t(end - start));
    load.Seek(static_cast<int64_t>(start), PfSeekFrom::Begin);
    if (load.ReadBytes(bytes.data(), bytes.size()) != bytes.size())
        throw PfArchiveError(PfArchiveCause::EndOfFile, "table record: a definition read twice came short");
    return bytes;
}

bool KtTblKept::Holds(const std::vector<KtTblKeptEntry>& kept, const std::string& name)
{
    // The null row pointer means that only the existence of the name matters here.
    if (ParseName(name.c_str(), nullptr))
        return true;
    for (const KtTblKeptEntry& entry : kept)
        if (KtTblCompare(entry.name.c_str(), name.c_str(), false) == 0)
            return true;
    return false;
}

// ---- Reports -------------------------------------------------------------------------

void KtTbl_REPORT::SaveKept(KtSaveContext& context, const std::vector<KtTblKeptEntry>& kept)
{
    if (context.GetSaveFlags() & KtSaveContext::kSaveSelectionOnly) {
        // The reader expects a count in any case, so an empty record is this single word.
        context.WriteUInt(0); // report definitions are no part of a saved selection
        return;
    }
    context.WriteUInt(uint32_t(kept.size()));
    for (const KtTblKeptEntry& entry : kept) {
        context.WriteString(entry.name);
        context.WriteBytes(entry.bytes.data(), entry.bytes.size());
    }
}

int KtTbl_REPORT::LoadKept(KtLoad& load, std::vector<KtTblKeptEntry>& kept)
{
    // A definition takes at least three empty texts and two words.
    const uint32_t n = load.ReadUInt();
    load.CheckCount(n, 3 + 8, "report definitions");
    for (uint32_t i = 0; i < n; ++i) {
        const std::string title = KtTblCutChars(load.ReadString().c_str(), kReportTitleChars);
        std::vector<uint8_t> bytes = TakeDefinition(load);
        if (!Holds(kept, title))
            kept.push_back({title, std::move(bytes)});
    }
    return -1;
}

// The values are discarded; only the distance moved counts. The order and widths must match the
// stored layout exactly, or the kept bytes would end in the wrong place.
void KtTbl_REPORT::WalkDefinition(KtLoad& load)
{
    load.ReadString(); // footer
    load.ReadString(); // selection
    load.ReadUInt();   // type
    const uint32_t columns = load.ReadUInt();
    // A column takes at least 14 bytes: three words and two empty texts of one byte each. A count
    // too large for the remaining data is refused before the loop.
    load.CheckCount(columns, 4 + 1 + 1 + 4 + 4, "report columns");
    for (uint32_t j = 0; j < columns; ++j) {
        load.ReadUInt();   // kind
        load.ReadString(); // field name
        load.ReadString(); // column title
        load.ReadUInt();   // width
        load.ReadUInt();   // edit
    }
}
