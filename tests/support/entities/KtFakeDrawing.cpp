/*
 * Models a drawing with plain in-memory tables, where a layer, field, pen, palette, style or hatch
 * row is an index into its vector. The Find functions for those tables compare whole names, return
 * the first match and leave the output untouched on a miss. Undo calls append entity UIDs to a
 * journal, and an undo state is simply a journal length to cut back to, so no entity is ever
 * restored. The failure flags and the cancel threshold are public and read on each call, so they
 * can be changed between calls.
 */
#include "tests/support/entities/KtFakeDrawing.h"

#include <algorithm>
#include <cstdio>

#include "base/hv/HvSave.h"
#include "core/entities/KtDbEntity.h"
#include "core/stream/KtLoad.h"

void KtFakeMaterial::Save_CAD3D(HvSave& save) const
{
    // The leading 1 is the kind that KtFakeDrawing::LoadCreateMaterial tests for, so the two
    // layouts must change together. transforms and colorIndex aren't stored and are 0 in a
    // reloaded material.
    save.WriteInt(1);
    save.WriteInt(value);
}

KtFakeDrawing::KtFakeDrawing()
{
    for (int i = 0; i < 256; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Colour %d", i);
        // The product repeats i in the three low bytes, which makes the palette a grey ramp: row
        // 128 is 0x808080 and row 255 is 0xFFFFFF.
        palette.emplace_back(name, static_cast<std::uint32_t>(i * 0x010101));
    }
    // Nine fixed styles put "Dashes" at row 9, where ParseUserStyle starts its search; the two
    // numbers must stay equal.
    for (int i = 0; i < 9; ++i)
        styles.push_back("Style " + std::to_string(i));
    styles.push_back("Dashes");
    // Likewise "Bricks" lands on row 18, the first row ParseUserHatch looks at.
    for (int i = 0; i < 18; ++i)
        hatches.push_back("Hatch " + std::to_string(i));
    hatches.push_back("Bricks");
}

KtDbEntity* KtFakeDrawing::FindEntityByUID(std::uint32_t uid)
{
    // Only main is searched, so an entity that sits just in a separate addList isn't found.
    for (KtDbEntity* e : main.Entities())
        if (e->GetUID() == uid)
            return e;
    return nullptr;
}

bool KtFakeDrawing::UndoRecordAdd(KtDbEntity* e)
{
    // The entry holds the UID and not the pointer, so it stays readable after the entity is gone.
    // A UID given to the entity later doesn't reach the journal, so it must be set before this
    // call.
    journal.emplace_back(Undo::Add, e->GetUID());
    return true;
}

bool KtFakeDrawing::UndoRecordChange(KtDbEntity* e)
{
    journal.emplace_back(Undo::Change, e->GetUID());
    return true;
}

bool KtFakeDrawing::UndoRecordDelete(KtDbEntity* e)
{
    journal.emplace_back(Undo::Delete, e->GetUID());
    return true;
}

bool KtFakeDrawing::UndoGetState(KtUndoState& state)
{
    // The journal's address goes along with its length so that UndoBackup can tell a state of this
    // drawing from another's. With three entries recorded, position is 3 and a backup to it keeps
    // those three.
    state.position = static_cast<std::int64_t>(journal.size());
    state.journal = &journal;
    return true;
}

bool KtFakeDrawing::UndoBackup(KtUndoState& state)
{
    // A refused state returns before the counter, so backups counts accepted calls only.
    if (!state.IsValid() || state.journal != &journal)
        return false;
    ++backups;
    // Drops the entries recorded since the state was taken. The entity lists and the modified flag
    // stay as they are.
    journal.resize(static_cast<std::size_t>(state.position));
    return true;
}

bool KtFakeDrawing::GetActuals(std::int32_t pen, std::int32_t* c, std::int32_t* w, std::int32_t* s) const
{
    // An unknown pen writes none of the outputs. For a known one, each null pointer just skips its
    // value.
    if (pen < 0 || static_cast<std::size_t>(pen) >= pens.size())
        return false;
    if (c)
        *c = pens[pen].colour;
    if (w)
        *w = pens[pen].width;
    if (s)
        *s = pens[pen].style;
    return true;
}

std::int32_t KtFakeDrawing::Merge(std::int32_t c, std::int32_t w, std::int32_t s)
{
    // The flag is tested before the search, so even a pen already in the table gives kNoRow.
    // MergeFLD does it the other way round.
    if (penMergeFails)
        return kNoRow;
    // Equal pens share a row: with the initial table, merging 0, 0, 0 returns row 0 and adds
    // nothing, while 1, 0, 0 becomes row 1.
    for (std::size_t i = 0; i < pens.size(); ++i)
        if (pens[i].colour == c && pens[i].width == w && pens[i].style == s)
            return static_cast<std::int32_t>(i);
    pens.push_back({c, w, s});
    return static_cast<std::int32_t>(pens.size() - 1);
}

namespace {
template <class V> std::string RowName(const V& rows, std::int32_t row)
{
    return row >= 0 && static_cast<std::size_t>(row) < rows.size() ? rows[row] : std::string();
}
} // namespace

std::string KtFakeDrawing::LayerName(std::int32_t layer) const { return RowName(layers, layer); }

bool KtFakeDrawing::LayerState(std::int32_t layer, std::uint32_t& state) const
{
    if (layer < 0 || static_cast<std::size_t>(layer) >= layers.size())
        return false;
    auto row = static_cast<std::size_t>(layer);
    // Whether the layer exists depends on layers alone, and layerStates may be shorter. With the
    // default tables, rows 0 to 2 all return true with state 0.
    state = row < layerStates.size() ? layerStates[row] : 0;
    return true;
}

bool KtFakeDrawing::LayerStyle(std::int32_t layer, std::int32_t& style) const
{
    if (layer < 0 || static_cast<std::size_t>(layer) >= layers.size())
        return false;
    auto row = static_cast<std::size_t>(layer);
    style = row < layerStyles.size() ? layerStyles[row] : 0;
    return true;
}

bool KtFakeDrawing::UserFind(const KtDbEntity* entity)
{
    return std::find(userSelection.begin(), userSelection.end(), entity) != userSelection.end();
}

void KtFakeDrawing::UserAdd(KtDbEntity* entity, bool /*redraw*/)
{
    // Adding an entity again keeps its first position and a single entry.
    if (!UserFind(entity))
        userSelection.push_back(entity);
}

bool KtFakeDrawing::FindLayer(const std::string& name, std::int32_t& layer) const
{
    for (std::size_t i = 0; i < layers.size(); ++i)
        if (layers[i] == name) {
            layer = static_cast<std::int32_t>(i);
            return true;
        }
    return false;
}

std::string KtFakeDrawing::FieldName(std::int32_t field) const
{
    return field >= 0 && static_cast<std::size_t>(field) < fields.size() ? fields[field].first : std::string();
}

KtField KtFakeDrawing::FieldDefinition(std::int32_t field) const
{
    return field >= 0 && static_cast<std::size_t>(field) < fields.size() ? fields[field].second : KtField{};
}

bool KtFakeDrawing::FindField(const std::string& name, std::int32_t& field) const
{
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i].first == name) {
            field = static_cast<std::int32_t>(i);
            return true;
        }
    return false;
}

std::int32_t KtFakeDrawing::MergeFLD(const std::string& name, const KtField& definition)
{
    std::int32_t row = 0;
    // An existing name wins even when the definitions differ: the stored one is kept and the new
    // one dropped. fieldMergeFails therefore affects new names only.
    if (FindField(name, row))
        return row;
    if (fieldMergeFails)
        return kNoRow;
    fields.emplace_back(name, definition);
    return static_cast<std::int32_t>(fields.size() - 1);
}

std::string KtFakeDrawing::PaletteRowName(std::int32_t row) const
{
    // The bound is the constant 256 and not the vector's size, so the palette must keep all the
    // rows the constructor made.
    return row >= 0 && row < 256 ? palette[row].first : std::string();
}

std::uint32_t KtFakeDrawing::GetRGB(std::int32_t row) const
{
    // The fallback can't be mistaken for one of the constructor's colours, which use the low 24
    // bits only.
    return row >= 0 && row < 256 ? palette[row].second : 0x01000000u;
}

bool KtFakeDrawing::FindPaletteRow(const std::string& name, std::int32_t& row) const
{
    for (std::size_t i = 0; i < palette.size(); ++i)
        if (palette[i].first == name) {
            row = static_cast<std::int32_t>(i);
            return true;
        }
    return false;
}

std::int32_t KtFakeDrawing::FindClosestRow(std::uint32_t rgb) const
{
    // Squared distance over the three low bytes; the top byte is ignored. The bytes are widened to
    // signed long first because an unsigned difference would wrap.
    auto dist = [](std::uint32_t a, std::uint32_t b) {
        long d = 0;
        for (int k = 0; k < 3; ++k) {
            long x = static_cast<long>((a >> (8 * k)) & 0xFF) - static_cast<long>((b >> (8 * k)) & 0xFF);
            d += x * x;
        }
        return d;
    };
    std::int32_t best = 0;
    // The strict comparison keeps the lowest row on a tie. For 0x000003 on the grey ramp, rows 0,
    // 1 and 2 are at 9, 6 and 9, so row 1 is returned.
    for (std::size_t i = 1; i < palette.size(); ++i)
        if (dist(palette[i].second, rgb) < dist(palette[best].second, rgb))
            best = static_cast<std::int32_t>(i);
    return best;
}

std::string KtFakeDrawing::StyleName(std::int32_t style) const { return RowName(styles, style); }

bool KtFakeDrawing::FindStyle(const std::string& name, std::int32_t& style) const
{
    for (std::size_t i = 0; i < styles.size(); ++i)
        if (styles[i] == name) {
            style = static_cast<std::int32_t>(i);
            return true;
        }
    return false;
}

bool KtFakeDrawing::ParseUserStyle(const std::string& name, std::int32_t& style) const
{
    // User rows are compared by their first 31 characters, so a longer name passed in never
    // matches, and of two rows alike in those characters the lower wins. Unlike FindStyle, a miss
    // overwrites the output, with 0.
    for (std::size_t i = 9; i < styles.size(); ++i)
        if (styles[i].substr(0, 31) == name) {
            style = static_cast<std::int32_t>(i);
            return true;
        }
    style = 0;
    return false;
}

std::string KtFakeDrawing::HatchName(std::int32_t hatch) const { return RowName(hatches, hatch); }

bool KtFakeDrawing::FindHatch(const std::string& name, std::int32_t& hatch) const
{
    for (std::size_t i = 0; i < hatches.size(); ++i)
        if (hatches[i] == name) {
            hatch = static_cast<std::int32_t>(i);
            return true;
        }
    return false;
}

bool KtFakeDrawing::ParseUserHatch(const std::string& name, std::int32_t& hatch) const
{
    for (std::size_t i = 18; i < hatches.size(); ++i)
        if (hatches[i].substr(0, 31) == name) {
            hatch = static_cast<std::int32_t>(i);
            return true;
        }
    // The fallback row on a miss is 1 here, not 0 as for styles.
    hatch = 1;
    return false;
}

KtGeMaterial* KtFakeDrawing::LoadCreateMaterial(KtLoad& load)
{
    std::int32_t kind = load.ReadInt();
    // For another kind only the kind has been consumed, and the rest of the record is still in the
    // stream.
    if (kind != 1)
        return nullptr;
    return new KtFakeMaterial(load.ReadInt());
}

KtGeMaterial* KtFakeDrawing::CreateColorMaterial(std::int32_t index, std::uint32_t, std::uint32_t, std::uint32_t)
{
    auto* m = new KtFakeMaterial(0);
    m->colorIndex = index;
    return m;
}

void KtFakeDrawing::SkipTexture(KtLoad& load)
{
    // The fake texture record: a 32-bit byte count, then the bytes.
    std::uint32_t n = load.ReadUInt();
    // The check has to come before the buffer is sized, as n comes straight from the stream and
    // could ask for nearly 4 GiB.
    load.CheckCount(n, 1, "texture");
    std::vector<std::uint8_t> skip(n);
    load.ReadExact(skip.data(), n, "texture");
}

bool KtFakeDrawing::ProgressCancelled(double percent)
{
    // Recorded before the test, so the percentage that cancels is in the list too. The default
    // threshold of 1e9 lets a normal run to 100 finish.
    progress.push_back(percent);
    return percent >= cancelAtPercent;
}

void KtFakeDrawing::ReportException(const std::exception& e, unsigned)
{
    reported.emplace_back(e.what());
}
