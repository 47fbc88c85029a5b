#include "core/text/KtTextFragment.h"

#include <cmath>

#include "base/hv/HvArchive.h"
#include "base/hv/HvFontNames.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "core/text/KtTextFragmentArray.h"
#include "core/util/CAD_Str.h"
#include "platform/PfArchive.h"
#include "platform/PfTextCodec.h"

namespace {

KtTextServices* g_services = nullptr;

// Without a measured font every character is half an em wide.
constexpr double kPlainAdvance = 0.5;
constexpr double kDefaultWidthFactor = 0.6;
constexpr double kDefaultTabWidth = 0.5;
constexpr double kTinyTab = 1e-6;
// The code page the native stream writes single-byte texts in.
constexpr int kFileCodePage = 1252;

// The font rows of the text services as the streams name fonts: the font
// records of dimensions and other styles store the name, as text runs do.
class ServiceFontNames : public HvFontNames {
public:
    std::string GetRowName(std::int32_t row) const override
    {
        return g_services && row >= 0 ? g_services->FontName(static_cast<std::uint32_t>(row)) : std::string();
    }
    bool ParseName(const std::string& name, std::int32_t& row) const override
    {
        std::uint32_t found = 0;
        if (!g_services || name.empty() || !g_services->FindFont(name, found))
            return false;
        row = static_cast<std::int32_t>(found);
        return true;
    }
    // The rows up to the first without a name.
    std::int32_t GetCount() const override
    {
        constexpr std::int32_t kMostRows = 1 << 16;
        std::int32_t n = 0;
        while (n < kMostRows && !GetRowName(n).empty())
            ++n;
        return n;
    }
    std::int32_t GetDefaultFont() const override
    {
        return g_services ? static_cast<std::int32_t>(g_services->DefaultFont()) : 0;
    }
};

ServiceFontNames g_fontNames;

} // namespace

void KtTextSetServices(KtTextServices* services)
{
    g_services = services;
    HvSetProgramFontNames(services ? &g_fontNames : nullptr);
}

KtTextServices* KtTextGetServices() { return g_services; }

const std::u16string& KtTextFragment::WText() const
{
    if (!m_wideValid) {
        m_wide = PfTextCodec::Utf8ToUtf16(m_text);
        m_wideValid = true;
    }
    return m_wide;
}

void KtTextFragment::TextChanged()
{
    m_wide.clear();
    m_wideValid = false;
    m_widths.clear();
}

void KtTextFragment::SetText(const char* text)
{
    m_text = text ? text : "";
    TextChanged();
}

void KtTextFragment::SetWText(const char16_t* text)
{
    m_text = text ? PfTextCodec::Utf16ToUtf8(text) : std::string();
    TextChanged();
}

int KtTextFragment::CharSet() const
{
    if (!g_services || m_font == kNoFont)
        return 0;
    return g_services->FontCharset(m_font);
}

int KtTextFragment::GetCodePage() const { return CAD_StrCharsetCodePage(CharSet()); }

unsigned KtTextFragment::NumCharacters() const
{
    return static_cast<unsigned>(PfTextCodec::CodePointCount(m_text));
}

void KtTextFragment::SetHeight(double height)
{
    m_height = height;
    m_widths.clear();
}

void KtTextFragment::SetFont(std::uint32_t font)
{
    m_font = font;
    m_widths.clear();
}

void KtTextFragment::SetFlags(std::uint32_t flags)
{
    m_flags = flags;
    m_widths.clear();
}

void KtTextFragment::SetParent(KtTextFragmentArray* parent)
{
    m_parent = parent;
    m_widths.clear();
}

double KtTextFragment::Width()
{
    if (m_widths.empty()) {
        if (m_parent)
            m_parent->RecalcWidths();
        // A run whose parent no longer holds it is measured on its own.
        if (m_widths.empty())
            RecalcCharWidths(0.0);
    }
    double sum = 0.0;
    for (float w : m_widths)
        sum += w;
    return sum;
}

void KtTextFragment::CharWidths(double x, std::vector<float>& out)
{
    if (m_widths.empty())
        RecalcCharWidths(x);
    out = m_widths;
}

void KtTextFragment::RecalcCharWidths(double x)
{
    m_widths.clear();
    if (m_text.empty()) {
        m_widths.push_back(0.0f);
        return;
    }
    double widthFactor = kDefaultWidthFactor;
    double tab = kDefaultTabWidth;
    KtTextOwner* owner = m_parent ? m_parent->Parent() : nullptr;
    if (owner) {
        widthFactor = owner->WidthFactor();
        tab = owner->TabWidth();
        owner->SetExtentDirty();
    } else if (g_services) {
        double aspect = 0.0, tabWidth = 0.0;
        if (g_services->DrawingTextVariables(aspect, tabWidth)) {
            widthFactor = aspect;
            tab = tabWidth;
        }
    }
    const unsigned n = NumCharacters();
    std::vector<double> advances;
    if (!g_services || !g_services->Advances(m_font, widthFactor, m_flags, m_text, advances))
        advances.clear();
    advances.resize(n, 0.0);
    const double average = g_services ? g_services->AverageAdvance(m_font, widthFactor) : kPlainAdvance;
    m_widths.reserve(n);
    double p = x;
    std::size_t byte = 0;
    for (unsigned k = 0; k < n; ++k) {
        double w;
        if (m_text[byte] == '\t') {
            const double modulus = std::fabs(tab) < kTinyTab ? 0.0 : std::fmod(p, tab);
            w = std::fabs(tab) < kTinyTab ? 0.0 : tab - modulus;
        } else {
            double advance = advances[k];
            if (!(advance > 0.0 && advance <= 3.0))
                advance = g_services ? average : kPlainAdvance;
            w = advance * m_height;
        }
        m_widths.push_back(static_cast<float>(w));
        p += w;
        byte += PfTextCodec::CharLength(m_text, byte);
    }
}

bool KtTextFragment::SetCharWidths(std::vector<float> widths)
{
    const std::size_t want = m_text.empty() ? 1 : NumCharacters();
    if (widths.size() != want || (m_text.empty() && widths[0] != 0.0f)) {
        m_widths.clear();
        return false;
    }
    m_widths = std::move(widths);
    return true;
}

void KtTextFragment::Set(const KtTextFragment& format, unsigned long mask)
{
    for (std::uint32_t bit : {kBold, kItalic, kUnderline, kStrikeOut}) {
        if (mask & bit)
            m_flags = (m_flags & ~bit) | (format.m_flags & bit);
    }
    if (mask & kFormatHeight)
        m_height = format.m_height;
    if (mask & kFormatOffset)
        m_offset = format.m_offset;
    if (mask & kFormatFont)
        m_font = format.m_font;
    if (mask & kFormatColor)
        m_color = format.m_color;
    m_widths.clear();
}

bool KtTextFragment::IsSameFormat(const KtTextFragment& other) const
{
    return m_color == other.m_color && (m_flags & ~kLineBreaks) == (other.m_flags & ~kLineBreaks) &&
           m_font == other.m_font && m_height == other.m_height && m_offset == other.m_offset;
}

int KtTextFragment::InsertChars(unsigned at, const char* s)
{
    if (!s || !*s || at > NumCharacters())
        return 0;
    m_text.insert(PfTextCodec::CharsToBytes(m_text, at), s);
    TextChanged();
    return 1;
}

int KtTextFragment::DeleteChars(unsigned from, unsigned to)
{
    if (to < from)
        std::swap(from, to);
    const unsigned n = NumCharacters();
    const bool lineEnd = (m_flags & kLineEnd) != 0;
    const unsigned last = lineEnd ? n : (n == 0 ? 0 : n - 1);
    // A run without text and without a line end has no place to remove.
    if (from > last || (n == 0 && !lineEnd))
        return 0;
    if (to > last)
        to = lineEnd ? n + 1 : n;
    if (from == to)
        return 0;
    const std::size_t start = PfTextCodec::CharsToBytes(m_text, from);
    if (to > last)
        m_text.erase(start);
    else
        m_text.erase(start, PfTextCodec::CharsToBytes(m_text, to) - start);
    TextChanged();
    return 1;
}

void KtTextFragment::Save_CAD3D(KtSaveContext& save) const
{
    const int codePage = GetCodePage();
    if (codePage == kFileCodePage) {
        save.WriteString(m_text);
    } else {
        // Single-byte in the font's code page when it holds the text, as
        // a reader of the file decodes it by that font; else in UTF-16.
        bool lossy = false;
        const std::string bytes = PfTextCodec::Utf8ToCodePage(codePage, m_text, &lossy);
        if (lossy)
            save.WriteStringWide(m_text);
        else
            save.WriteStringBytes(bytes);
    }
    save.WriteDouble(m_height);
    save.WriteDouble(m_offset);
    save.WriteString(g_services && m_font != kNoFont ? g_services->FontName(m_font) : std::string());
    save.WriteInt(m_color);
    if (m_color >= 16) {
        std::string name;
        std::uint32_t rgb = 0;
        if (!g_services || !g_services->PaletteEntry(save.GetDrawing(), m_color, name, rgb)) {
            name.clear();
            rgb = 0;
        }
        save.WriteString(name);
        save.WriteULong(rgb);
    }
    save.WriteULong(m_flags);
}

void KtTextFragment::Load_CAD3D(KtLoad& load)
{
    std::string text, fontName, paletteName;
    bool wide = false;
    double height = 0.0, offset = 0.0;
    std::int32_t color = 0;
    std::uint32_t rgb = 0, flags = 0;
    load.ReadStringBytes(text, wide);
    load.ReadDouble(height);
    load.ReadDouble(offset);
    if (!std::isfinite(height) || !std::isfinite(offset))
        throw PfArchiveError(PfArchiveCause::BadValue, "text run: a height or offset that is not a number");
    load.ReadString(fontName);
    load.ReadInt(color);
    if (color >= 16) {
        load.ReadString(paletteName);
        load.ReadULong(rgb);
    }
    load.ReadULong(flags);
    // Nothing changes until the whole record was read.
    std::uint32_t font = kNoFont;
    if (g_services) {
        std::uint32_t row = 0;
        font = g_services->FindFont(fontName, row) ? row : g_services->DefaultFont();
        std::int32_t found = 0;
        if (color >= 16 && g_services->PaletteColor(load.GetDrawing(), paletteName, rgb, found))
            color = found;
    }
    // The text is known to be text only once its font says its code page.
    const int codePage = g_services && font != kNoFont ? CAD_StrCharsetCodePage(g_services->FontCharset(font))
                                                       : kFileCodePage;
    m_text = wide ? std::move(text) : PfTextCodec::CodePageToUtf8(codePage, text);
    m_height = height;
    m_offset = offset;
    m_font = font;
    m_color = color;
    m_flags = flags;
    TextChanged();
}
