// The preview bitmap of the native file: the drawing rendered through the
// drawing context into an image, then written as a 4-bit BMP image.
#include "core/document/KtPreview.h"

#include <cstring>

#include "core/document/KtDwg.h"
#include "core/document/KtDwgFile.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbList.h"
#include "core/render/KtDC.h"
#include "core/render/KtView.h"
#include "core/render/KtViewHosts.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/stream/KtSaveContext.h"
#include "platform/PfDib.h"
#include "platform/PfDrawTarget.h"
#include "platform/PfFile.h"

const uint32_t kPreviewPalette[kPreviewColours] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

namespace {

constexpr size_t kFileHeaderBytes = 14;
constexpr int kBitCount = 4;
constexpr uint32_t kWhite = 0xFFFFFF;
// The sheet colour the preview is drawn against (white paper).
constexpr int32_t kPreviewSheetColor = 7;

// The drawing's tables as the preview draws with them: every pen a solid
// black hairline, the built-in curve precision, no fonts of its own.
class PreviewTables : public KtEmptyViewDrawing, public KtDCDrawing {
public:
    KtDCDrawing* RenderTables() override { return this; }

    bool GetPen(int32_t, int32_t, const KtDCParentList*, KtPen& out) override
    {
        out = KtPen();
        return true;
    }
    bool GetPenRows(int32_t, int32_t, const KtDCParentList*, int32_t& colour, int32_t& width,
        int32_t& style) override
    {
        colour = width = style = 0;
        return true;
    }
    bool PensAllAlike() override { return true; }
    int32_t MergePen(int32_t, int32_t, int32_t) override { return 0; }
    COLORREF ColorRGB(int32_t, int32_t) override { return 0; }
    COLORREF PaletteRGB(int32_t, int32_t) override { return 0; }
    int32_t FindClosestColorRow(COLORREF) override { return 0; }
    bool BuiltinStyle(int32_t, KtStyle&) override { return false; }
    KtLineStyle* UserLineStyle(int32_t) override { return nullptr; }
    int32_t WidthRow(int32_t) override { return 1; }
    bool FontRecord(int32_t, KtGeFontRecord&) override { return false; }
    double GlobalLineScaleFactor() override { return 1.0; }
    double DrawingScale() override { return 1.0; }
    int32_t SplineSegments() override { return 10; }
    int32_t FittedRenderDepth() override { return 3; }
    int32_t EllipseSegments() override { return 32; }
    KtGePoint2d GridLines() override { return {1, 1}; }
    // Both parts answer no transformation.
    using KtEmptyViewDrawing::Transform;
    const KtTransform* Transform() override { return nullptr; }
};

// Puts the sheet colour back however the render ends; the value changed
// for the render is never stored.
class SheetColorScope {
public:
    SheetColorScope() : m_saved(KtIni::GetIndex(kSheetColor)) { KtIni::SetIndex(kSheetColor, kPreviewSheetColor, false); }
    ~SheetColorScope() { KtIni::SetIndex(kSheetColor, m_saved, false); }
    SheetColorScope(const SheetColorScope&) = delete;
    SheetColorScope& operator=(const SheetColorScope&) = delete;

private:
    int32_t m_saved;
};

// A box with room in both directions: a drawing of one point or of one
// straight line still maps to the picture.
KtGeBox2d Roomy(const KtGeBox2d& box)
{
    double x0 = box.Min().x, y0 = box.Min().y, x1 = box.Max().x, y1 = box.Max().y;
    const double w = x1 - x0, h = y1 - y0;
    const double pad = w > h ? w : h;
    if (!(w > 0)) {
        const double half = pad > 0 ? pad / 2 : 0.5;
        x0 -= half;
        x1 += half;
    }
    if (!(h > 0)) {
        const double half = pad > 0 ? pad / 2 : 0.5;
        y0 -= half;
        y1 += half;
    }
    return KtGeBox2d(x0, y0, x1, y1);
}

} // namespace

int KtPreviewNearest(uint32_t rgb)
{
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < kPreviewColours; ++i) {
        long d = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
            const long a = long((rgb >> shift) & 0xFF);
            const long b = long((kPreviewPalette[i] >> shift) & 0xFF);
            d += (a - b) * (a - b);
        }
        if (bestDistance < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

std::vector<uint8_t> KtPreviewWriteBmp(const uint8_t* rows, int stride, int width, int height)
{
    if (width <= 0 || height <= 0 || !rows)
        return {};
    const uint64_t rowBytes = PfDibRowBytes(width, kBitCount);
    const uint64_t pixelBytes = rowBytes * uint64_t(height);
    const size_t offset = kFileHeaderBytes + kPfDibInfoHeaderSize + 4 * kPreviewColours;
    std::vector<uint8_t> out(offset + pixelBytes, 0);
    out[0] = 'B';
    out[1] = 'M';
    PfPutLe32(&out[2], uint32_t(out.size()));
    PfPutLe32(&out[10], uint32_t(offset));
    PfDibInfoHeader info;
    info.biSize = kPfDibInfoHeaderSize;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = kBitCount;
    // The colour count stays 0: four bits a pixel always mean a full table.
    info.biSizeImage = uint32_t(pixelBytes);
    PfWriteDibInfoHeader(info, &out[kFileHeaderBytes]);
    uint8_t* table = &out[kFileHeaderBytes + kPfDibInfoHeaderSize];
    for (int i = 0; i < kPreviewColours; ++i) {
        table[4 * i + 0] = uint8_t(kPreviewPalette[i]);
        table[4 * i + 1] = uint8_t(kPreviewPalette[i] >> 8);
        table[4 * i + 2] = uint8_t(kPreviewPalette[i] >> 16);
    }
    // A cache of the last colour: a preview is mostly white paper.
    uint32_t lastRgb = kWhite;
    int lastIndex = KtPreviewNearest(kWhite);
    for (int y = 0; y < height; ++y) {
        const uint8_t* src = rows + size_t(y) * size_t(stride);
        uint8_t* dst = &out[offset + size_t(height - 1 - y) * rowBytes]; // bottom-up
        for (int x = 0; x < width; ++x) {
            uint32_t word;
            std::memcpy(&word, src + 4 * size_t(x), sizeof word);
            const uint32_t rgb = word & 0xFFFFFF;
            if (rgb != lastRgb) {
                lastRgb = rgb;
                lastIndex = KtPreviewNearest(rgb);
            }
            dst[x / 2] |= uint8_t(x % 2 == 0 ? lastIndex << 4 : lastIndex);
        }
    }
    return out;
}

bool KtDwg::SavePreviewBitmap(KtSaveContext* save, PfFile* file, int width, int height, const KtGeBox2d* box)
{
    if (!save && !file)
        return false;
    KtGeBox2d area;
    if (box)
        area = *box;
    else if (!GetExtent(area, false))
        return false;
    area = Roomy(area);

    std::vector<uint8_t> bmp;
    {
        SheetColorScope sheet;
        std::unique_ptr<PfDrawTarget> target = PfDrawTarget::Image(width, height);
        if (!target)
            return false;
        PreviewTables tables;
        KtView view(&tables, 0, nullptr, nullptr, nullptr);
        view.SetView2d(CRect(0, 0, width - 1, height - 1), area, nullptr);
        view.SetRenderType(8);
        // Entities of two pixels or less are their box's diagonal here.
        view.SetSpeckPixels(2.0);
        KtDC dc;
        dc.SetView(&view);
        dc.SetBackgroundColor(kWhite);
        if (dc.Attach(target.get(), 0, 0) != 1)
            return false;
        target->FillRect(PfRect{-1, -1, width + 2, height + 2}, kWhite);
        // Every pen is the same black hairline: the lines of all entities
        // go into one path, stroked once, instead of one stroke a line.
        target->SetBatchLines(true);
        if (KtDbList* main = GetListMain()) {
            // At least a line an entity: one below a pixel draws one.
            target->ReserveBatchLines(main->GetCount());
            for (KtDbEntity* entity : main->Entities())
                entity->Render(&dc, 0);
        }
        target->SetBatchLines(false);
        dc.Detach(0);
        bmp = KtPreviewWriteBmp(target->Data(), target->Stride(), width, height);
    }
    if (bmp.empty())
        return false;
    if (file) {
        file->Write(bmp.data(), bmp.size());
        return true;
    }
    save->WriteUInt(kDwgItemPreview);
    save->WriteUInt(uint32_t(bmp.size()));
    save->WriteBytes(bmp.data(), bmp.size());
    return true;
}
