// The work buffers, font texts, bar metrics, colour mixes and monitor fits.
#include "core/app/KtAppResources.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "core/app/KtApp.h"
#include "core/app/KtAppPaintColours.h"
#include "core/app/KtAppRoad.h"
#include "core/app/CAD_AppMonitor.h"
#include "core/app/KtCursors.h"
#include "core/app/KtProductTexts.h"
#include "core/text/KtTextPango.h"
#include "core/util/CAD_Buf.h"
#include "core/util/CAD_Mth.h"
#include "platform/PfLocale.h"
#include "platform/PfUi.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/CAD_Msg.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

struct Buffer {
    void* data = nullptr;
    size_t size = 0;
};

Buffer g_buffers[kAppBufferCount];

constexpr size_t kVertexBytes[5] = { 64, 24, 24, 32, 32 };
constexpr size_t kFieldBytes = 272;

// Resizes buffer index to size bytes, the new bytes zeroed; false when
// memory runs out (the buffer then keeps its old size).
bool Resize(int index, size_t size)
{
    Buffer& buffer = g_buffers[index];
    void* data = std::realloc(buffer.data, size ? size : 1);
    if (!data)
        return false;
    if (size > buffer.size)
        std::memset(static_cast<char*>(data) + buffer.size, 0, size - buffer.size);
    buffer.data = data;
    buffer.size = size;
    return true;
}

// count x bytes, or false when it overflows.
bool SizeOf(int32_t count, size_t bytes, size_t& size)
{
    if (count < 0)
        return false;
    const size_t n = static_cast<size_t>(count);
    if (n != 0 && bytes > SIZE_MAX / n)
        return false;
    size = n * bytes;
    return true;
}

// The vertex buffers hold MaxVertices vertices and the one that follows
// the pointer while a polyline is drawn; a negative count stays refused.
int32_t VertexRecords(int32_t count) { return count >= 0 && count < INT32_MAX ? count + 1 : count; }

KtFontCharsetLookup g_charsetLookup = nullptr;

} // namespace

void* CAD_AppGetBufPtr(int number)
{
    return number >= 1 && number <= kAppBufferCount ? g_buffers[number - 1].data : nullptr;
}

size_t CAD_AppBufSize(int number)
{
    return number >= 1 && number <= kAppBufferCount ? g_buffers[number - 1].size : 0;
}

KtStatus CAD_AppResizeBuf(int kind, int32_t count)
{
    if (kind >= 6 && kind <= 7) {
        size_t size = 0;
        if (!SizeOf(count, kFieldBytes, size))
            return CAD_MsgOutOfMemory();
        for (int i = 5; i < 7; ++i)
            if (!Resize(i, size))
                return CAD_MsgOutOfMemory();
        KtIni::SetIndex(kMaxFields, count, true);
        return KT_STATUS_OK;
    }
    if (kind >= 1 && kind <= 5) {
        for (int i = 0; i < 5; ++i) {
            size_t size = 0;
            if (!SizeOf(VertexRecords(count), kVertexBytes[i], size) || !Resize(i, size))
                return CAD_MsgOutOfMemory();
        }
        KtIni::SetIndex(kMaxVertices, count, true);
        return KT_STATUS_OK;
    }
    return KT_STATUS_OK;
}

bool KtAppAllocateBuffers()
{
    // The table of buffered data streams, once per process: the filters'
    // file recognition (DXF among them) reads through it. Without it every
    // stream open fails as if memory had run out.
    static const bool streams = CAD_BufInit() == KT_STATUS_OK;
    if (!streams)
        return false;
    const int32_t vertices = KtIni::GetIndex(kMaxVertices);
    const int32_t fields = KtIni::GetIndex(kMaxFields);
    for (int i = 0; i < kAppBufferCount; ++i) {
        size_t size = 0;
        const bool fits =
            i < 5 ? SizeOf(VertexRecords(vertices), kVertexBytes[i], size) : SizeOf(fields, kFieldBytes, size);
        if (!fits || !Resize(i, size)) {
            CAD_MsgOutOfMemory();
            return false;
        }
    }
    return true;
}

void KtAppFreeBuffers()
{
    for (Buffer& buffer : g_buffers) {
        std::free(buffer.data);
        buffer = Buffer();
    }
}

void CAD_ClearVTXBuffer(void* buffer)
{
    size_t size = 0;
    if (buffer && SizeOf(KtIni::GetIndex(kMaxVertices), 32, size))
        std::memset(buffer, 0, size);
}

void* CAD_AllocTrace(uint32_t /*flags*/, size_t size)
{
    return std::calloc(size ? size : 1, 1);
}

void CAD_FreeTrace(void* block)
{
    std::free(block);
}

KtFontCharsetLookup KtSetFontCharsetLookup(KtFontCharsetLookup lookup)
{
    return std::exchange(g_charsetLookup, lookup);
}

void CAD_FontFromText(const char* text, KtFontDescription& description)
{
    description = KtFontDescription();
    if (!text || !text[0])
        return;
    const std::string all(text);
    const size_t tilde = all.find('~');
    description.face = all.substr(0, std::min<size_t>(tilde == std::string::npos ? all.size() : tilde, 31));
    description.weight = 400;
    description.height = 8;
    if (tilde == std::string::npos)
        return;
    // The parts after the face, each after its "~".
    std::string parts[3];
    size_t at = tilde + 1;
    int n = 0;
    for (; n < 3 && at <= all.size(); ++n) {
        const size_t next = all.find('~', at);
        parts[n] = all.substr(at, next == std::string::npos ? std::string::npos : next - at);
        if (next == std::string::npos) {
            ++n;
            break;
        }
        at = next + 1;
    }
    if (n >= 1 && parts[0] == "1")
        description.weight = 700;
    if (n >= 2 && parts[1] == "1")
        description.italic = true;
    if (n >= 3) {
        errno = 0;
        char* end = nullptr;
        const long size = std::strtol(parts[2].c_str(), &end, 10);
        // A size the fonts cannot have (or no number) gives the default.
        if (end != parts[2].c_str() && *end == '\0' && errno == 0 && size >= 1 && size <= 1638)
            description.height = static_cast<int32_t>(size);
        if (g_charsetLookup) {
            const int32_t charset = g_charsetLookup(description.face);
            if (charset >= 0)
                description.charset = charset;
        }
    }
}

int KtPointSizeToLowEnglish(int pointSize)
{
    return pointSize * -100 / 72;
}

KtBarMetrics KtComputeBarMetrics(int barFontHeight, int systemFontHeight, int captionHeight, int captionLeading,
    int screenWidth)
{
    KtBarMetrics metrics;
    metrics.lineHeight = std::min(barFontHeight, systemFontHeight) / 2 + barFontHeight;
    metrics.barHeight = std::max(metrics.lineHeight + 2, 22) + kAppMargins[4] + kAppMargins[6] + 2 * kAppMargins[2];
    metrics.captionHeight = captionHeight + captionLeading;
    // Older systems drew taller scroll arrows on wide screens.
    metrics.scrollHeight = screenWidth > 800 && KtApp::WindowsVersion() < 863 ? 13 : 11;
    return metrics;
}

void KtComputeBarColors(KtBarMetrics& metrics, const KtBarSystemColors& system, bool flatMenu)
{
    constexpr uint32_t kWhite = 0xFFFFFF;
    metrics.flatMenu = flatMenu;
    metrics.faceColor = flatMenu ? KtColorAverage(system.buttonFace, kWhite, 0.8) : system.buttonFace;
    metrics.highlightColor = flatMenu ? system.buttonFace : system.buttonHighlight;
    metrics.shadowColor = system.buttonShadow;
    metrics.selectionColor = system.highlight;
    const uint32_t face = metrics.faceColor;
    metrics.hotColor = flatMenu ? KtColorAverage(face, system.highlight, 0.75) : face;
    metrics.mix90Color = flatMenu ? KtColorAverage(face, system.highlight, 0.9) : face;
    metrics.pressedColor = flatMenu ? KtColorAverage(face, system.highlight, 0.5) : face;
    metrics.face2Color = face;
}

uint32_t KtColorAverage(uint32_t a, uint32_t b, double weight)
{
    uint32_t result = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const double ca = (a >> shift) & 0xFF;
        const double cb = (b >> shift) & 0xFF;
        // A hair above the product, so that a mix whose exact value is whole
        // (0.2 x 255 = 51) is not cut one lower by the rounding of 1 - 0.8.
        const double mixed = weight * ca + (1.0 - weight) * cb + 1e-9;
        const uint32_t channel = static_cast<uint32_t>(std::clamp(mixed, 0.0, 255.0));
        result |= channel << shift;
    }
    return result;
}

KtRect KtFitRectInto(const KtRect& rectangle, const KtRect& monitor)
{
    KtRect r = rectangle;
    auto fit = [](int32_t& low, int32_t& high, int32_t monitorLow, int32_t monitorHigh) {
        const int64_t extent = int64_t(high) - low;
        if (extent <= 0)
            return;
        if (extent > int64_t(monitorHigh) - monitorLow) {
            low = monitorLow;
            high = monitorHigh;
            return;
        }
        if (low < monitorLow) {
            high = static_cast<int32_t>(monitorLow + extent);
            low = monitorLow;
        }
        if (high > monitorHigh) {
            low = static_cast<int32_t>(monitorHigh - extent);
            high = monitorHigh;
        }
    };
    fit(r.left, r.right, monitor.left, monitor.right);
    fit(r.top, r.bottom, monitor.top, monitor.bottom);
    return r;
}

// ---- Bar fonts and metrics ---------------------------------------------------

namespace {

constexpr int kScreenDpi = 96;
constexpr const char* kDefaultBarFace = "MS Sans Serif";
constexpr int kDefaultBarPoints = 8;

struct BarResources {
    KtBarMetrics metrics;
    KtFontDescription barFont;
    KtFontDescription captionFont;
    KtFontDescription boldFont;
    bool boldMade = false;
    KtBarSystemColors system;
};

BarResources& Bars()
{
    static BarResources bars;
    return bars;
}

int PointsToPixels(int points)
{
    return (points * kScreenDpi + 36) / 72;
}

} // namespace

bool KtMeasureFont(const KtFontDescription& description, int& height, int& internalLeading)
{
    const int points = description.height > 0 ? description.height : kDefaultBarPoints;
    return KtTextPangoFontMetrics(description.face, description.weight >= 700, description.italic,
        PointsToPixels(points), height, internalLeading);
}

void KtBarsInitMetrics()
{
    BarResources& bars = Bars();
    KtFontDescription description;
    CAD_FontFromText(KtIni::GetString(kBarFont).c_str(), description);
    if (description.face.empty()) {
        description.face = kDefaultBarFace;
        description.height = kDefaultBarPoints;
        description.weight = 400;
    }
    bars.barFont = description;
    bars.captionFont = description;
    bars.captionFont.height = kDefaultBarPoints;
    bars.captionFont.weight = 400;
    bars.boldMade = false;

    // A font the display cannot measure falls back to the system's sans.
    int barHeight = 0, leading = 0;
    if (!KtMeasureFont(bars.barFont, barHeight, leading))
        KtMeasureFont(KtFontDescription{ "Sans", kDefaultBarPoints, 400, false, 0 }, barHeight, leading);
    KtFontDescription system{ "Sans", 10, 400, false, 0 };
    int systemHeight = 0;
    if (!KtMeasureFont(system, systemHeight, leading))
        systemHeight = barHeight;
    int captionHeight = 0, captionLeading = 0;
    if (!KtMeasureFont(bars.captionFont, captionHeight, captionLeading)) {
        captionHeight = barHeight;
        captionLeading = 0;
    }
    const std::vector<PfMonitor> monitors = PfGetUi().Monitors();
    const int screenWidth = monitors.empty() ? 0 : monitors.front().whole.width;
    bars.metrics = KtComputeBarMetrics(barHeight, systemHeight, captionHeight, captionLeading, screenWidth);
    // GTK draws its menus its own way and has no flat-menu setting.
    KtComputeBarColors(bars.metrics, bars.system, false);
    KtAppInstallPaintColours();
}

void KtSetBarSystemColors(const KtBarSystemColors& system)
{
    BarResources& bars = Bars();
    bars.system = system;
    KtComputeBarColors(bars.metrics, system, bars.metrics.flatMenu);
    KtAppInstallPaintColours();
}

const KtBarMetrics& KtAppBarMetrics()
{
    return Bars().metrics;
}

const KtFontDescription& CAD_AppGetBarFont()
{
    return Bars().barFont;
}

const KtFontDescription& CAD_AppGetBoldBarFont()
{
    BarResources& bars = Bars();
    if (!bars.boldMade) {
        bars.boldFont = bars.barFont;
        bars.boldFont.weight = 700;
        bars.boldMade = true;
    }
    return bars.boldFont;
}

bool CAD_LocaleLeadingZero()
{
    return PfLocale::User().GetLeadingZero();
}

char CAD_FmtExponentChar()
{
    return 'e';
}

// ---- The start-up routines ---------------------------------------------------

namespace {
KtAppTablesInit g_tablesInit = nullptr;
KtAppFontTable g_fontTable = nullptr;
} // namespace

KtAppTablesInit KtSetAppTablesInit(KtAppTablesInit init) { return std::exchange(g_tablesInit, init); }
KtAppFontTable KtSetAppFontTable(KtAppFontTable lookup) { return std::exchange(g_fontTable, lookup); }

KtTbl* KtApp::GetFontPtr()
{
    return g_fontTable ? g_fontTable() : nullptr;
}

void KtApp::InitTables()
{
    if (g_tablesInit)
        g_tablesInit();
}

bool KtApp::InitApplication()
{
    // Texts are UTF-8 on every locale: the degree sign is U+00B0, and the
    // East-Asian code-page bit never applies.
    m_degreeSign = "\xC2\xB0";
    m_appFlags &= ~CAF_EASTASIAN;
    KtBarsInitMetrics();
    InitTables();
    if (!KtAppAllocateBuffers())
        return false;
    FindNativeFilter();
    return true;
}

void KtApp::InitApplication2()
{
    CAD_MthInitTraps();
    // The core's own cursor.
    m_globalCursor = GetCursor(kCursorCross);
    // The product texts the drawing files carry.
    KtProductTexts texts;
    char text[256];
    if (LoadStringA(kIdsVersion, text, sizeof text, nullptr))
        texts.releaseDate = text;
    if (LoadStringA(kIdsProduct, text, sizeof text, nullptr))
        texts.productName = text;
    texts.notice = KtMakerNotice(m_company);
    KtSetProductTexts(texts);
    // The default command shows its prompt.
    if (RoadStack() && RoadStack()->HasActive())
        RoadStack()->ActiveShowMsg();
    // No display here is an 8-bit palette device.
    m_state &= ~kAppStatePalette;
}

// ---- Cursors -------------------------------------------------------------------

PfCursor* KtApp::GetCursor(int id)
{
    const auto held = m_cursors.find(id);
    if (held != m_cursors.end())
        return held->second.get();
    std::unique_ptr<PfCursor> cursor = Kt_GetCursor(id);
    if (!cursor)
        return nullptr;
    return m_cursors.emplace(id, std::move(cursor)).first->second.get();
}

void KtApp::ReleaseCursors()
{
    m_globalCursor = nullptr;
    m_cursors.clear();
    KtGetCommandCursorCache().Clear();
}
