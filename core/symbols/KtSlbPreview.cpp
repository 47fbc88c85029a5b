#include "core/symbols/KtSlbPreview.h"

#include <memory>

#include "core/document/KtDwg.h"
#include "core/document/KtPreview.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbSymbol.h"
#include "core/render/KtDC.h"
#include "core/render/KtDCHosts.h"
#include "core/render/KtView.h"
#include "core/views/KtDwgViewDrawing.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGeExtent.h"
#include "platform/PfDrawTarget.h"
#include "platform/PfImage.h"

namespace {

// The flags of a view that belongs to no window.
constexpr uint32_t kWindowlessView = 0x21;
// The definition is drawn as a printer would: pens follow the all-black
// choice below, not the screen's highlight.
constexpr int kAttachPrinting = 1;
constexpr unsigned kRenderFlagsPreview = 0x800;

// While a preview is drawn, the renderer is told to draw all in black (the
// small preview) or in colour, against the preview's sheet colour; the
// application's own answers stand for everything else. The program's
// settings never change.
class PreviewDCApp : public KtDCApp {
public:
    explicit PreviewDCApp(bool allBlack) : m_allBlack(allBlack), m_before(KtSetDCApp(this)), m_base(m_before) {}
    ~PreviewDCApp() override { KtSetDCApp(m_before); }
    PreviewDCApp(const PreviewDCApp&) = delete;
    PreviewDCApp& operator=(const PreviewDCApp&) = delete;

    COLORREF SheetColor() override { return PfRgb(192, 192, 192); }
    int Setting(const char* name, int dflt) override
    {
        if (std::string_view(name) == "PrintAllBlack")
            return m_allBlack ? 1 : 0;
        return m_base.Setting(name, dflt);
    }
    bool Is3D() override { return m_base.Is3D(); }
    bool CancelRequested() override { return false; }
    COLORREF HighlightTextColor() override { return m_base.HighlightTextColor(); }
    COLORREF HighlightColor() override { return m_base.HighlightColor(); }
    KtDCDrawing* ActiveDrawing() override { return m_base.ActiveDrawing(); }
    int ProcessAborted() override { return -1; }

private:
    // The application's part, or the defaults when it installed none.
    struct Base {
        explicit Base(KtDCApp* app) : app(app) {}
        KtDCApp* app;
        KtDCApp fallback;
        KtDCApp& Get() { return app ? *app : fallback; }
        int Setting(const char* name, int dflt) { return Get().Setting(name, dflt); }
        bool Is3D() { return Get().Is3D(); }
        COLORREF HighlightTextColor() { return Get().HighlightTextColor(); }
        COLORREF HighlightColor() { return Get().HighlightColor(); }
        KtDCDrawing* ActiveDrawing() { return Get().ActiveDrawing(); }
    };

    bool m_allBlack;
    KtDCApp* m_before;
    Base m_base;
};

PfRgba Rgb(uint32_t rgb)
{
    return PfRgba::Opaque(uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb));
}

} // namespace

std::vector<uint8_t> KtSlbDrawPreview(KtDwg& drawing, KtDbSymbol& definition, int size)
{
    if (size != kSlbPreviewSmall && size != kSlbPreviewColor)
        return {};
    KtGeExtent extent;
    if (!definition.GetExtent(extent))
        return {};
    return KtSlbDrawPreview(drawing, definition, size, extent);
}

std::vector<uint8_t> KtSlbDrawPreview(KtDwg& drawing, KtDbSymbol& definition, int size, const KtGeExtent& extent)
{
    if ((size != kSlbPreviewSmall && size != kSlbPreviewColor) || extent.IsEmpty())
        return {};
    KtGeBox2d box(extent.Min().x, extent.Min().y, extent.Max().x, extent.Max().y);
    // A symbol of one point still maps to the picture's middle.
    if (extent.Max().x - extent.Min().x <= 0 && extent.Max().y - extent.Min().y <= 0)
        box = KtGeBox2d(extent.Min().x - 0.5, extent.Min().y - 0.5, extent.Min().x + 0.5, extent.Min().y + 0.5);

    const int n = size;
    std::unique_ptr<PfDrawTarget> target = PfDrawTarget::Image(n, n);
    if (!target)
        return {};
    target->FillRect(PfRect{0, 0, n + 1, n + 1}, PfRgb(192, 192, 192));
    {
        PreviewDCApp app(n == kSlbPreviewSmall);
        KtDwgViewDrawing host(drawing);
        KtView view(&host, kWindowlessView, nullptr, nullptr, nullptr);
        if (!view.SetView2d(CRect(1, 1, n - 2, n - 2), box, nullptr))
            return {};
        KtDC dc;
        dc.SetView(&view);
        dc.SetBackgroundColor(PfRgb(192, 192, 192));
        if (dc.Attach(target.get(), kAttachPrinting, 0) != 1)
            return {};
        // Most pieces of a large symbol are below a pixel and draw one:
        // the axis-parallel hairlines are gathered and set together, as the
        // drawing library would fill them one by one.
        target->SetBatchLines(true);
        if (const KtDbList* pieces = definition.GetEntList(kSymList2D))
            target->ReserveBatchLines(pieces->GetCount());
        definition.Render(&dc, kRenderFlagsPreview);
        target->SetBatchLines(false);
        dc.Detach(0);
    }
    return KtPreviewWriteBmp(target->Data(), target->Stride(), n, n);
}

PfImage KtSlbStockPicture(int id)
{
    const PfRgba background = Rgb(kSlbPreviewBackground);
    const PfRgba dark = PfRgba::Opaque(0, 0, 0);
    const PfRgba shade = PfRgba::Opaque(128, 128, 128);
    if (id == kSlbStockInvalid) {
        // A red square with a white bar: "no longer in the catalogue".
        PfImage mark(10, 10, background);
        const PfRgba red = PfRgba::Opaque(255, 0, 0);
        const PfRgba white = PfRgba::Opaque(255, 255, 255);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x)
                mark.SetPixel(x, y, (y == 4 && x >= 2 && x <= 6) ? white : red);
        return mark;
    }
    if (id != kSlbStockSmall && id != kSlbStockColor)
        return PfImage();
    // A dashed frame round an empty page: a symbol without a picture.
    const int n = id == kSlbStockSmall ? kSlbPreviewSmall : kSlbPreviewColor;
    PfImage image(n, n, background);
    const int lo = 3, hi = n - 4;
    for (int i = lo; i <= hi; ++i) {
        const PfRgba c = (i - lo) % 4 < 2 ? dark : shade;
        image.SetPixel(i, lo, c);
        image.SetPixel(i, hi, c);
        image.SetPixel(lo, i, c);
        image.SetPixel(hi, i, c);
    }
    return image;
}

void KtSlbMarkInvalidObject(PfImage& image)
{
    if (image.Width() < 9 || image.Height() < 9)
        return;
    const PfImage mark = KtSlbStockPicture(kSlbStockInvalid);
    const int top = image.Height() - 9;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            image.SetPixel(x, top + y, mark.Pixel(x, y));
}
