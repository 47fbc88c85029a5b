// The text's record body in the native drawing file, in the current form and
// in the old single-run form of version 402 and before.
#include "core/entities/KtDbText.h"

#include <cmath>

#include "core/entities/KtCurveAids.h"
#include "core/entities/KtDbDrawing.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "geometry/records/KtGeFont.h"
#include "platform/PfArchive.h"
#include "platform/PfTextCodec.h"

namespace {

using F = KtTextFragment;

constexpr double kZero = 1e-6;
constexpr std::uint32_t kOptionWrap = 0x1;
constexpr std::uint32_t kOptionTabs = 0x2;
// Files up to this version keep one run as a font and a string.
constexpr std::uint16_t kVersionOldText = 402;
// Version 401 files of revision below 2 keep the alignment in the flags.
constexpr std::uint16_t kVersionFlagAlignment = 401;
constexpr std::uint16_t kRevisionAlignmentRow = 2;
// Files before this version keep no wrap height.
constexpr std::uint16_t kVersionWrapHeight = 411;
constexpr std::int32_t kFlagAlignmentBits = 0x3F;
// The effects old records keep in the entity flags.
constexpr std::int32_t kOldBold = 0x1000, kOldItalic = 0x2000, kOldStrikeOut = 0x4000, kOldUnderline = 0x8000;
constexpr std::int32_t kOldEffects = 0xF000;
// The least bytes of one run record: an empty text, height, offset, an
// empty font name, colour and flags.
constexpr std::uint64_t kLeastRunBytes = 1 + 8 + 8 + 1 + 4 + 4;
constexpr std::size_t kOldFontName = 256;

} // namespace

void KtDbText::Save_CAD3D(KtSaveContext& ctx)
{
    KtDbEntity::Save_CAD3D(ctx);
    if (ctx.GetEntityFlags() & kRec3d)
        ctx.WritePoint3d(m_position);
    else
        ctx.WritePoint2d(AcGePoint2d(m_position.x, m_position.y));
    ctx.WriteAngle(m_rotation);
    ctx.WriteDouble(m_widthFactor);
    ctx.WriteInt(m_runs.GetSize());
    for (int i = 0; i < m_runs.GetSize(); ++i)
        m_runs[i].Save_CAD3D(ctx);
    ctx.WriteInt(m_alignment);
    const bool wrap = std::abs(m_wrapWidth) >= kZero, tabs = std::abs(m_tabWidth) >= kZero;
    ctx.WriteLong(static_cast<std::int32_t>((wrap ? kOptionWrap : 0u) | (tabs ? kOptionTabs : 0u)));
    if (wrap) {
        ctx.WriteDouble(m_wrapWidth);
        ctx.WriteDouble(m_wrapHeight);
    }
    if (tabs) {
        ctx.WriteLong(1);
        ctx.WriteDouble(m_tabWidth);
    }
}

void KtDbText::Load_CAD3D(KtLoad& load)
{
    KtDbEntity::Load_CAD3D(load);
    KtTextEntityHost& host = KtGetTextEntityHost();
    KtDbDrawing* dwg = load.GetDrawing();
    const std::uint16_t v = load.Version();
    KtGePoint3d position;
    if (load.GetEntityFlags() & kRec3d)
        load.ReadPoint3d(position);
    else
        load.ReadPoint2d(position);
    if (!kt_curves::IsFinite(position))
        throw PfArchiveError(PfArchiveCause::BadValue, "text: an insertion point that is not a number");
    KtTextFragmentArray runs;
    runs.SetParent(this);
    KtGeAngle rotation;
    double widthFactor = 1.0;
    if (v > kVersionOldText) {
        load.ReadAngle(rotation);
        if (!std::isfinite(double(rotation)))
            throw PfArchiveError(PfArchiveCause::BadValue, "text: a rotation that is not a number");
        widthFactor = kt_curves::ReadFiniteDouble(load, "text width factor");
        const std::int32_t n = load.ReadInt();
        if (n < 0)
            throw PfArchiveError(PfArchiveCause::BadValue, "text: a negative run count");
        load.CheckCount(static_cast<std::uint64_t>(n), kLeastRunBytes, "text runs");
        for (std::int32_t i = 0; i < n; ++i) {
            F run;
            run.Load_CAD3D(load);
            runs.Add(run);
        }
    } else {
        KtGeFont font;
        char name[kOldFontName] = "";
        font.Load_CAD3D(load, name, sizeof name);
        // Single-byte text is in the code page of the font, known only once
        // the old font is mapped to a row.
        std::string stored;
        bool wide = false;
        load.ReadStringBytes(stored, wide);
        const std::string provisional = wide ? stored : PfTextCodec::Windows1252ToUtf8(stored);
        const std::int32_t flags = Flags();
        std::uint32_t runFlags = 0;
        if (flags & kOldBold)
            runFlags |= F::kBold;
        if (flags & kOldItalic)
            runFlags |= F::kItalic;
        if (flags & kOldUnderline)
            runFlags |= F::kUnderline;
        if (flags & kOldStrikeOut)
            runFlags |= F::kStrikeOut;
        F run;
        run.SetHeight(font.Height());
        run.SetFont(static_cast<std::uint32_t>(font.FaceRow()));
        std::int32_t colour = 0;
        if (dwg && dwg->GetActuals(Pen(), &colour, nullptr, nullptr))
            run.SetColor(colour);
        widthFactor = font.WidthFactor();
        rotation = font.Rotation();
        m_property.SetFlags(flags & ~kOldEffects);
        int mapped = static_cast<int>(runFlags);
        const std::int32_t row = host.MapVectorFonts(dwg, name[0] ? name : nullptr, font.FaceRow(),
                                                     provisional.c_str(), mapped, widthFactor);
        if (row >= 0)
            run.SetFont(static_cast<std::uint32_t>(row));
        run.SetFlags(static_cast<std::uint32_t>(mapped));
        const std::string text = wide ? stored : PfTextCodec::CodePageToUtf8(run.GetCodePage(), stored);
        runs.SetToText(text.c_str(), run);
    }
    std::int32_t alignment = 0;
    if (v == kVersionFlagAlignment && load.TableRevision() < kRevisionAlignmentRow) {
        std::int32_t row = 0;
        if (host.FindAlignmentRow(static_cast<std::uint32_t>(Flags() & kFlagAlignmentBits), row))
            alignment = row;
        m_property.SetFlags(Flags() & ~kFlagAlignmentBits);
    } else {
        alignment = load.ReadInt();
    }
    // A row the alignment table lacks would place the box nowhere: such a
    // text is aligned at its lower left.
    std::uint32_t data = 0;
    if (!host.AlignmentData(alignment, data))
        alignment = 0;
    const std::uint32_t options = v > kVersionOldText ? static_cast<std::uint32_t>(load.ReadInt()) : 0u;
    double wrapWidth = 0.0, wrapHeight = 0.0;
    if (options & kOptionWrap) {
        wrapWidth = kt_curves::ReadFiniteDouble(load, "text wrap width");
        if (v > kVersionWrapHeight)
            wrapHeight = kt_curves::ReadFiniteDouble(load, "text wrap height");
    }
    double tabWidth = host.DrawingTabWidth(dwg);
    if (options & kOptionTabs) {
        const std::int32_t k = load.ReadInt();
        if (k >= 1) {
            const double t = kt_curves::ReadFiniteDouble(load, "text tab width");
            // No tab stops at all is no width a text can keep: it would be
            // written without tab data and come back with the drawing's.
            if (t >= kZero)
                tabWidth = t;
            load.CheckCount(static_cast<std::uint64_t>(k - 1), sizeof(double), "text tab widths");
            load.Seek(static_cast<std::int64_t>(k - 1) * 8, PfSeekFrom::Current);
        }
    }
    // Nothing of the text changes until the whole body is read.
    m_position = position;
    m_rotation = rotation;
    // A factor that is no positive number stretches nothing.
    m_widthFactor = widthFactor > 0.0 ? std::min(widthFactor, kMaxWidthFactor) : 1.0;
    m_runs = runs;
    m_runs.SetParent(this);
    if (v <= kVersionOldText && IsFormula())
        m_runs.CheckFormulas();
    m_alignment = alignment;
    m_wrapWidth = wrapWidth > 0.0 ? wrapWidth : 0.0;
    m_wrapHeight = wrapHeight > 0.0 ? wrapHeight : 0.0;
    m_tabWidth = tabWidth;
    SetExtentDirty();
    if (load.GetLoadFlags() & KtLoad::kLoadMerge)
        TransformBy(load.GetTransform());
    ClearCache();
}

bool KtDbText::IsGeometryValid()
{
    bool heightless = m_runs.GetSize() > 0 && !textString().empty();
    for (int i = 0; heightless && i < m_runs.GetSize(); ++i)
        heightless = m_runs[i].Height() == 0.0;
    if (!heightless)
        return KtDbEntity::IsGeometryValid();
    // As far from the origin as the centre of any entity may be.
    constexpr double kMaxCentre = 1.584e9;
    return kt_curves::IsFinite(m_position) && std::fabs(m_position.x) <= kMaxCentre &&
           std::fabs(m_position.y) <= kMaxCentre;
}
