#include "core/text/KtTextPango.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/PfTextLayout.h"

namespace {

// The em the text is laid out at, in pixels: large enough that unrounded
// positions carry no noise worth measuring.
constexpr int kEmPixels = 100;

template <typename T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
void FreeObject(void* p) { g_object_unref(p); }

// Shaping a text and asking a face's metrics cost far more than the texts
// measured: a plan's labels and names repeat ("12' 0"" a hundred times), and
// a unit change measures them all again. Both are kept, the advances of at
// most kMostTexts texts; a face's measures do not change while the program
// runs.
constexpr std::size_t kMostTexts = 8192;

struct Caches {
    std::mutex lock;
    std::unordered_map<std::string, std::vector<double>> advances; // in ems, by face, style and text
    std::map<std::tuple<std::string, bool, bool, int>, std::pair<int, int>> metrics;
};

Caches& TheCaches()
{
    static Caches caches;
    return caches;
}

std::string AdvancesKey(const std::string& family, bool bold, bool italic, const std::string& text)
{
    std::string key;
    key.reserve(family.size() + text.size() + 3);
    key += family;
    key += '\0';
    key += bold ? 'b' : '-';
    key += italic ? 'i' : '-';
    key += text;
    return key;
}

bool MeasuredAdvances(const std::string& family, bool bold, bool italic, const std::string& text,
                      std::vector<double>& ems);

} // namespace

bool KtTextPangoAdvances(const std::string& family, bool bold, bool italic, double stretch, const std::string& text,
                         std::vector<double>& advances)
{
    advances.clear();
    if (family.empty() || !std::isfinite(stretch))
        return false;
    if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr))
        return false;
    const std::string key = AdvancesKey(family, bold, italic, text);
    Caches& caches = TheCaches();
    {
        std::lock_guard<std::mutex> held(caches.lock);
        const auto found = caches.advances.find(key);
        if (found != caches.advances.end()) {
            advances.reserve(found->second.size());
            for (double em : found->second)
                advances.push_back(em * stretch);
            return true;
        }
    }
    std::vector<double> ems;
    if (!MeasuredAdvances(family, bold, italic, text, ems))
        return false;
    advances.reserve(ems.size());
    for (double em : ems)
        advances.push_back(em * stretch);
    std::lock_guard<std::mutex> held(caches.lock);
    if (caches.advances.size() >= kMostTexts)
        caches.advances.clear();
    caches.advances.emplace(key, std::move(ems));
    return true;
}

namespace {

// The advances of text's characters in ems of the face, by shaping it.
bool MeasuredAdvances(const std::string& family, bool bold, bool italic, const std::string& text,
                      std::vector<double>& ems)
{
    std::string flat = text;
    for (char& c : flat)
        if (c == '\t' || c == '\r' || c == '\n')
            c = ' ';
    PfTextLayout laidOut(PfTextLayout::Use::Measure, family, bold, italic, kEmPixels, flat);
    if (!laidOut.IsValid())
        return false;
    PangoLayout* layout = laidOut.Layout();
    // Each character's logical width, run by run of the one line: a walk
    // over the text, where asking each character's place would walk it
    // again for every character.
    const char* laid = pango_layout_get_text(layout);
    const long count = g_utf8_strlen(laid, -1);
    std::vector<int> widths(static_cast<std::size_t>(count), 0);
    std::unique_ptr<PangoLayoutIter, Deleter<PangoLayoutIter, pango_layout_iter_free>> iter(
        pango_layout_get_iter(layout));
    const char* counted = laid;
    long countedChars = 0;
    do {
        PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter.get());
        if (!run)
            continue;
        const char* start = laid + run->item->offset;
        // Runs come in visual order; the count is kept from the text's
        // start, forwards or backwards.
        countedChars = start >= counted ? countedChars + g_utf8_pointer_to_offset(counted, start)
                                        : g_utf8_pointer_to_offset(laid, start);
        counted = start;
        const int chars = run->item->num_chars;
        std::vector<int> logical(static_cast<std::size_t>(chars), 0);
        pango_glyph_item_get_logical_widths(run, laid, logical.data());
        for (int k = 0; k < chars && countedChars + k < count; ++k)
            widths[static_cast<std::size_t>(countedChars + k)] = std::abs(logical[static_cast<std::size_t>(k)]);
    } while (pango_layout_iter_next_run(iter.get()));
    const double em = static_cast<double>(kEmPixels) * PANGO_SCALE;
    ems.reserve(widths.size());
    for (int w : widths)
        ems.push_back(w / em);
    return true;
}

} // namespace

bool KtTextPangoFontMetrics(const std::string& family, bool bold, bool italic, int pixelSize, int& height,
                            int& internalLeading)
{
    if (family.empty() || pixelSize < 1 || pixelSize > 10000 || !g_utf8_validate(family.c_str(), -1, nullptr))
        return false;
    Caches& caches = TheCaches();
    const auto key = std::make_tuple(family, bold, italic, pixelSize);
    {
        std::lock_guard<std::mutex> held(caches.lock);
        const auto found = caches.metrics.find(key);
        if (found != caches.metrics.end()) {
            height = found->second.first;
            internalLeading = found->second.second;
            return true;
        }
    }
    PangoFontMap* map = pango_cairo_font_map_get_default();
    std::unique_ptr<PangoContext, Deleter<void, FreeObject>> context(pango_font_map_create_context(map));
    PfFontDescription desc = PfTextFontDescription(family, bold, italic, pixelSize);
    std::unique_ptr<PangoFontMetrics, Deleter<PangoFontMetrics, pango_font_metrics_unref>> metrics(
        pango_context_get_metrics(context.get(), desc.get(), nullptr));
    if (!metrics)
        return false;
    const int ascent = pango_font_metrics_get_ascent(metrics.get());
    const int descent = pango_font_metrics_get_descent(metrics.get());
    height = static_cast<int>(std::lround(static_cast<double>(ascent + descent) / PANGO_SCALE));
    internalLeading = std::max(0, height - pixelSize);
    if (height <= 0)
        return false;
    std::lock_guard<std::mutex> held(caches.lock);
    caches.metrics.emplace(key, std::make_pair(height, internalLeading));
    return true;
}

bool KtTextPangoHasFamily(const std::string& family)
{
    if (family.empty())
        return false;
    PangoFontFamily** families = nullptr;
    int count = 0;
    pango_font_map_list_families(pango_cairo_font_map_get_default(), &families, &count);
    bool found = false;
    for (int i = 0; i < count && !found; ++i)
        found = g_ascii_strcasecmp(pango_font_family_get_name(families[i]), family.c_str()) == 0;
    g_free(families);
    return found;
}
