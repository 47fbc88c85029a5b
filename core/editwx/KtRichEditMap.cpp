/*
 * Converts text between the drawing's fragment arrays and the buffer of a rich text control, in
 * both directions, with KtRichFormat as the form in between. Heights and offsets are multiplied by
 * the caller's factor on the way in and divided by it on the way out, so both calls need the same
 * factor. What the control cannot hold itself (the exact height, the offset, a colour by layer or
 * block) travels in the character style name. A fragment with the line end flag closes a
 * paragraph. Reading appends to the array it is given and does not clear it first.
 */
#include "core/editwx/KtRichEditMap.h"

#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextctrl.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "core/document/KtDwg.h"
#include "core/text/KtTextFragmentArray.h"

namespace {

using F = KtTextFragment;

// Far beyond any text height the control draws, and inside a long.
constexpr double kMaxTwips = 1e9;
// A face name is cut to what the control's font record holds.
constexpr std::size_t kMaxFace = 32;
// The control shows at least one point.
constexpr long kTwipsPerPoint = 20;
constexpr const char kStylePrefix[] = "kt:";

KtDbDrawing* DbOf(const KtDwg* dwg)
{
    // EntityHost cannot be called on a const drawing, hence the cast; no drawing gives a null
    // host.
    return dwg ? const_cast<KtDwg*>(dwg)->EntityHost() : nullptr;
}

std::string CutFace(const std::string& face)
{
    // The name is decoded first, so the limit counts characters of the wxString and not UTF-8
    // bytes.
    const wxString text = wxString::FromUTF8(face);
    wxString cut = text.Left(kMaxFace);
    return std::string(cut.utf8_str());
}

// "kt:<height>:<offset>:<by>", by 0 none, 1 by layer, 2 by block.
std::string StyleName(const KtRichFormat& f)
{
    // By layer wins if both bits are set. A height of 240 twips with an offset of -60, coloured by
    // layer, gives "kt:240:-60:1".
    const int by = (f.color & kRichColorByLayer) ? 1 : (f.color & kRichColorByBlock) ? 2 : 0;
    return std::string(kStylePrefix) + std::to_string(f.heightTwips) + ":" + std::to_string(f.offsetTwips) + ":" +
           std::to_string(by);
}

bool ParseLong(const char*& p, const char* end, long& value)
{
    // A minus sign is accepted, but no leading space or plus. The position moves on only after a
    // success, and the bound keeps later arithmetic on the value within a long.
    const std::from_chars_result r = std::from_chars(p, end, value);
    if (r.ec != std::errc() || std::fabs(double(value)) > kMaxTwips)
        return false;
    p = r.ptr;
    return true;
}

// False for a name that is not the mapping's own (text pasted from
// elsewhere carries none): the control's own size then stands.
bool ParseStyleName(const std::string& name, long& height, long& offset, int& by)
{
    if (name.rfind(kStylePrefix, 0) != 0)
        return false;
    // sizeof counts the terminating zero of the prefix, so one is taken off to land on the first
    // digit.
    const char* p = name.data() + sizeof kStylePrefix - 1;
    const char* end = name.data() + name.size();
    // The parts are parsed into locals, so a refused name leaves the caller's values untouched.
    // The whole name must match: "kt:240:0:3" fails because by ends at 2, and "kt:240:0:1x"
    // because text is left over.
    long h = 0, o = 0, b = 0;
    if (!ParseLong(p, end, h) || p == end || *p++ != ':' || !ParseLong(p, end, o) || p == end || *p++ != ':' ||
        !ParseLong(p, end, b) || p != end || h < 0 || b < 0 || b > 2)
        return false;
    height = h;
    offset = o;
    by = int(b);
    return true;
}

void AddParagraph(wxRichTextBuffer& buffer, std::vector<std::pair<wxString, wxRichTextAttr>>& line)
{
    // The buffer takes ownership of the paragraph, and the paragraph of its runs.
    auto* paragraph = new wxRichTextParagraph(&buffer);
    // A line without runs still gets one empty run, so there is a format to take from the front
    // and a place for the caret.
    if (line.empty())
        line.emplace_back(wxString(), wxRichTextAttr());
    // The paragraph carries its first run's format, so that an empty line
    // keeps its height and a caret on it types in that format.
    wxRichTextAttr first = line.front().second;
    paragraph->SetAttributes(first);
    for (auto& [text, attr] : line)
        paragraph->AppendChild(new wxRichTextPlainText(text, paragraph, &attr));
    buffer.AppendChild(paragraph);
    line.clear();
}

void AddFragment(const KtDwg* dwg, const KtRichFormat& format, const wxString& text, double factor,
                 KtTextFragmentArray& runs)
{
    F run;
    KtRichFormatToFragment(dwg, format, factor, run);
    run.SetText(text.utf8_str());
    runs.Add(run);
}

} // namespace

long KtRichTwips(double value, double factor)
{
    // A product that is not finite gives 0. The clamp comes before the conversion, because turning
    // a double outside the range of long into one is undefined. Halves round upwards: 244.8 gives
    // 245, 2.5 gives 3 and -2.5 gives -2.
    const double twips = value * factor;
    if (!std::isfinite(twips))
        return 0;
    return long(std::floor(std::clamp(twips, -kMaxTwips, kMaxTwips) + 0.5));
}

void KtRichFormatToAttr(const KtRichFormat& f, wxRichTextAttr& attr)
{
    // Normal weight and upright style are set outright and not left out, since a run would
    // otherwise take bold or italic from the buffer's basic style.
    attr.SetFontWeight((f.effects & F::kBold) ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
    attr.SetFontStyle((f.effects & F::kItalic) ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL);
    attr.SetFontUnderlined((f.effects & F::kUnderline) != 0);
    // The flag says that the strikethrough bit carries meaning, the effect says whether it is on;
    // both are needed to switch it off against an inherited style.
    attr.SetTextEffectFlags(attr.GetTextEffectFlags() | wxTEXT_ATTR_EFFECT_STRIKETHROUGH);
    attr.SetTextEffects((f.effects & F::kStrikeOut) ? (attr.GetTextEffects() | wxTEXT_ATTR_EFFECT_STRIKETHROUGH)
                                                    : (attr.GetTextEffects() & ~wxTEXT_ATTR_EFFECT_STRIKETHROUGH));
    // The control gets whole points, rounded and kept between 1 and 10000: 250 twips become (250 +
    // 10) / 20 = 13 points. The exact 250 is kept in the style name, so reading back does not turn
    // it into 260.
    const long points = std::max(1L, (f.heightTwips + kTwipsPerPoint / 2) / kTwipsPerPoint);
    attr.SetFontPointSize(int(std::min(points, 10000L)));
    if (!f.face.empty())
        attr.SetFontFaceName(wxString::FromUTF8(f.face));
    // Red is in the lowest byte: 0x0000FF is pure red.
    const std::uint32_t rgb = f.color & 0xFFFFFF;
    attr.SetTextColour(wxColour((unsigned char)(rgb & 0xFF), (unsigned char)((rgb >> 8) & 0xFF),
                                (unsigned char)((rgb >> 16) & 0xFF)));
    attr.SetCharacterStyleName(StyleName(f));
}

KtRichFormat KtRichFormatFromAttr(const wxRichTextAttr& attr)
{
    KtRichFormat f;
    // Weights heavier than bold count as bold, as the fragments have a single flag for it.
    if (attr.HasFontWeight() && attr.GetFontWeight() >= wxFONTWEIGHT_BOLD)
        f.effects |= F::kBold;
    if (attr.HasFontItalic() && attr.GetFontStyle() == wxFONTSTYLE_ITALIC)
        f.effects |= F::kItalic;
    if (attr.HasFontUnderlined() && attr.GetFontUnderlined())
        f.effects |= F::kUnderline;
    if (attr.HasTextEffects() && (attr.GetTextEffectFlags() & wxTEXT_ATTR_EFFECT_STRIKETHROUGH) &&
        (attr.GetTextEffects() & wxTEXT_ATTR_EFFECT_STRIKETHROUGH))
        f.effects |= F::kStrikeOut;
    if (attr.HasFontFaceName())
        f.face = CutFace(std::string(attr.GetFontFaceName().utf8_str()));
    if (attr.HasTextColour() && attr.GetTextColour().IsOk()) {
        const wxColour& c = attr.GetTextColour();
        f.color = std::uint32_t(c.Red()) | (std::uint32_t(c.Green()) << 8) | (std::uint32_t(c.Blue()) << 16);
    }
    long height = 0, offset = 0;
    int by = 0;
    // A style name of the mapping's own outranks the point size, which was rounded. Without one,
    // the height comes from the points, 12 giving 240 twips, and the offset keeps its default.
    if (ParseStyleName(std::string(attr.GetCharacterStyleName().utf8_str()), height, offset, by)) {
        f.heightTwips = height;
        f.offsetTwips = offset;
        f.color |= by == 1 ? kRichColorByLayer : by == 2 ? kRichColorByBlock : 0;
    } else if (attr.HasFontPointSize()) {
        f.heightTwips = long(attr.GetFontSize()) * kTwipsPerPoint;
    }
    return f;
}

KtRichFormat KtRichFormatOfFragment(const KtDwg* dwg, int layer, const KtTextFragment& run, double factor)
{
    KtRichFormat f;
    f.effects = run.Flags() & F::kEffects;
    // The height is held at 0 or above, because ParseStyleName refuses a negative one; an offset
    // may be negative.
    f.heightTwips = std::max(0L, KtRichTwips(run.Height(), factor));
    f.offsetTwips = KtRichTwips(run.Offset(), factor);
    KtTextServices* services = KtTextGetServices();
    std::uint32_t rgb = 0;
    // A failed lookup may have written to rgb, so it is set back to 0, which is black.
    if (!services || !services->ColorRgb(DbOf(dwg), layer, run.Color(), rgb))
        rgb = 0;
    f.color = rgb & 0xFFFFFF;
    // The flag is added beside the resolved colour, so the control shows the colour the layer or
    // block gives while reading back restores -1 or -2.
    if (run.Color() == -1)
        f.color |= kRichColorByLayer;
    else if (run.Color() == -2)
        f.color |= kRichColorByBlock;
    if (services && run.Font() != F::kNoFont)
        f.face = CutFace(services->FontName(run.Font()));
    return f;
}

void KtRichFormatToFragment(const KtDwg* dwg, const KtRichFormat& f, double factor, KtTextFragment& run)
{
    // Only the effect bits are replaced; others, such as the line end flag, stay as they were.
    run.SetFlags((run.Flags() & ~F::kEffects) | (f.effects & F::kEffects));
    // A factor that is zero, negative or not finite gives a height and offset of 0 instead of a
    // division.
    const bool usable = std::isfinite(factor) && factor > 0.0;
    run.SetHeight(usable ? double(f.heightTwips) / factor : 0.0);
    run.SetOffset(usable ? double(f.offsetTwips) / factor : 0.0);
    KtTextServices* services = KtTextGetServices();
    // These flags are tested before the colour itself; otherwise text coloured by layer would come
    // back with a fixed colour and no longer follow its layer.
    if (f.color & kRichColorByLayer)
        run.SetColor(-1);
    else if (f.color & kRichColorByBlock)
        run.SetColor(-2);
    else
        run.SetColor(services ? services->ClosestColor(DbOf(dwg), f.color & 0xFFFFFF) : 0);
    // A face that is not found falls back to the default font; without text services the run keeps
    // kNoFont.
    std::uint32_t font = F::kNoFont;
    if (services && !services->FindFont(f.face, font))
        font = services->DefaultFont();
    run.SetFont(font);
}

void KtRichEditFill(wxRichTextBuffer& buffer, const KtDwg* dwg, int layer, const KtTextFragmentArray& runs,
                    double factor)
{
    buffer.Clear();
    // The drawing's text defaults are what the control types in where no
    // run says otherwise.
    F defaults;
    if (dwg) {
        defaults.SetFlags(std::uint32_t(dwg->TextStyle()) & F::kEffects);
        defaults.SetHeight(dwg->TextHeight());
        defaults.SetColor(dwg->PenColor());
        defaults.SetFont(std::uint32_t(dwg->TextFont()));
    } else if (runs.GetSize() > 0) {
        defaults = runs[0];
    }
    wxRichTextAttr basic;
    KtRichFormatToAttr(KtRichFormatOfFragment(dwg, layer, defaults, factor), basic);
    buffer.SetBasicStyle(basic);

    std::vector<std::pair<wxString, wxRichTextAttr>> line;
    // Runs gather in line until one has the line end flag: "AB", "C" with the flag and "D" become
    // the paragraphs "ABC" and "D".
    for (int i = 0; i < runs.GetSize(); ++i) {
        const F& run = runs[i];
        wxRichTextAttr attr;
        KtRichFormatToAttr(KtRichFormatOfFragment(dwg, layer, run, factor), attr);
        const wxString text = wxString::FromUTF8(run.TextString());
        // An empty run is kept only where it holds an empty line's format.
        if (!text.empty() || line.empty())
            line.emplace_back(text, attr);
        if (run.Flags() & F::kLineEnd)
            AddParagraph(buffer, line);
    }
    // This runs even with nothing gathered, so an empty array gives one empty paragraph. Text
    // whose last run ends a line gets an empty paragraph after it, which KtRichEditRead takes off
    // again.
    AddParagraph(buffer, line);
    // The paragraphs were appended directly as child objects, so the text ranges have to be
    // computed and the layout marked stale here.
    buffer.UpdateRanges();
    buffer.Invalidate(wxRICHTEXT_ALL);
}

void CAD_RichEditLineToFragments(const KtDwg* dwg, const wxRichTextParagraph& line, KtTextFragmentArray& runs,
                                 double factor, bool lineHasBreak)
{
    const int first = runs.GetSize();
    bool open = false;
    KtRichFormat current;
    wxString text;
    auto flush = [&] {
        if (open)
            AddFragment(dwg, current, text, factor, runs);
        open = false;
        text.clear();
    };
    for (wxRichTextObjectList::compatibility_iterator node = line.GetChildren().GetFirst(); node;
         node = node->GetNext()) {
        const auto* plain = wxDynamicCast(node->GetData(), wxRichTextPlainText);
        if (!plain)
            continue;
        // The run's attributes are combined with the paragraph's, since a format may be set on the
        // paragraph alone.
        const KtRichFormat format = KtRichFormatFromAttr(line.GetCombinedAttributes(plain->GetAttributes()));
        // Neighbouring objects of equal format merge into one fragment, however the control has
        // split them: plain "AB" and plain "CD" give "ABCD".
        if (open && !(format == current))
            flush();
        if (!open) {
            current = format;
            open = true;
        }
        // A line break typed inside a paragraph ends a line as a paragraph
        // end does.
        const wxString& piece = plain->GetText();
        std::size_t from = 0;
        for (std::size_t at = piece.find(wxRichTextLineBreakChar); at != wxString::npos;
             at = piece.find(wxRichTextLineBreakChar, from)) {
            // text may already hold earlier objects of the same format, so the piece up to the
            // break is added to it. "one", break, "two" gives "one" with the line end flag and
            // leaves "two" open for the flush.
            text += piece.substr(from, at - from);
            AddFragment(dwg, current, text, factor, runs);
            F& ended = runs[runs.GetSize() - 1];
            ended.SetFlags(ended.Flags() | F::kLineEnd);
            text.clear();
            from = at + 1;
        }
        text += piece.substr(from);
    }
    if (!open) {
        // An empty line: one empty fragment in the line's own format.
        current = KtRichFormatFromAttr(line.GetCombinedAttributes());
        open = true;
    }
    flush();
    if (runs.GetSize() == first)
        AddFragment(dwg, current, wxString(), factor, runs);
    if (lineHasBreak) {
        F& last = runs[runs.GetSize() - 1];
        last.SetFlags(last.Flags() | F::kLineEnd);
    }
}

void KtRichEditRead(const KtDwg* dwg, const wxRichTextBuffer& buffer, KtTextFragmentArray& runs, double factor)
{
    // Paragraphs are collected first, so that each line knows whether another follows; the last
    // one gets no line end flag.
    std::vector<const wxRichTextParagraph*> lines;
    for (wxRichTextObjectList::compatibility_iterator node = buffer.GetChildren().GetFirst(); node;
         node = node->GetNext()) {
        if (const auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph))
            lines.push_back(paragraph);
    }
    for (std::size_t i = 0; i < lines.size(); ++i)
        CAD_RichEditLineToFragments(dwg, *lines[i], runs, factor, i + 1 < lines.size());
    // Trailing empty lines go; the first fragment always stays.
    for (int i = runs.GetSize() - 1; i > 0; --i) {
        // A fragment goes only if it is empty and the one before it ends a line. "A" with the
        // flag, an empty one with the flag and a last empty one shrink to "A", which keeps its
        // flag.
        if (!runs[i].TextString().empty() || !(runs[i - 1].Flags() & F::kLineEnd))
            break;
        runs.RemoveAt(i);
    }
}

void CAD_RichEditFromFragments(wxRichTextCtrl* window, const KtDwg* dwg, int layer, const KtTextFragmentArray& runs,
                               double factor)
{
    if (!window)
        return;
    KtRichEditFill(window->GetBuffer(), dwg, layer, runs, factor);
    // New text typed by the user takes the default style, so it is set to the drawing's defaults
    // that the fill stored as the basic style.
    window->SetDefaultStyle(window->GetBuffer().GetBasicStyle());
    // The fill changed the buffer without going through the control, so the control has to be laid
    // out and redrawn explicitly.
    window->LayoutContent();
    window->Refresh();
}

void CAD_RichEditToFragments(const KtDwg* dwg, wxRichTextCtrl* window, KtTextFragmentArray& runs, double factor)
{
    if (!window)
        return;
    // Reading walks the buffer and moves no selection.
    KtRichEditRead(dwg, window->GetBuffer(), runs, factor);
}
