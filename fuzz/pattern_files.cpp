// The readers of line styles and hatch patterns under any bytes: the ".LIN"
// and ".PAT" text files, the line style and hatch pattern records, and the
// two tables' records of the native file (first byte: which one).
// A text reader adds only named, valid definitions of names the table did
// not have, with names of valid UTF-8 no longer than a line holds; a record
// either throws the stream's error or reads a definition that writes and
// reads back to the same bytes. Every pattern read is then drawn as a fill
// of a square with an island into a small image, at a few hatch scales and
// rotations, and must end at once without touching pixels outside the
// square.
#include "fuzz/support/FuzzSeeds.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/render/KtDC.h"
#include "core/render/KtView.h"
#include "core/render/KtViewHosts.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblPatternFiles.h"
#include "core/tables/KtTblStyle.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGeVertex.h"
#include "platform/PfArchive.h"
#include "platform/PfDrawTarget.h"
#include "platform/PfFile.h"
#include "platform/PfTextCodec.h"

namespace {

std::string Le32(uint32_t v)
{
    return std::string(reinterpret_cast<const char*>(&v), 4);
}
std::string Le64(double v)
{
    return std::string(reinterpret_cast<const char*>(&v), 8);
}
std::string Str(const std::string& s)
{
    return char(s.size()) + s;
}
std::string StyleRecord(const std::vector<double>& segments)
{
    std::string out = Str("Garden.lin") + Str("Hedge") + Le64(0) + Le64(0) + Le64(0) + Le64(0.5) + Le64(1);
    out += Le32(uint32_t(segments.size()));
    for (double s : segments)
        out += Le64(s);
    return out;
}

// A hatch line record: the style's record, then the angle; the loop is
// the sum of the segments unless given.
std::string Family(const std::vector<double>& segments, double dx, double dy, double ox, double angle,
    double loop = -1)
{
    double sum = 0;
    for (double v : segments)
        sum += std::fabs(v);
    std::string out = Str("") + Str("") + Le64(ox) + Le64(0) + Le64(dx) + Le64(dy) + Le64(loop < 0 ? sum : loop);
    out += Le32(uint32_t(segments.size()));
    for (double v : segments)
        out += Le64(v);
    return out + Le64(angle);
}

template <class T> std::vector<uint8_t> Saved(const T& value)
{
    PfMemFile file;
    {
        KtSaveContext save(nullptr, &file, 0);
        value.Save_CAD3D(save);
        save.Flush();
    }
    return file.GetData();
}

// The definition reads from bytes, or the stream's error.
template <class T> bool Read(T& value, const std::vector<uint8_t>& bytes)
{
    PfMemFile file(bytes);
    KtLoad load(nullptr, &file, 0);
    try {
        value.Load_CAD3D(load);
    } catch (const PfArchiveError&) {
        return false;
    }
    return true;
}

void CheckStyle(const KtLineStyle& style)
{
    if (style.segmentCount() < 0 || style.segmentCount() > KtLineStyle::kMaxSegments)
        std::abort();
    for (int i = 0; i < style.segmentCount(); ++i)
        if (!std::isfinite(style.segment(i)))
            std::abort();
    if (!std::isfinite(style.loopLength()))
        std::abort();
}

template <class T> void CheckRoundTrip(const T& value)
{
    const std::vector<uint8_t> once = Saved(value);
    T again;
    if (!Read(again, once) || Saved(again) != once)
        std::abort();
}

void FillWith(KtHatchPattern& pattern, unsigned char how);

void CheckName(const std::string& name)
{
    // A line holds 254 bytes; read as Windows-1252 each of them may take up to
    // three bytes of UTF-8, so the bound is on characters.
    if (name.empty() || !PfTextCodec::IsValidUtf8(name) || PfTextCodec::CodePointCount(name) > 254 ||
        PfTextCodec::CodePointCount(name) > kPatternNameChars)
        std::abort();
}

// The user rows are named, of names each once, and own what they should.
template <class Definition> void CheckRows(KtTblPatterns& table, int first, bool fromText, const char* file)
{
    for (int row = first; row < table.GetBase() + table.GetCount(); ++row) {
        KtRow* r = table.GetRowPtr(row);
        CheckName(r->Name());
        // A name is read once: no user row before this one has it.
        if (table.FindUserRow(r->Name()) != row)
            std::abort();
        auto* definition = dynamic_cast<Definition*>(r->GetObjectPtr());
        if (!definition)
            std::abort();
        if constexpr (std::is_same_v<Definition, KtTblLineStyle>) {
            CheckStyle(*definition);
            if (fromText && (!definition->isValid() || definition->fileName() != file))
                std::abort();
            CheckRoundTrip<KtLineStyle>(*definition);
        } else {
            for (int i = 0; i < definition->hatchLineCount(); ++i)
                CheckStyle(*definition->hatchLinePtr(i));
            if (fromText && (!definition->isValid() || definition->name() != r->Name() || definition->fileName() != file))
                std::abort();
            CheckRoundTrip<KtHatchPattern>(*definition);
            if (row < first + 4)
                FillWith(*definition, static_cast<unsigned char>(row));
        }
    }
}

// A drawing of one black pen whose hatch table row 18 is the pattern.
class PatternDrawing : public KtEmptyViewDrawing, public KtDCDrawing {
public:
    KtHatchPattern* pattern = nullptr;
    KtDCDrawing* RenderTables() override { return this; }
    bool GetPen(int32_t, int32_t, const KtDCParentList*, KtPen& out) override
    {
        out = KtPen();
        return true;
    }
    bool GetPenRows(int32_t, int32_t, const KtDCParentList*, int32_t& colour, int32_t& width, int32_t& style) override
    {
        colour = width = style = 0;
        return true;
    }
    int32_t MergePen(int32_t, int32_t, int32_t) override { return 1; }
    COLORREF ColorRGB(int32_t, int32_t) override { return 0; }
    COLORREF PaletteRGB(int32_t, int32_t) override { return 0; }
    int32_t FindClosestColorRow(COLORREF) override { return 0; }
    bool BuiltinStyle(int32_t, KtStyle&) override { return false; }
    KtLineStyle* UserLineStyle(int32_t) override { return nullptr; }
    int32_t WidthRow(int32_t) override { return 1; }
    bool FontRecord(int32_t, KtGeFontRecord&) override { return false; }
    double GlobalLineScaleFactor() override { return 1; }
    double DrawingScale() override { return 1; }
    int32_t SplineSegments() override { return 8; }
    int32_t FittedRenderDepth() override { return 2; }
    int32_t EllipseSegments() override { return 16; }
    KtGePoint2d GridLines() override { return KtGePoint2d(1, 1); }
    using KtEmptyViewDrawing::Transform;
    const KtTransform* Transform() override { return nullptr; }
    bool HatchRow(int32_t row, KtHatchPattern*& out) override
    {
        out = row == 18 ? pattern : nullptr;
        return row == 18;
    }
};

// Fills the square (2, 2)-(6, 6) with the island (3, 3)-(5, 5) in the
// pattern on 64 x 64 pixels of a view of (0, 0)-(8, 8); nothing may fall
// outside the square's pixels, which stay white. The bits of how choose:
// 1 printing, 0xE the hatch scale, 0x30 the rotation.
void FillWith(KtHatchPattern& pattern, unsigned char how)
{
    constexpr int kSide = 64;
    PatternDrawing drawing;
    drawing.pattern = &pattern;
    std::unique_ptr<PfDrawTarget> image = PfDrawTarget::Image(kSide, kSide, 96);
    image->FillRect(PfRect{0, 0, kSide, kSide}, 0xFFFFFF);
    KtView view(&drawing, 0, nullptr, nullptr, nullptr);
    KtGeBox2d box(0, 0, 8, 8);
    view.SetView2d(CRect(0, 0, kSide, kSide), box, nullptr);
    view.SetRenderType(8);
    KtDC dc;
    dc.SetView(&view);
    if (dc.Attach(image.get(), how & 1, 0) != 1)
        std::abort();
    std::vector<KtGePoint3d> points = {{2, 2, 0}, {6, 2, 0}, {6, 6, 0}, {2, 6, 0}, {3, 3, 0}, {5, 3, 0}, {5, 5, 0},
        {3, 5, 0}};
    std::vector<KtGeVertex> vertices(points.size());
    vertices[4].flags = KtGeVertex::kLoopHeader;
    KtGePoly poly;
    poly.m_flags = KtGePoly::kClosed | KtGePoly::kHasVertexData;
    poly.m_count = uint32_t(points.size());
    poly.m_points = points.data();
    poly.m_vertices = vertices.data();
    const double scales[] = {1.0, 0.0, 1e-300, 1e300, std::nan(""), 0.25, 4.0, -1.0};
    const double turns[] = {0.0, 0.5, std::nan(""), 1e300};
    dc.SetPen(1, 0, 0);
    dc.SetHatchScale(scales[(how >> 1) & 7]);
    dc.SetHatchRotation(KtGeAngle(turns[(how >> 4) & 3]));
    dc.SetPattern(2, 18);
    dc.DrawPattern(poly, 0, 0);
    CPoint lo, hi;
    if (!dc.MapXYZ_WCtoDC(KtGePoint3d(2, 6, 0), lo) || !dc.MapXYZ_WCtoDC(KtGePoint3d(6, 2, 0), hi))
        std::abort();
    dc.Detach(0);
    image->Finish();
    // The square's pixels and one of pen on either side.
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            if ((x < lo.x - 1 || x > hi.x + 1 || y < lo.y - 1 || y > hi.y + 1) &&
                (image->GetPixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                std::abort();
}

void DropUserRows(KtTbl& table, int first)
{
    while (table.GetBase() + table.GetCount() > first)
        table.DeleteRow(table.GetBase() + table.GetCount() - 1);
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    using namespace std::string_literals;
    std::string header;
    for (int i = 0; i < 40; ++i)
        header += "*N" + std::to_string(i) + ",d\nA,.5,-.25\n";
    return {
        "L;; garden\n*HEDGE,Hedge __ . __\nA,.5,-.25,0,-.25\n*PATH, Path\r\nA, 1.0, -0.5\r\n",
        "L*FENCE,posts\nA,.5,-.2,[\"X\",STANDARD,S=.1],-.2\n*ONE,x\nA,.75\n*hedge,again\nA,1,-1\n",
        "L*X,x\nA,1e309,nan,inf,-.25,,,\n*Caf\xe9,1252\nA,.5,-.25\n*" + std::string(300, 'N') + ",long\nA,1,-1\n",
        "L*X\0Y,nul\nA,.5,-.25\0,9\n;"s + std::string(400, 'c') + "*Y,y\nA,1,-1\n",
        "L" + header,
        "P; garden\n*BRICK,Brick running bond\n0, 0,0, 0,.25\n90, 0,0, .25,.25, .25,-.25\n*GRAVEL,Loose\n45,0,0,0,.125\n",
        "P*FLAT,no spacing\n0,0,0,1,0\n*,empty\n0,0,0,0,1\n*P,d\n,0,0,0,1\n1e309,nan,0,0,1,1,-1,1,-1,1,-1,1,-1\n",
        "S" + StyleRecord({0.5, -0.25}),
        "S" + StyleRecord({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}),
        "S" + StyleRecord({}).substr(0, 59) + Le32(0x80000000u),
        "H" + Str("Brick") + Str("") + Str("") + Le32(1) + Le32(1) + StyleRecord({1, -1}) + Le64(0.5),
        "H" + Str("Gravel") + Str("") + Str("") + Le32(0) + Le32(0) + Le32(4) + "BM\1\2",
        "H" + Str("Huge") + Str("") + Str("") + Le32(0) + Le32(0) + Le32(0xFFFFFFFFu),
        // Families that draw: dashed, dotted, turned, shifted, and those
        // whose numbers are no numbers or too small to lay.
        "H" + Str("Lattice") + Str("") + Str("") + Le32(0) + Le32(2) + Family({0.25, -0.125, 0, -0.125}, 0.5, 0.25, 0, 0.5) +
            Family({}, 0, 0, 0, 1.5707963267948966) + "\x00",
        "H" + Str("Lattice") + Str("") + Str("") + Le32(0) + Le32(2) + Family({0.25, -0.125, 0, -0.125}, 0.5, 0.25, 0, 0.5) +
            Family({}, 0, 0.25, 0, 1.5707963267948966) + "\x1c",
        "H" + Str("Shifted") + Str("") + Str("") + Le32(1) + Le32(1) + Family({0.5, -0.25}, 0.125, 0.375, 0.1, 0.75) + "\x31",
        "H" + Str("Fine") + Str("") + Str("") + Le32(0) + Le32(1) + Family({1e-300, -1e-300}, 0, 0.5, 0, 0, 1e-300) + "\x00",
        "H" + Str("Flat") + Str("") + Str("") + Le32(0) + Le32(2) + Family({0.5, -0.5}, 0, 0, 0, 0) +
            Family({}, 0, 0.5, 0, 0) + "\x01",
        "H" + Str("NoNumbers") + Str("") + Str("") + Le32(0) + Le32(3) +
            Family({0.5, -0.5}, std::nan(""), 0.5, std::nan(""), 0) + Family({}, 0, INFINITY, 0, INFINITY) +
            Family({0.5, -0.5}, 0, 0.5, 0, 0, std::nan("")) + "\x25",
        "H" + Str("Counts") + Str("") + Str("") + Le32(0) + Le32(0x80000000u) + Family({}, 0, 0.5, 0, 0),
        "H" + Str("Minus") + Str("") + Str("") + Le32(0) + Le32(0xFFFFFFFFu) + Family({}, 0, 0.5, 0, 0),
        "H" + Str("Past") + Str("") + Str("") + Le32(0) + Le32(3) + Family({}, 0, 0.5, 0, 0),
        "H" + Str("Fourteen") + Str("") + Str("") + Le32(0) + Le32(1) +
            Family({0.25, -0.125, 0, -0.125, 0.25, -0.125, 0, -0.125, 0.25, -0.125, 0, -0.125, 0.5, -0.5}, 0.1, 0.3,
                0, 0.2) + "\x00",
        "H" + Str("Dense") + Str("") + Str("") + Le32(0) + Le32(1) + Family({0.001, -0.001}, 0, 0.0001, 0, 0.3) + "\x00",
        "T" + Str("Garden edge") + StyleRecord({1, -0.25, 0.25}) + Str("Solid") + StyleRecord({1, -1}) + Str(""),
        "U" + Str("Brick") + Str("Brick") + Str("") + Str("") + Le32(1) + Le32(1) + StyleRecord({}) + Le64(0) + Str(""),
    };
}

std::vector<VerdigoFuzzLargeInput> VerdigoFuzzLargeInputs()
{
    return {
        {"line_100000_chars", [] { return "L*X,x\nA,.5,-.25" + std::string(100000, ',') + "\n*Y," + std::string(100000, 'y') + "\nA,1,-1\n"; }},
        {"headers_100000",
         [] {
             std::string text = "P";
             for (int i = 0; i < 100000; ++i)
                 text += "*H" + std::to_string(i) + ",d\n0,0,0,0,1\n";
             return text;
         }},
        {"styles_100000",
         [] {
             std::string text = "L";
             for (int i = 0; i < 100000; ++i)
                 text += "*S" + std::to_string(i) + ",d\nA,.5,-.25\n";
             return text;
         }},
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The start-up tables once for the run, as a program keeps them; each
    // input removes the user rows it added.
    static const std::unique_ptr<KtTables> tables = KtTablesInitTables();
    auto* styles = dynamic_cast<KtTbl_STYLE*>(tables->GetTablePtr(kTblIdStyle, nullptr));
    auto* hatches = dynamic_cast<KtTbl_HATCH*>(tables->GetTablePtr(kTblIdHatchStyle, nullptr));
    if (!styles || !hatches)
        std::abort();
    const int styleRows = styles->GetCount();
    const int hatchRows = hatches->GetCount();
    const char kind = char(data[0]);
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::vector<uint8_t> bytes(data + 1, data + size);
    switch (kind) {
    case 'L':
        KtTblReadLineTypesText(text, "fuzz.lin", styles);
        CheckRows<KtTblLineStyle>(*styles, kFirstUserStyleRow, true, "fuzz.lin");
        break;
    case 'P':
        KtTblReadHatchPatternsText(text, "fuzz.pat", 0, hatches);
        CheckRows<KtTblHatchPattern>(*hatches, kFirstUserHatchRow, true, "fuzz.pat");
        break;
    case 'S': {
        KtLineStyle style;
        if (Read(style, bytes)) {
            CheckStyle(style);
            CheckRoundTrip(style);
        }
        break;
    }
    case 'H': {
        KtHatchPattern pattern;
        if (Read(pattern, bytes)) {
            const KtDib picture = pattern.bitmap().GetDib();
            const size_t dib = picture ? picture->size() : 0;
            // A picture's bytes come from the input and go with no family.
            if (dib > size || (dib && pattern.hatchLineCount() != 0))
                std::abort();
            CheckRoundTrip(pattern);
            FillWith(pattern, data[size - 1]);
        }
        break;
    }
    case 'T':
    case 'U': {
        KtTblPatterns& table = kind == 'T' ? static_cast<KtTblPatterns&>(*styles) : *hatches;
        PfMemFile file(bytes);
        KtLoad load(nullptr, &file, 0);
        try {
            if (table.Load_CAD3D(load) != -1)
                std::abort();
        } catch (const PfArchiveError&) {
        }
        if (kind == 'T')
            CheckRows<KtTblLineStyle>(*styles, kFirstUserStyleRow, false, "");
        else
            CheckRows<KtTblHatchPattern>(*hatches, kFirstUserHatchRow, false, "");
        break;
    }
    default: break;
    }
    DropUserRows(*styles, styles->GetBase() + styleRows);
    DropUserRows(*hatches, hatches->GetBase() + hatchRows);
    return 0;
}
