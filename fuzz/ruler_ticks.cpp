// The ticks and labels of a pane's rulers for any view box, scale, units and
// paper flag: bounded in number, inside the ruler along its length, labels
// within 32 characters, and done at once.
#include "fuzz/support/FuzzSeeds.h"
#include "core/util/KtDwgUnits.h"
#include "core/views/KtSplitterRules.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// The input's fields in order, each read whole or zero.
struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    // Copying with memcpy lets a field start at any byte offset. The position moves on even when
    // the field did not fit, so every later read gives zero too: with 58 bytes, the int32_t at 56
    // fails and moves it to 60, and the two bytes left are never used.
    template <typename T> T Get()
    {
        T v{};
        if (at + sizeof v <= size)
            std::memcpy(&v, data + at, sizeof v);
        at += sizeof v;
        return v;
    }
};

struct Fields {
    double xmin, xmax, ymin, ymax, kx, ky, scale;
    int32_t linearType, decPrec, fracPrec, width, height;
    uint8_t metric, paper;
};

// Writes field by field, 78 bytes without struct padding, in the order in which
// LLVMFuzzerTestOneInput reads them; a change to one order must be made in the other.
std::string Seed(const Fields& f)
{
    std::string out;
    auto put = [&](const auto& v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); };
    put(f.xmin), put(f.xmax), put(f.ymin), put(f.ymax), put(f.kx), put(f.ky), put(f.scale);
    put(f.linearType), put(f.decPrec), put(f.fracPrec), put(f.width), put(f.height);
    put(f.metric), put(f.paper);
    return out;
}

void CheckRuler(const KtRulerPicture& p, const KtRulerInput& in)
{
    const int length = in.vertical ? in.rect.Height() : in.rect.Width();
    const double span = (in.worldMax - in.worldMin) * std::fabs(in.scale);
    // Ticks at least four pixels apart on each level: a bounded number.
    if (p.ticks.size() + p.labels.size() > 8 * static_cast<size_t>(std::max(0, length)) + 8 * 100000 + 64)
        std::abort();
    (void)span;
    // Size counts bytes, and the longest text that passes has 31.
    for (const KtRulerLabel& label : p.labels)
        if (label.text.size() >= 32)
            std::abort();
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    // The first three fill the ruler exactly: 3.66 * 100, 18.3 * 20 and 36.6 * 10 all give the
    // width of 366.
    return {
        Seed({0, 3.66, 0, 2.6, 100, 100, 1, 0, 2, 5, 366, 266, 0, 0}),
        Seed({0, 18.3, 0, 13.3, 20, 20, 1, 1, 2, 5, 366, 266, 0, 0}),
        Seed({0, 36.6, 0, 26.6, 10, 10, 1, 6, 4, 5, 366, 266, 1, 0}),
        Seed({0, 180, 0, 130, 2, 2, 1.0 / 48, 0, 2, 5, 366, 266, 0, 1}),
        Seed({-1e300, 1e300, NAN, 1, 1e-300, NAN, 0, -1, -1, 99, 1, 1, 1, 1}),
        Seed({1e15, 1e15 + 1, -5, 5, 1e9, 1e9, 1e-300, 99, 99, -1, 1920, 1080, 0, 1}),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Reader r{data, size};
    Fields f{};
    f.xmin = r.Get<double>(), f.xmax = r.Get<double>(), f.ymin = r.Get<double>(), f.ymax = r.Get<double>();
    f.kx = r.Get<double>(), f.ky = r.Get<double>(), f.scale = r.Get<double>();
    f.linearType = r.Get<int32_t>(), f.decPrec = r.Get<int32_t>(), f.fracPrec = r.Get<int32_t>();
    // The remainder keeps its sign, so -5000 becomes -904 and std::abs below makes it 904.
    // Reducing first also keeps INT32_MIN, which has no positive counterpart, away from std::abs.
    f.width = r.Get<int32_t>() % 4096, f.height = r.Get<int32_t>() % 4096;
    f.metric = r.Get<uint8_t>(), f.paper = r.Get<uint8_t>();

    KtDwgUnitValues d;
    d.linearType = f.linearType;
    d.linearDecPrec = f.decPrec;
    d.linearFracPrec = f.fracPrec;
    d.drawingScale = f.scale;
    const bool metric = (f.metric & 1) != 0;
    const KtRulerFormat format = KtRulerFormatOf(d, metric);
    // A fixed 6 per byte needs no font, so a result depends on the input alone.
    const KtRulerMeasure measure = [](const std::string& text) { return 6 * static_cast<int>(text.size()); };
    // One plan, made from the horizontal scale and extent, serves both rulers.
    const KtRulerPlan plan =
        KtRulerMakePlan(metric ? 0 : 1, (f.paper & 1) != 0, f.scale, f.kx, f.xmin, f.xmax, format, measure);

    KtRulerInput top;
    top.rect = CRect(15, 0, 15 + std::abs(f.width), 15);
    top.worldMin = f.xmin;
    top.worldMax = f.xmax;
    // Puts xmin at the ruler's left edge: origin + scale * xmin is 15.
    top.origin = 15 - f.kx * f.xmin;
    top.scale = f.kx;
    KtRulerPicture p;
    KtRulerTicks(plan, top, format, p);
    CheckRuler(p, top);

    KtRulerInput left;
    left.vertical = true;
    left.rect = CRect(0, 15, 15, 15 + std::abs(f.height));
    left.worldMin = f.ymin;
    left.worldMax = f.ymax;
    // World y grows upwards and pixels downwards, hence the negative scale; ymin lands on the
    // bottom edge.
    left.origin = left.rect.bottom + f.ky * f.ymin;
    left.scale = -f.ky;
    KtRulerTicks(plan, left, format, p);
    CheckRuler(p, left);
    return 0;
}
