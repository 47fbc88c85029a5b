#pragma once
// Text services for tests: two fonts, one palette entry and fixed advances,
// so widths are known without any font on the machine.
#include <string>
#include <vector>

#include "core/text/KtTextFragment.h"

class KtFakeTextServices : public KtTextServices {
public:
    // Gothic is a Japanese font (character set 128), Arial Cyr a Cyrillic one
    // (204).
    static constexpr std::uint32_t kArial = 0, kGothic = 1, kCyrillic = 2;
    static constexpr std::int32_t kMoss = 20, kNearest = 31;
    static constexpr std::uint32_t kMossRgb = 0x00336633;

    bool hasDrawing = false;
    double aspect = 0.8, tabWidth = 1.0;
    double lastWidthFactor = -1.0;

    KtFakeTextServices() { KtTextSetServices(this); }
    ~KtFakeTextServices() override { KtTextSetServices(nullptr); }

    bool FindFont(const std::string& name, std::uint32_t& row) const override
    {
        if (name == "Arial") { row = kArial; return true; }
        if (name == "Gothic") { row = kGothic; return true; }
        if (name == "Arial Cyr") { row = kCyrillic; return true; }
        return false;
    }
    std::uint32_t DefaultFont() const override { return kArial; }
    std::string FontName(std::uint32_t row) const override
    {
        return row == kGothic ? "Gothic" : row == kCyrillic ? "Arial Cyr" : "Arial";
    }
    int FontCharset(std::uint32_t row) const override { return row == kGothic ? 128 : row == kCyrillic ? 204 : 0; }
    // One em per character, 'W' two, 'x' an untrusted 0 and '!' an
    // untrusted 5 ems: those fall back to the average.
    bool Advances(std::uint32_t, double widthFactor, std::uint32_t, const std::string& text,
                  std::vector<double>& advances) const override
    {
        const_cast<KtFakeTextServices*>(this)->lastWidthFactor = widthFactor;
        advances.clear();
        for (unsigned char c : text) {
            if ((c & 0xC0) == 0x80)
                continue;
            advances.push_back(c == 'W' ? 2.0 : c == 'x' ? 0.0 : c == '!' ? 5.0 : 1.0);
        }
        return true;
    }
    // 0.75 em at the width factor 0.6, widened with it.
    double AverageAdvance(std::uint32_t, double widthFactor) const override { return 0.75 * widthFactor / 0.6; }
    bool DrawingTextVariables(double& a, double& t) const override
    {
        if (!hasDrawing)
            return false;
        a = aspect;
        t = tabWidth;
        return true;
    }
    bool PaletteEntry(const KtDbDrawing*, std::int32_t color, std::string& name, std::uint32_t& rgb) const override
    {
        if (color != kMoss)
            return false;
        name = "Moss";
        rgb = kMossRgb;
        return true;
    }
    bool PaletteColor(const KtDbDrawing*, const std::string& name, std::uint32_t, std::int32_t& color) const override
    {
        color = name == "Moss" ? kMoss : kNearest;
        return true;
    }
    // Colour c draws as the grey c, c, c; layer 7 draws everything red.
    bool ColorRgb(const KtDbDrawing*, int layer, std::int32_t color, std::uint32_t& rgb) const override
    {
        if (color < 0 || color > 255)
            return false;
        rgb = layer == 7 ? 0x0000FF : static_cast<std::uint32_t>(color) * 0x010101u;
        return true;
    }
    std::int32_t ClosestColor(const KtDbDrawing*, std::uint32_t rgb) const override
    {
        return static_cast<std::int32_t>(rgb & 0xFF);
    }
    bool DrawingTextHeight(const KtDbDrawing*, double& height) const override
    {
        height = textHeight;
        return true;
    }
    double textHeight = 0.25;
};
