// The entity record of the native file: the frame (kind, length, body) and
// the common part of every body.
#include "core/entities/KtDbEntity.h"

#include <cmath>

#include "core/entities/KtDbDimension.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbList.h"
#include "core/stream/CAD_File.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "geometry/ge/AcGeTol.h"
#include "geometry/hedron/KtGeMaterial.h"
#include "geometry/primitives/KtGePoint.h"
#include "platform/PfTextCodec.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr std::int32_t kNoRow = KtDbDrawing::kNoRow;
constexpr std::size_t kLayerNameChars = 255;
constexpr std::uint32_t kOldRecordFlags = 0x1FFF;       // every part present in old records
constexpr std::uint32_t kOldSymbolRecordFlags = 0x1FFE; // the same, without a nested list
constexpr std::int32_t kLastFixedStyle = 8;
constexpr std::int32_t kLastFixedHatch = 17;
constexpr std::int32_t kLastFixedColor = 15;
constexpr std::int32_t kWidthWithExtra = 28; // a width of 28 carries two values more
constexpr std::int32_t kMaxWidthOld = 5;     // widths an old stream can hold
constexpr std::int32_t kPatternNone = 0;
constexpr std::int32_t kPatternSolid = 1;
constexpr std::int32_t kPatternHatch = 2;
constexpr std::int32_t kPatternTexture = 3;
constexpr std::int32_t kPatternGradient = 6;
constexpr std::int32_t kColorMaterialIndex = -3;
constexpr std::uint16_t kVersionOldFrame = 402; // records without a kind, old flags
constexpr std::uint16_t kVersionOldColors = 403;
constexpr std::uint16_t kVersionMaterials = 410;
constexpr std::uint16_t kVersionGradients = 415;
constexpr std::int32_t kWidthVersion = 412; // streams up to this hold widths below 5 only
constexpr std::uint16_t kRevisionNamedRows = 4;
constexpr std::uint32_t kCauseGeneric = 1;
constexpr int kMaxNestedLists = 16;
constexpr std::uint32_t kCauseBadSeek = 9;

// Colours 8 to 15 sit at the top of the palette, in rows 248 to 255, and colours from 16 up move
// down by 8 to close the gap. Colour 10 gives row 250, colour 20 gives row 12, and 0 to 7 and
// negative values pass unchanged.
std::int32_t COLORtoPAL(std::int32_t colour)
{
    if (colour >= 8 && colour <= 15)
        return colour + 240;
    return colour >= 16 ? colour - 8 : colour;
}

// The inverse of COLORtoPAL for palette rows 0 to 255: row 250 gives colour 10, row 12 gives 20.
// The top range is tested first, since those rows would also pass the test for 8 and above.
std::int32_t PALtoCOLOR(std::int32_t row)
{
    if (row >= 248 && row <= 255)
        return row - 240;
    return row >= 8 ? row + 8 : row;
}

// Brings an angle into the range from 0 up to, but not including, a full turn. fmod keeps the
// sign, so negative remainders get one turn added.
double NormalizedTurn(double a)
{
    double r = std::fmod(a, KtGeAngle::kTwoPi);
    if (r < 0)
        r += KtGeAngle::kTwoPi;
    // A tiny negative remainder such as -1e-20 rounds to exactly one turn when the turn is added,
    // which would fall outside the range; it becomes 0.
    return r >= KtGeAngle::kTwoPi ? 0.0 : r;
}

std::string CutChars(std::string text, std::size_t chars)
{
    if (text.size() <= chars)
        return text; // no more bytes than characters allowed
    text.resize(PfTextCodec::CharsToBytes(text, chars));
    return text;
}

[[noreturn]] void ThrowMessage(KtLoad& load, unsigned cause, unsigned id, const std::string& arg)
{
    std::string name = load.GetName();
    CAD_FileErrorThrow(static_cast<int>(cause), -1, name.c_str(), id, arg.c_str());
}

[[noreturn]] void ThrowDamaged(KtLoad& load, unsigned cause)
{
    ThrowMessage(load, cause, kIdsUnexpectedEndOfFileReading, load.GetName());
}

// Name and RGB are both read before the drawing is tested, so the stream advances equally without
// one. A row of the same name wins whatever its RGB; the RGB only picks the closest row when the
// name is unknown.
std::int32_t ReadPaletteRow(KtLoad& load, KtDbDrawing* dwg)
{
    std::string name = load.ReadString();
    std::uint32_t rgb = load.ReadUInt();
    if (!dwg)
        return 0;
    std::int32_t row = 0;
    if (dwg->FindPaletteRow(name, row))
        return row;
    return dwg->FindClosestRow(rgb);
}

void WritePaletteRow(KtSaveContext& ctx, KtDbDrawing* dwg, std::int32_t row)
{
    ctx.WriteString(dwg ? dwg->PaletteRowName(row) : std::string());
    ctx.WriteULong(dwg ? dwg->GetRGB(row) : 0u);
}

bool IsSymbolClass(const KtDbEntity& e)
{
    return std::string(e.GetRuntimeClass().name) == "KtDbSymbol";
}

// The kinds whose damaged record (a body cut short, a value that is not a
// number, a body its length disagrees with) is passed over to its end and
// counted with the records of unknown kinds, so that one bad dimension or
// face list does not cost the rest of the file.
bool SkipsDamagedBody(const KtDbEntity& entity)
{
    return dynamic_cast<const KtDbDimension*>(&entity) != nullptr || entity.GetTYPE() == KtDbEntity::kTypeHedron;
}

} // namespace

// ---- Writing -----------------------------------------------------------------

void KtDbEntity::Save_CAD3D(KtSaveContext& ctx)
{
    KtDbDrawing* dwg = ctx.GetDrawing();
    // These zeros stand when there is no drawing or no pen, and a zero keeps its part out of the
    // record; the reader starts from the same zeros.
    std::int32_t c = 0, w = 0, s = 0;
    // A symbol definition carries no pen: its record has no colour, width
    // or style, and the pen table has no row to be asked about.
    if (dwg && Pen() != kNoRow)
        dwg->GetActuals(Pen(), &c, &w, &s);
    const std::uint32_t mode = Mode() & ~kModeTransient;
    const double styleScale = m_property.StyleScale();
    const std::int32_t method = m_property.PatternMethod();
    const std::int32_t index = m_property.PatternIndex();

    std::uint32_t flags = 0;
    if (c != 0)
        flags |= kRecColor;
    // A stream of version 412 or lower gets only widths below 5: width 4 is written, while width 5
    // is left out and reads back as 0. From 413 on, a non-zero width is always written.
    if (w != 0 && (ctx.GetVersion() > kWidthVersion || w < kMaxWidthOld))
        flags |= kRecWidth;
    if (s != 0)
        flags |= kRecStyle;
    if (std::fabs(styleScale - 1.0) > AcGeContext::gTol.equalPoint())
        flags |= kRecStyleScale;
    if (mode != 0)
        flags |= kRecMode;
    if (Flags() != 0)
        flags |= kRecFlags;
    if (method != kPatternNone)
        flags |= kRecPattern;
    flags |= m_fields.RecordFlags();
    if (m_rnf != 0)
        flags |= kRecRNF;
    if (Is3D())
        flags |= kRec3d;
    // The pointer is tested along with HasMaterial because this bit alone later decides that
    // m_material is dereferenced.
    if (HasMaterial() && m_material)
        flags |= kRecMaterial;
    ctx.SetEntityFlags(flags);

    ctx.WriteULong(flags);
    // An entity without a layer row is written on the drawing's current layer, because the reader
    // normally looks the name up and ends the load when it finds no such layer.
    std::int32_t layer = Layer() == kNoRow && dwg ? dwg->CurrentLayer() : Layer();
    if (const std::string* stored = dwg ? dwg->StoredLayerName(layer) : nullptr)
        ctx.WriteString(*stored);
    else
        ctx.WriteString(dwg ? dwg->LayerName(layer) : std::string());
    if (flags & kRecColor) {
        ctx.WriteInt(c);
        // Colours above 15 depend on the drawing's palette, so the name and RGB of their row
        // follow the number. Colour 20 writes 20 and then row 12; the reader finds a row in its
        // own palette and turns it back into a colour.
        if (c > kLastFixedColor)
            WritePaletteRow(ctx, dwg, COLORtoPAL(c));
    }
    if (flags & kRecWidth)
        ctx.WriteInt(w);
    if (flags & kRecStyle) {
        ctx.WriteInt(s);
        if (s > kLastFixedStyle)
            ctx.WriteString(dwg ? dwg->StyleName(s) : std::string());
    }
    if (flags & kRecStyleScale)
        ctx.WriteDouble(styleScale);
    if (flags & kRecMode)
        ctx.WriteLong(static_cast<std::int32_t>(mode));
    if (flags & kRecFlags)
        ctx.WriteLong(Flags());
    if (flags & kRecPattern) {
        ctx.WriteInt(method);
        switch (method) {
        case kPatternSolid:
            // For solid and gradient patterns the index is already a palette row, so it is written
            // without COLORtoPAL, and the reader likewise takes the row as it comes.
            WritePaletteRow(ctx, dwg, index);
            break;
        case kPatternHatch:
            // The name goes first and the index last. The reader must hold the name until it sees
            // the index, since only an index above 17 is resolved by name.
            ctx.WriteString(dwg ? dwg->HatchName(index) : std::string());
            ctx.WriteDouble(m_property.HatchScale());
            ctx.WriteAngle(KtGeAngle(NormalizedTurn(static_cast<double>(m_property.HatchAngle()))));
            ctx.WritePoint3d(AcGePoint3d(0.0, 0.0, 0.0)); // a place kept, always the origin
            ctx.WriteInt(index);
            break;
        case kPatternTexture:
            break;
        case kPatternGradient:
            ctx.WriteInt(m_property.GradientType());
            WritePaletteRow(ctx, dwg, index);
            break;
        default:
            ctx.WriteInt(index);
            break;
        }
    }
    if (flags & kRecMaterial)
        m_material->Save_CAD3D(ctx);
    m_fields.Save_CAD3D(ctx, flags);
    if (flags & kRecRNF)
        ctx.WriteULong(m_rnf);
}

// Writes the frame that ReadEntity takes apart: kind, class name where needed, body length, body.
// A kind above kMaxFramedType is written as kNoType followed by the class name; streams up to
// version 402 have no kind number and always carry the name.
int KtDbEntity::WriteEntity(KtSaveContext& ctx)
{
    std::int32_t kind = GetTYPE(ctx);
    bool byName = kind == kNoType || kind > kMaxFramedType;
    if (ctx.GetVersion() > kVersionOldFrame)
        ctx.WriteInt(byName ? kNoType : kind);
    if (byName || ctx.GetVersion() <= kVersionOldFrame)
        ctx.WriteString(GetRuntimeClass().name);
    // The length is put in place after the body instead of writing the body
    // twice; the bytes are the same.
    std::uint64_t length = ctx.BeginLength();
    Save_CAD3D(ctx);
    ctx.EndLength(length);
    return 1;
}

// ---- Reading ---------------------------------------------------------------------

void KtDbEntity::Load_CAD3D(KtLoad& load)
{
    // A material left from before must go first, since a record without one would otherwise leave
    // it in place.
    m_material.reset();
    KtDbDrawing* dwg = load.GetDrawing();
    // Once an entity: a drawing's entities are one record of its file, and
    // the bar moves and Escape is heard while they are read.
    if (load.UserCancelled() || (dwg && dwg->ProgressCancelled(load.GetPercentRead()))) {
        std::string name = load.GetName();
        ThrowMessage(load, kCauseGeneric, kIdsUserCancelledFileOpenOf, name);
    }
    const std::uint16_t version = load.Version();
    std::uint32_t flags = 0;
    // Three cases: above version 402 the stored word counts; up to 402 the word is read to move
    // past it but replaced by the fixed set; an old symbol record has no word at all, so nothing
    // may be read for it.
    if (version > kVersionOldFrame || !IsSymbolClass(*this)) {
        flags = load.ReadUInt();
        if (version <= kVersionOldFrame)
            flags = kOldRecordFlags;
    } else {
        flags = kOldSymbolRecordFlags;
    }
    load.SetEntityFlags(flags);

    if (flags & kRecNestedList) {
        // Old files kept a list inside some records; it is read and dropped.
        // Lists nest no deeper than drawings ever did, so a damaged file
        // cannot recurse the reader off its stack.
        thread_local int depth = 0;
        // The destructor takes the count back even when the nested load throws, so a failed file
        // does not use up depth for the next one on this thread. Sixteen lists may be open at
        // once; the seventeenth ends the load.
        struct Depth {
            int& d;
            explicit Depth(int& x) : d(++x) {}
            ~Depth() { --d; }
        } guard(depth);
        if (depth > kMaxNestedLists)
            ThrowDamaged(load, kCauseGeneric);
        KtDbList nested(dwg, KtDbList::kKindScratch, this);
        // Dropped whole: what it left out is no loss of its own.
        const std::uint64_t unusable = load.UnusableEntities();
        nested.Load_CAD3D(load);
        load.SetUnusableEntities(unusable);
    }

    std::string layerName = CutChars(load.ReadString(), kLayerNameChars);
    // The layer stays kNoRow when the load flags switch layers off or there is no drawing.
    // Otherwise an unknown name ends the load instead of moving the entity to another layer.
    std::int32_t layer = kNoRow;
    if (!(load.GetLoadFlags() & KtLoad::kLoadNoLayers) && dwg && !dwg->FindLayer(layerName, layer))
        ThrowMessage(load, kCauseGeneric, kIdsNonexistantLayerReferenced, layerName);

    std::int32_t c = 0;
    if (flags & kRecColor) {
        c = load.ReadInt();
        if (c == -2)
            c = -1;
        else if (c < -2)
            c = 0;
        // Before version 403 a palette row follows every colour from 0 up, later only those above
        // 15. Negative colours have none. Without a drawing the row is still read, but the colour
        // keeps its stored number.
        if (c >= 0 && (version < kVersionOldColors || c > kLastFixedColor)) {
            std::int32_t row = ReadPaletteRow(load, dwg);
            if (dwg)
                c = PALtoCOLOR(row);
        }
    }
    std::int32_t w = 0;
    if (flags & kRecWidth) {
        w = load.ReadInt();
        if (w == -2)
            w = -1;
        // The two extra values are read only to stay in step with the stream. This must come
        // before the next test, which turns 28 and anything above it into 0.
        if (w == kWidthWithExtra) {
            load.ReadDouble();
            load.ReadInt();
        }
        if (w >= kWidthWithExtra)
            w = 0;
    }
    std::int32_t s = 0;
    double styleScale = 1.0;
    // A style name the drawing does not know, or a missing drawing, gives style 0 rather than
    // ending the load.
    auto userStyle = [&](const std::string& name) {
        std::int32_t row = 0;
        if (!dwg || !dwg->ParseUserStyle(name, row))
            row = 0;
        return row;
    };
    if (version > kVersionOldFrame) {
        if (flags & kRecStyle) {
            s = load.ReadInt();
            if (s == -2)
                s = -1;
            if (s > kLastFixedStyle)
                s = userStyle(load.ReadString());
        }
        if (flags & kRecStyleScale)
            styleScale = load.ReadDouble();
    } else if (flags & kRecStyle) {
        // In old records the name and scale always come with the style. A version 401 stream with
        // a table revision below 4 stops there and is resolved by name alone; the others add a
        // number, and the name counts only when that number exceeds 8.
        std::string name = load.ReadString();
        styleScale = load.ReadDouble();
        if (version == HvArchive::kVersion401 && load.TableRevision() < kRevisionNamedRows) {
            if (!dwg || !dwg->FindStyle(name, s))
                s = 0;
        } else {
            s = load.ReadInt();
            if (s == -2)
                s = -1;
            if (s > kLastFixedStyle)
                s = userStyle(name);
        }
    } else if (flags & kRecStyleScale) {
        styleScale = load.ReadDouble();
    }
    if (!std::isfinite(styleScale))
        ThrowDamaged(load, kCauseGeneric);

    std::int32_t pen = 0;
    if (dwg) {
        // Colour, width and style become one pen row of this drawing. The row number itself is
        // never in the file, as it only has meaning within one drawing.
        pen = dwg->Merge(c, w, s);
        if (pen == kNoRow)
            ThrowMessage(load, kCauseGeneric, kIdsCantLoadEntityProperties, std::string());
    }
    std::int32_t mode = 0, entityFlags = 0;
    if (flags & kRecMode)
        load.ReadLong(mode);
    if (flags & kRecFlags)
        load.ReadLong(entityFlags);

    std::int32_t method = kPatternNone, index = 0, gradientType = 0;
    // A record without a hatch pattern keeps the scale and angle the entity already has, as they
    // are set again at the end in either case.
    double hatchScale = m_property.HatchScale();
    double hatchAngle = static_cast<double>(m_property.HatchAngle());
    if (flags & kRecPattern) {
        method = load.ReadInt();
        switch (method) {
        case kPatternNone:
            break;
        case kPatternSolid:
            index = ReadPaletteRow(load, dwg);
            // A solid fill gets a material made from its colour, unless the record brings its own.
            // That takes both the material bit and a version above 410, the same test that guards
            // the material read further down.
            if (!(version > kVersionMaterials && (flags & kRecMaterial)) && dwg)
                m_material.reset(dwg->CreateColorMaterial(kColorMaterialIndex, 0, 0, 0));
            break;
        case kPatternHatch: {
            std::string name = load.ReadString();
            hatchScale = std::fabs(load.ReadDouble());
            KtGeAngle angle;
            load.ReadAngle(angle);
            KtGePoint3d ignored;
            // The point is a kept place in the record: it has to be read to reach the index behind
            // it, and its value is dropped.
            load.ReadPoint3d(ignored);
            if (version == HvArchive::kVersion401 && load.TableRevision() < kRevisionNamedRows) {
                if (!dwg || !dwg->FindHatch(name, index))
                    index = 1;
            } else {
                index = load.ReadInt();
                if (index > kLastFixedHatch && (!dwg || !dwg->ParseUserHatch(name, index)))
                    index = 1;
            }
            if (!std::isfinite(hatchScale))
                ThrowDamaged(load, kCauseGeneric);
            hatchAngle = NormalizedTurn(static_cast<double>(angle));
            break;
        }
        case kPatternTexture:
            if (version > kVersionMaterials) {
                if (!dwg)
                    ThrowMessage(load, kCauseGeneric, kIdsCantLoadEntityProperties, std::string());
                // The texture is passed over and the index stays 0. Only the drawing can do this,
                // so without one the load ends, as the rest of the record could not be found.
                dwg->SkipTexture(load);
            } else {
                index = load.ReadInt();
            }
            break;
        case kPatternGradient:
            if (version >= kVersionGradients)
                gradientType = load.ReadInt();
            index = ReadPaletteRow(load, dwg);
            break;
        default:
            index = load.ReadInt();
            break;
        }
    }
    if ((flags & kRecMaterial) && version > kVersionMaterials) {
        if (!dwg)
            ThrowMessage(load, kCauseGeneric, kIdsCantLoadEntityProperties, std::string());
        m_material.reset(dwg->LoadCreateMaterial(load));
    }
    m_fields.Load_CAD3D(load, flags);
    if (flags & kRecRNF)
        m_rnf = load.ReadUInt();

    // The property record is set only after every part has been read, so an exception on the way
    // leaves it as it was. The material, fields and m_rnf are filled directly and do not have this
    // protection.
    m_property.SetPen(pen);
    m_property.SetLayer(layer);
    m_property.SetMode(static_cast<std::uint32_t>(mode));
    m_property.SetFlags(entityFlags);
    m_property.SetStyleScale(styleScale); // kept with its sign
    m_property.SetPattern(method, index);
    m_property.SetHatchScale(hatchScale);
    m_property.SetHatchAngle(KtGeAngle(hatchAngle));
    m_property.SetGradientType(gradientType);
}

// Returns the entity, owned by the caller, or null when the record was passed over: its class is
// unknown, creating it failed, or its body is damaged and SkipsDamagedBody allows that. On null
// the reader stands at the next record, so the caller can go on; other damage throws.
std::unique_ptr<KtDbEntity> KtDbEntity::ReadEntity(KtLoad& load, const KtDbClass* /*base*/)
{
    KtDbDrawing* dwg = load.GetDrawing();
    std::int32_t kind = kNoType;
    const KtDbClass* cls = nullptr;
    // Up to version 402 no number is read, so kind stays kNoType and the class is found by name.
    // An error here always ends the load, because without the length there is no record end to
    // skip to.
    try {
        if (load.Version() > kVersionOldFrame)
            kind = load.ReadInt();
        if (kind == kNoType)
            cls = KtDbClassRegistry::FindByName(load.ReadString());
        else
            cls = KtDbClassRegistry::FindByType(kind);
    } catch (const PfArchiveError&) {
        ThrowDamaged(load, kCauseGeneric);
    }
    std::unique_ptr<KtDbEntity> entity;
    if (cls) {
        try {
            entity = cls->create();
        } catch (const std::exception& e) {
            // A failure to create the object is reported but not passed on; the record is then
            // skipped by its length like one of an unknown class.
            if (dwg)
                dwg->ReportException(e, kIdsOpen);
        }
    }
    std::uint32_t length = 0;
    try {
        length = load.ReadUInt();
    } catch (const PfArchiveError&) {
        ThrowDamaged(load, kCauseGeneric);
    }
    const std::uint64_t start = load.GetPosition();
    // The end counts from just behind the length field. The sum is made in 64 bits, so it does not
    // wrap in a large file: 4,000,000,000 plus 400,000,000 already exceeds 32 bits.
    const std::uint64_t end = start + length;
    // Tested before the body is read or skipped, since every later seek relies on the end lying
    // within the file.
    if (length > load.BytesLeft()) {
        load.Seek(0, PfSeekFrom::End);
        ThrowDamaged(load, kCauseBadSeek);
    }
    if (!entity) {
        load.Seek(static_cast<std::int64_t>(end), PfSeekFrom::Begin);
        return nullptr;
    }
    try {
        entity->Load_CAD3D(load);
    } catch (const PfArchiveError&) {
        // Moving to the record's end comes before the choice between skipping and throwing, so
        // both leave the reader at the same place. The half-filled entity is destroyed on either
        // path.
        load.Seek(static_cast<std::int64_t>(end), PfSeekFrom::Begin);
        if (SkipsDamagedBody(*entity))
            return nullptr;
        ThrowDamaged(load, kCauseBadSeek);
    } catch (const KtFileException&) {
        // This exception goes on to the caller unchanged, even for the kinds that SkipsDamagedBody
        // would pass over; only the reader's position is put right first.
        load.Seek(static_cast<std::int64_t>(end), PfSeekFrom::Begin);
        throw;
    }
    // With a body starting at 1000 and a length of 200, the reader must stop at exactly 1200;
    // stopping at 1180 or 1210 counts as damage, although every single read succeeded.
    if (load.GetPosition() != end) {
        // The body and its length disagree: the record is damaged. The
        // reader stands at the record's end, where the next one begins.
        load.Seek(static_cast<std::int64_t>(end), PfSeekFrom::Begin);
        if (SkipsDamagedBody(*entity))
            return nullptr;
        ThrowDamaged(load, kCauseBadSeek);
    }
    // Recorded only once the body has proved complete, so the undo record never refers to an
    // entity that is dropped above. The drawing gets a plain pointer; ownership stays with the
    // returned one.
    if ((load.GetLoadFlags() & KtLoad::kLoadRecordUndo) && dwg)
        dwg->UndoRecordAdd(entity.get());
    return entity;
}
