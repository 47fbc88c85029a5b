/*
 * Converts text runs to RTF and back. Writing takes two passes: the first collects the distinct
 * fonts and colours and notes each run's table index, the second writes the tables and then one
 * brace group per run. Reading is a single scan by Reader, which keeps a stack of formats, one for
 * each open group, and gathers text in two stages: raw bytes wait until their code page can decode
 * them, and decoded characters wait until the format changes. Finished runs stay inside the reader
 * until the scan ends, so a refused text adds nothing. The two KtTextFragmentArray methods at the
 * end pick the scale that ties drawing heights to 12 point text.
 */
#include "core/text/KtRichText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <vector>

#include "core/text/KtTextFragmentArray.h"
#include "core/util/CAD_Str.h"
#include "platform/PfTextCodec.h"

namespace {

using F = KtTextFragment;

// Deeper groups than this are refused rather than followed.
constexpr std::size_t kMaxDepth = 256;
constexpr std::size_t kMaxFontName = 255;
constexpr std::size_t kMaxControlWord = 32;
constexpr std::size_t kMaxDigits = 10;
constexpr int kDefaultHalfPoints = 24;

// Halves round away from zero. The clamp comes before lround because a result that does not fit a
// long is unspecified, and 1e9 fits even a 32-bit long. NaN and infinities become 0.
long Rounded(double v)
{
    if (!std::isfinite(v))
        return 0;
    return static_cast<long>(std::lround(std::clamp(v, -1e9, 1e9)));
}

void WriteUnit(std::string& out, unsigned unit)
{
    // RTF's \u takes a signed 16-bit number.
    const int value = unit > 0x7FFF ? static_cast<int>(unit) - 0x10000 : static_cast<int>(unit);
    out += "\\u" + std::to_string(value) + "?";
}

void WriteText(std::string& out, const std::string& text)
{
    for (char32_t cp : PfTextCodec::Utf8ToUtf32(text)) {
        if (cp == '\\' || cp == '{' || cp == '}') {
            out += '\\';
            out += static_cast<char>(cp);
        } else if (cp == '\t') {
            out += "\\tab ";
        } else if (cp >= 0x20 && cp < 0x7F) {
            out += static_cast<char>(cp);
        } else if (cp < 0x10000) {
            WriteUnit(out, static_cast<unsigned>(cp));
        } else {
            // Characters above 0xFFFF need two UTF-16 units. U+1F600 gives v = 0xF600, so the
            // units are 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00. Unicode() below joins
            // them again.
            const char32_t v = cp - 0x10000;
            WriteUnit(out, static_cast<unsigned>(0xD800 + (v >> 10)));
            WriteUnit(out, static_cast<unsigned>(0xDC00 + (v & 0x3FF)));
        }
    }
}

} // namespace

std::string KtRtfFromFragments(const KtDbDrawing* dwg, int layer, const KtTextFragmentArray& runs,
                                      double scale)
{
    KtTextServices* services = KtTextGetServices();
    std::vector<std::uint32_t> fonts;
    std::vector<std::uint32_t> colors; // RGB of colour table entries 1..
    std::vector<int> runFont, runColor;
    // The tables must stand before the text, so the indexes are gathered first. runFont and
    // runColor get one entry per run and are read by the same index in the second pass.
    for (int i = 0; i < runs.GetSize(); ++i) {
        const F& run = runs[i];
        auto f = std::find(fonts.begin(), fonts.end(), run.Font());
        if (f == fonts.end())
            f = fonts.insert(fonts.end(), run.Font());
        runFont.push_back(static_cast<int>(f - fonts.begin()));
        // Index 0 stays for colour -1; real colours start at 1. Runs whose colours resolve to the
        // same RGB share an entry, and a failed lookup gives black.
        int cf = 0;
        if (run.Color() != -1) {
            std::uint32_t rgb = 0;
            if (!services || !services->ColorRgb(dwg, layer, run.Color(), rgb))
                rgb = 0;
            auto c = std::find(colors.begin(), colors.end(), rgb);
            if (c == colors.end())
                c = colors.insert(colors.end(), rgb);
            cf = static_cast<int>(c - colors.begin()) + 1;
        }
        runColor.push_back(cf);
    }
    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl";
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        // Without services, or for a run with no font, the entry is still written, with an empty
        // name and character set 0, so that the \f numbers keep matching the positions in fonts.
        const bool known = services && fonts[i] != F::kNoFont;
        out += "{\\f" + std::to_string(i) + "\\fcharset" +
               std::to_string(known ? services->FontCharset(fonts[i]) : 0) + " ";
        WriteText(out, known ? services->FontName(fonts[i]) : std::string());
        out += ";}";
    }
    // The lone semicolon is the empty entry 0, the automatic colour. That is why the indexes above
    // are shifted by one.
    out += "}{\\colortbl;";
    for (std::uint32_t rgb : colors) {
        // Red sits in the low byte, then green, then blue. The reader packs m_rgb in the same
        // order.
        out += "\\red" + std::to_string(rgb & 0xFF) + "\\green" + std::to_string((rgb >> 8) & 0xFF) + "\\blue" +
               std::to_string((rgb >> 16) & 0xFF) + ";";
    }
    out += "}\\pard\\plain\n";
    for (int i = 0; i < runs.GetSize(); ++i) {
        const F& run = runs[i];
        // Sizes and offsets are in half points, twips / 10.
        out += "{\\f" + std::to_string(runFont[static_cast<std::size_t>(i)]) + "\\fs" +
               std::to_string(Rounded(run.Height() * scale / 10.0)) + "\\cf" +
               std::to_string(runColor[static_cast<std::size_t>(i)]);
        const long offset = Rounded(run.Offset() * scale / 10.0);
        if (offset > 0)
            out += "\\up" + std::to_string(offset);
        else if (offset < 0)
            out += "\\dn" + std::to_string(-offset);
        if (run.Flags() & F::kBold)
            out += "\\b";
        if (run.Flags() & F::kItalic)
            out += "\\i";
        if (run.Flags() & F::kUnderline)
            out += "\\ul";
        if (run.Flags() & F::kStrikeOut)
            out += "\\strike";
        // The space ends the last control word and is not text. Without it a run starting with
        // "12" after \cf0 would be read as \cf012.
        out += " ";
        WriteText(out, run.TextString());
        // Inside the run's group, so that an empty paragraph keeps its format.
        if (run.Flags() & F::kLineEnd)
            out += "\\par";
        out += "}";
        // A raw line break means nothing in RTF; it only breaks up the output. The paragraph end
        // itself is the \par above.
        if (run.Flags() & F::kLineEnd)
            out += "\n";
    }
    out += "}";
    return out;
}

namespace {

enum class Dest { Text, FontTable, ColorTable, Skip };

// The state that belongs to a group: copied to the stack at an opening brace and brought back at
// the closing one. A group thus inherits its surroundings, and its changes, the destination
// included, end with it.
struct Format {
    std::uint32_t effects = 0;
    long halfPoints = kDefaultHalfPoints;
    // -1 stands for the document's default font and is resolved when it is used, not when it is
    // set.
    long font = -1;
    long color = 0;
    // Vertical offset in half points, negative for lowered text.
    long up = 0;
    long uc = 1;
    Dest dest = Dest::Text;
};

struct FontEntry {
    std::string name;
    int charset = -1; // none given
};

// RTF's default character set, which defers to the document's code page.
constexpr int kDefaultCharset = 1;
constexpr int kAnsiCodePage = 1252;

class Reader {
public:
    // Holds rtf by reference, so the string must outlive the reader. The scan position and tables
    // are not reset, so a reader serves for one Read.
    Reader(const KtDbDrawing* dwg, const std::string& rtf, double scale)
        : m_dwg(dwg), m_rtf(rtf), m_scale(scale), m_services(KtTextGetServices())
    {
    }

    bool Read(KtTextFragmentArray& into)
    {
        std::vector<Format> stack;
        Format fmt;
        // True only for the item right after an opening brace, where a control word can name a
        // destination.
        bool groupStart = false;
        while (m_pos < m_rtf.size()) {
            const char c = m_rtf[m_pos++];
            if (c == '{' || c == '}')
                DecodeBytes();
            if (c == '{') {
                if (stack.size() >= kMaxDepth)
                    return false;
                stack.push_back(fmt);
                groupStart = true;
                continue;
            }
            if (c == '}') {
                if (fmt.dest == Dest::FontTable)
                    EndFontName();
                if (stack.empty())
                    break; // the document's closing brace, or one too many
                fmt = stack.back();
                stack.pop_back();
                groupStart = false;
                continue;
            }
            const bool atGroupStart = groupStart;
            groupStart = false;
            if (c == '\\') {
                Control(fmt, atGroupStart);
                continue;
            }
            // Raw line breaks are not text. They also leave waiting bytes alone, so a double-byte
            // character may be split across two lines.
            if (c == '\r' || c == '\n')
                continue;
            if (static_cast<unsigned char>(c) >= 0x80) {
                Byte(fmt, static_cast<unsigned char>(c));
                continue;
            }
            Char(fmt, static_cast<char32_t>(c));
        }
        // Decoding comes first, since it can add characters to the pending run that Flush then
        // closes.
        DecodeBytes();
        Flush();
        // Drops empty runs left behind the last paragraph end. At least one run stays, so a text
        // made of a single empty paragraph is kept.
        while (m_runs.size() >= 2 && m_runs.back().NumBytes() == 0 && !(m_runs.back().Flags() & F::kLineEnd) &&
               (m_runs[m_runs.size() - 2].Flags() & F::kLineEnd))
            m_runs.pop_back();
        for (const F& run : m_runs)
            into.Add(run);
        return true;
    }

private:
    // Handles what follows a backslash: either one symbol, or a word of letters with an optional
    // signed number and one closing space.
    void Control(Format& fmt, bool atGroupStart)
    {
        if (m_pos >= m_rtf.size())
            return;
        const char c = m_rtf[m_pos];
        // A double-byte character may come as two \'hh in a row; any other
        // control ends the bytes before it.
        if (c != '\'')
            DecodeBytes();
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++m_pos;
            switch (c) {
            case '\\': case '{': case '}': Char(fmt, static_cast<char32_t>(c)); break;
            case '\'': Hex(fmt); break;
            // Marks a destination that may be ignored. Text is dropped until the closing brace of
            // the group restores the outer destination.
            case '*': if (atGroupStart || fmt.dest == Dest::Text) fmt.dest = Dest::Skip; break;
            case '~': Char(fmt, 0xA0); break;
            case '_': Char(fmt, '-'); break;
            case '\r': case '\n': Paragraph(fmt); break;
            default: break;
            }
            return;
        }
        std::string word;
        // Letters past the limit are stepped over but not stored; otherwise the rest of an
        // overlong word would turn up as text.
        while (m_pos < m_rtf.size() && std::isalpha(static_cast<unsigned char>(m_rtf[m_pos]))) {
            if (word.size() < kMaxControlWord)
                word += m_rtf[m_pos];
            ++m_pos;
        }
        // Kept apart from the value because \b and \b0 differ: no number switches an effect on, 0
        // switches it off.
        bool hasValue = false, negative = false;
        long value = 0;
        if (m_pos < m_rtf.size() && m_rtf[m_pos] == '-') {
            negative = true;
            ++m_pos;
        }
        std::size_t digits = 0;
        while (m_pos < m_rtf.size() && std::isdigit(static_cast<unsigned char>(m_rtf[m_pos]))) {
            if (digits++ < kMaxDigits)
                value = value * 10 + (m_rtf[m_pos] - '0');
            hasValue = true;
            ++m_pos;
        }
        if (negative)
            value = -value;
        // Only one space belongs to the control word; a second one is text.
        if (m_pos < m_rtf.size() && m_rtf[m_pos] == ' ')
            ++m_pos;
        Word(fmt, word, hasValue, value, atGroupStart);
    }

    void Word(Format& fmt, const std::string& w, bool hasValue, long v, bool atGroupStart)
    {
        // Tested before the skip check, because binary data often lies inside skipped pictures,
        // where its bytes could look like braces and upset the group count.
        if (w == "bin") {
            // Binary data is never text: step over it, within the input.
            const std::size_t n = v > 0 ? static_cast<std::size_t>(v) : 0;
            m_pos += std::min(n, m_rtf.size() - m_pos);
            return;
        }
        if (fmt.dest == Dest::Skip)
            return;
        if (atGroupStart && (w == "stylesheet" || w == "info" || w == "pict" || w == "header" || w == "footer" ||
                             w == "object" || w == "fldinst" || w == "listtable" || w == "listoverridetable" ||
                             w == "rsidtbl" || w == "generator" || w == "xmlnstbl" || w == "themedata")) {
            fmt.dest = Dest::Skip;
            return;
        }
        if (w == "fonttbl") { fmt.dest = Dest::FontTable; return; }
        // A new table replaces an earlier one, so colour indexes count from its first entry.
        if (w == "colortbl") { fmt.dest = Dest::ColorTable; m_colorTable.clear(); m_rgb = 0; return; }
        if (w == "ansicpg" && hasValue) {
            m_ansiCodePage = static_cast<int>(v);
            return;
        }
        if (fmt.dest == Dest::FontTable) {
            // In the font table \f opens the entry with that number and replaces an earlier one;
            // in the text, further down, the same word selects a font.
            if (w == "f" && hasValue) {
                EndFontName();
                m_fontNumber = v;
                m_fonts[v] = FontEntry{};
                m_inFontName = true;
            } else if (w == "fcharset" && hasValue && m_fonts.count(m_fontNumber)) {
                m_fonts[m_fontNumber].charset = static_cast<int>(std::clamp(v, 0L, 255L));
            }
            return;
        }
        if (fmt.dest == Dest::ColorTable) {
            // A missing number counts as 0, and the clamp keeps a component from spilling into its
            // neighbours in m_rgb.
            const std::uint32_t part = static_cast<std::uint32_t>(std::clamp(v, 0L, 255L));
            if (w == "red") m_rgb = (m_rgb & 0xFFFF00) | part;
            else if (w == "green") m_rgb = (m_rgb & 0xFF00FF) | (part << 8);
            else if (w == "blue") m_rgb = (m_rgb & 0x00FFFF) | (part << 16);
            return;
        }
        const bool on = !hasValue || v != 0;
        if (w == "b") SetEffect(fmt, F::kBold, on);
        else if (w == "i") SetEffect(fmt, F::kItalic, on);
        else if (w == "ul") SetEffect(fmt, F::kUnderline, on);
        else if (w == "ulnone") SetEffect(fmt, F::kUnderline, false);
        else if (w == "strike") SetEffect(fmt, F::kStrikeOut, on);
        else if (w == "fs" && hasValue && v > 0) fmt.halfPoints = v;
        else if (w == "f" && hasValue) fmt.font = v;
        else if (w == "deff" && hasValue) m_defaultFont = v;
        else if (w == "cf" && hasValue) fmt.color = v;
        else if (w == "up") fmt.up = hasValue ? v : 6;
        else if (w == "dn") fmt.up = -(hasValue ? v : 6);
        else if (w == "super" || w == "sub") fmt.up = 0;
        else if (w == "uc" && hasValue) fmt.uc = std::clamp(v, 0L, 10L);
        else if (w == "plain") {
            // Resets the character format only. uc and dest stay, as they steer the reading and
            // are no part of a run's look.
            fmt.effects = 0;
            fmt.halfPoints = kDefaultHalfPoints;
            fmt.font = -1;
            fmt.color = 0;
            fmt.up = 0;
        } else if (w == "par" || w == "line") Paragraph(fmt);
        else if (w == "tab") Char(fmt, '\t');
        else if (w == "u" && hasValue) Unicode(fmt, v);
    }

    static void SetEffect(Format& fmt, std::uint32_t bit, bool on)
    {
        fmt.effects = on ? (fmt.effects | bit) : (fmt.effects & ~bit);
    }

    // Reads two hex digits into a byte: \'e9 gives 14 * 16 + 9 = 233. An incomplete pair gives no
    // byte.
    void Hex(Format& fmt)
    {
        int value = 0;
        for (int k = 0; k < 2; ++k) {
            if (m_pos >= m_rtf.size() || !std::isxdigit(static_cast<unsigned char>(m_rtf[m_pos])))
                return;
            const char h = m_rtf[m_pos++];
            value = value * 16 + (std::isdigit(static_cast<unsigned char>(h)) ? h - '0' : (std::tolower(h) - 'a' + 10));
        }
        Byte(fmt, static_cast<unsigned char>(value));
    }

    // One byte of text in the code page of the current font: kept until the
    // bytes of the character end, a unicode fallback byte skipped.
    void Byte(const Format& fmt, unsigned char byte)
    {
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        // The first half of a surrogate pair was not followed by its second half, so U+FFFD takes
        // its place.
        if (m_highSurrogate) {
            m_highSurrogate = 0;
            AppendChar(fmt, 0xFFFD);
        }
        const int codePage = CodePage(fmt);
        // Bytes are joined only while code page, look and destination stay the same, since the
        // whole batch is decoded with one code page and given one format.
        if (!m_bytes.empty() && (codePage != m_bytesCodePage || !Same(fmt, m_bytesFormat) ||
                                 fmt.dest != m_bytesFormat.dest))
            DecodeBytes();
        if (m_bytes.empty()) {
            m_bytesFormat = fmt;
            m_bytesCodePage = codePage;
        }
        m_bytes.push_back(static_cast<char>(byte));
    }

    void DecodeBytes()
    {
        if (m_bytes.empty())
            return;
        const std::string utf8 = PfTextCodec::CodePageToUtf8(m_bytesCodePage, m_bytes);
        // Cleared before the characters are passed on. They go to Char with countsAsFallback
        // false, as Byte has already done the skip counting for them.
        m_bytes.clear();
        const Format fmt = m_bytesFormat;
        for (char32_t cp : PfTextCodec::Utf8ToUtf32(utf8))
            Char(fmt, cp, false);
    }

    // The code page of the font a byte is read in: the font's character
    // set, else the document's code page. In the font table that is the
    // font being named.
    int CodePage(const Format& fmt) const
    {
        const long number = fmt.dest == Dest::FontTable ? m_fontNumber : (fmt.font < 0 ? m_defaultFont : fmt.font);
        const auto it = m_fonts.find(number);
        if (it != m_fonts.end() && it->second.charset >= 0 && it->second.charset != kDefaultCharset)
            return CAD_StrCharsetCodePage(it->second.charset);
        return m_ansiCodePage;
    }

    void Unicode(Format& fmt, long v)
    {
        unsigned unit = v < 0 ? static_cast<unsigned>(v + 0x10000) : static_cast<unsigned>(v);
        char32_t cp = 0xFFFD;
        if (v < -0x8000 || v > 0xFFFF) {
            unit = 0xFFFD;
        }
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            m_highSurrogate = unit;
            m_skip = fmt.uc;
            return;
        }
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
            // With 0xD83D and 0xDE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A second half with
            // no first half before it leaves cp at U+FFFD.
            if (m_highSurrogate)
                cp = 0x10000 + ((m_highSurrogate - 0xD800) << 10) + (unit - 0xDC00);
        } else {
            cp = unit;
        }
        m_highSurrogate = 0;
        Char(fmt, cp, false);
        m_skip = fmt.uc;
    }

    void Char(const Format& fmt, char32_t cp, bool countsAsFallback = true)
    {
        // Earlier bytes must be decoded before this character is added, or the text would change
        // order.
        if (countsAsFallback)
            DecodeBytes();
        if (countsAsFallback && m_skip > 0) {
            --m_skip;
            return;
        }
        if (m_highSurrogate && countsAsFallback) {
            m_highSurrogate = 0;
            AppendChar(fmt, 0xFFFD);
        }
        if (fmt.dest == Dest::Skip)
            return;
        if (fmt.dest == Dest::FontTable) {
            // Text between a finished name and the next \f belongs to no font.
            if (!m_inFontName)
                return;
            if (cp == ';') {
                EndFontName();
                return;
            }
            std::string& name = m_fonts[m_fontNumber].name;
            // Checked before each character, so a multi-byte character is never cut in the middle.
            if (name.size() < kMaxFontName)
                PfTextCodec::AppendUtf8(name, cp);
            return;
        }
        if (fmt.dest == Dest::ColorTable) {
            // A semicolon closes a colour entry, even one without components. In
            // "{\colortbl;\red255;}" the first makes entry 0 and the second makes entry 1, red.
            if (cp == ';') {
                m_colorTable.push_back(m_rgb);
                m_rgb = 0;
            }
            return;
        }
        AppendChar(fmt, cp);
    }

    void AppendChar(const Format& fmt, char32_t cp)
    {
        // Run texts end at their first zero byte: a zero is no character.
        if (cp == 0)
            return;
        // A change of look closes the pending run, so each run has a single format, taken from its
        // first character.
        if (m_hasPending && !Same(fmt, m_pendingFormat))
            Flush();
        if (!m_hasPending) {
            m_pendingFormat = fmt;
            m_hasPending = true;
        }
        PfTextCodec::AppendUtf8(m_pendingText, cp);
    }

    // Leaves out uc and dest on purpose: they do not show in a run, and comparing them would split
    // runs needlessly.
    static bool Same(const Format& a, const Format& b)
    {
        return a.effects == b.effects && a.halfPoints == b.halfPoints && a.font == b.font && a.color == b.color &&
               a.up == b.up;
    }

    void EndFontName() { m_inFontName = false; }

    void Paragraph(const Format& fmt)
    {
        if (fmt.dest != Dest::Text)
            return;
        // With no text since the last paragraph end, an empty run is started to carry the flag.
        // Two \par in a row therefore give two line ends, and m_runs.back() below has a run to
        // refer to.
        if (!m_hasPending && !m_sinceParagraph) {
            m_pendingFormat = fmt;
            m_hasPending = true;
        }
        Flush();
        m_runs.back().SetFlags(m_runs.back().Flags() | F::kLineEnd);
        m_sinceParagraph = false;
    }

    // Turns the pending text into a run; with nothing pending it does nothing. Font and colour
    // numbers are looked up here, in the tables read so far.
    void Flush()
    {
        if (!m_hasPending)
            return;
        const Format& fmt = m_pendingFormat;
        F run;
        run.SetText(m_pendingText.c_str());
        run.SetFlags(fmt.effects);
        // The reverse of the writer's sum: at scale 96, 24 half points give 24 * 10 / 96 = 2.5
        // drawing units. The caller has made sure that the scale is positive.
        run.SetHeight(fmt.halfPoints * 10.0 / m_scale);
        run.SetOffset(fmt.up * 10.0 / m_scale);
        run.SetFont(FontRow(fmt.font < 0 ? m_defaultFont : fmt.font));
        run.SetColor(ColorIndex(fmt.color));
        m_runs.push_back(run);
        m_pendingText.clear();
        m_hasPending = false;
        m_sinceParagraph = true;
    }

    // Turns an RTF font number into a font of the services by its name. A number missing from the
    // table, or a name that is not found, gives the default font.
    std::uint32_t FontRow(long number) const
    {
        if (!m_services)
            return F::kNoFont;
        const auto it = m_fonts.find(number);
        std::uint32_t row = 0;
        if (it != m_fonts.end() && m_services->FindFont(it->second.name, row))
            return row;
        return m_services->DefaultFont();
    }

    // Entry 0, negative numbers and numbers past the table mean the automatic colour, -1. Others
    // get the drawing's closest colour, so an RGB may not come back exactly.
    std::int32_t ColorIndex(long cf) const
    {
        if (cf <= 0 || static_cast<std::size_t>(cf) >= m_colorTable.size())
            return -1;
        return m_services ? m_services->ClosestColor(m_dwg, m_colorTable[static_cast<std::size_t>(cf)]) : 0;
    }

    const KtDbDrawing* m_dwg;
    const std::string& m_rtf;
    double m_scale;
    KtTextServices* m_services;
    std::size_t m_pos = 0;
    std::map<long, FontEntry> m_fonts;
    long m_fontNumber = 0;
    bool m_inFontName = false;
    long m_defaultFont = 0;
    // Entry 0 is the automatic colour.
    std::vector<std::uint32_t> m_colorTable;
    std::uint32_t m_rgb = 0;
    unsigned m_highSurrogate = 0;
    long m_skip = 0;
    int m_ansiCodePage = kAnsiCodePage;
    // Bytes of text not yet decoded, with the format and code page they
    // were read in.
    std::string m_bytes;
    Format m_bytesFormat;
    int m_bytesCodePage = kAnsiCodePage;
    std::vector<F> m_runs;
    std::string m_pendingText;
    Format m_pendingFormat;
    bool m_hasPending = false;
    // True once a run has been stored since the last paragraph end.
    bool m_sinceParagraph = false;
};

} // namespace

bool KtRtfToFragments(const KtDbDrawing* dwg, const std::string& rtf, KtTextFragmentArray& runs,
                             double scale)
{
    // Written as a negation so that NaN is refused too, as every comparison with NaN is false.
    if (!(scale > 0.0) || !std::isfinite(scale))
        return false;
    Reader reader(dwg, rtf, scale);
    return reader.Read(runs);
}

std::optional<std::string> KtTextFragmentArray::RTFString(KtDbDrawing* dwg, int layer) const
{
    if (!dwg || m_runs.empty())
        return std::nullopt;
    const double first = m_runs.front().Height();
    if (!std::isfinite(first) || first <= 0.0)
        return std::nullopt;
    // 240 twips are 12 points, so the first run is written at \fs24 and the others in proportion.
    // With a first height of 2.5 the scale is 96, and a run of height 5 gets \fs48.
    return KtRtfFromFragments(dwg, layer, *this, 240.0 / first);
}

// The scale comes from the drawing's text height, so 12 point text arrives at exactly that height.
void KtTextFragmentArray::SetRTFString(KtDbDrawing* dwg, const char* rtf, const KtTextFragment&)
{
    KtTextServices* services = KtTextGetServices();
    double height = 0.0;
    if (!dwg || !rtf || !services || !services->DrawingTextHeight(dwg, height) || !std::isfinite(height) ||
        height <= 0.0)
        return;
    // Read into a separate list first: if the text is refused or holds no runs, the present runs
    // stay as they are.
    KtTextFragmentArray read;
    if (!KtRtfToFragments(dwg, rtf, read, 240.0 / height) || read.GetSize() == 0)
        return;
    m_runs.clear();
    for (int i = 0; i < read.GetSize(); ++i)
        Add(read[i]);
}
