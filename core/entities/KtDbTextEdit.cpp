// The text's in-place editing: the position under a point, the caret bar,
// caret movement by characters, words, lines and the whole text, deleting
// and inserting (paragraph breaks included), formats of the selection or of
// the next typed characters, and the selected text.
//
// Every operation that changes the runs is one recorded change. Positions
// are checked before anything changes: the editing command only passes what
// these operations produced, but a position that names no run or more
// characters than its run holds is refused rather than followed.
#include "core/entities/KtDbText.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "core/text/KtTextFragment.h"
#include "geometry/ge/AcGeVector.h"
#include "geometry/primitives/KtGeSize.h"
#include "geometry/poly/KtGePolygon.h"
#include "platform/PfTextCodec.h"

namespace {

using F = KtTextFragment;

// How far the hit region of a run at a text's edge reaches past it, in
// multiples of the run's own measures: in effect without bound.
constexpr double kStretch = 10000.0;
// The bound is on a squared length, so two points closer than about 1e-12 units in the XY plane
// count as one point.
constexpr double kTinyLength2 = 1e-24;
// Each half of a text position has 16 bits, so 65535 is the highest run or character index that a
// position can hold.
constexpr unsigned kMaxIndex = 0xFFFF;

// The run sits in the upper half, so comparing two positions as plain integers compares them in
// text order; the calls of std::min and std::max on the anchor and the end rely on this.
// 0x00020005 is run 2, character 5.
unsigned RunOf(std::uint32_t pos) { return pos >> 16; }
unsigned CharOf(std::uint32_t pos) { return pos & 0xFFFFu; }

// The last run ends a line even when it carries no flag, so code that looks at run i + 1 after a
// false answer stays inside the array.
bool EndsLine(const KtTextFragmentArray& runs, int i)
{
    return (runs[i].Flags() & F::kLineBreaks) || i + 1 == runs.GetSize();
}

// True for a paragraph's end but not for a mere wrap end. Caret places and character indices are
// counted with this test, so they do not depend on where the wrap splits a paragraph.
bool HasLineEnd(const F& run) { return (run.Flags() & F::kLineEnd) != 0; }

enum class CharClass { kSpace, kPunctuation, kWord };

bool IsSpace(char32_t c)
{
    return (c >= 0x9 && c <= 0xD) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

// ASCII punctuation as the C library's ispunct has it in the C locale, and
// the punctuation blocks of Unicode beyond it.
bool IsPunctuation(char32_t c)
{
    if (c < 0x80)
        return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
               (c >= 0x7B && c <= 0x7E);
    // The codes 0xAA, 0xB5 and 0xBA are letters inside the first range and are left out of it;
    // 0xD7 and 0xF7 are the multiplication and division signs among the accented letters.
    return (c >= 0xA1 && c <= 0xBF && c != 0xAA && c != 0xB5 && c != 0xBA) || c == 0xD7 || c == 0xF7 ||
           (c >= 0x2010 && c <= 0x2027) || (c >= 0x2030 && c <= 0x205E) || (c >= 0x3001 && c <= 0x3003) ||
           (c >= 0x3008 && c <= 0x3011) || (c >= 0xFF01 && c <= 0xFF0F) || (c >= 0xFF1A && c <= 0xFF20);
}

CharClass ClassOf(char32_t c)
{
    if (IsSpace(c))
        return CharClass::kSpace;
    // Whatever is neither space nor punctuation counts as part of a word, digits included: "3.5"
    // is a word, a punctuation mark and another word to the caret.
    return IsPunctuation(c) ? CharClass::kPunctuation : CharClass::kWord;
}

// The class of the character at (run, k); the place after a run's last
// character has none and counts as a word.
CharClass ClassAt(const KtTextFragmentArray& runs, std::uint32_t pos)
{
    const int r = static_cast<int>(RunOf(pos));
    if (r >= runs.GetSize())
        return CharClass::kWord;
    const std::string& text = runs[r].TextString();
    // Positions count characters while the string holds UTF-8 bytes, so the index has to become a
    // byte offset before decoding.
    const std::size_t at = PfTextCodec::CharsToBytes(text, CharOf(pos));
    if (at >= text.size())
        return CharClass::kWord;
    std::size_t length = 0;
    return ClassOf(PfTextCodec::DecodeAt(text, at, length));
}

// The position (as CharacterToTextPos names it) and the class of every
// character index up to last, in one walk over the runs.
void CharacterPlaces(const KtTextFragmentArray& runs, unsigned last, std::vector<std::uint32_t>& positions,
                     std::vector<CharClass>& classes)
{
    // Marks an index that no run has claimed yet; a claimed index keeps its first claimant.
    const std::uint32_t unset = 0xFFFFFFFFu;
    positions.assign(last + 1, unset);
    classes.assign(last + 1, CharClass::kWord);
    std::size_t c = 0;
    const int n = runs.GetSize();
    for (int r = 0; r < n && c <= last; ++r) {
        const std::u32string chars = PfTextCodec::Utf8ToUtf32(runs[r].TextString());
        const std::size_t count = chars.size();
        const bool lineEnd = HasLineEnd(runs[r]), lastRun = r + 1 == n;
        // The walk includes k == count, the place after the last character. In a run that neither
        // ends a paragraph nor is the last, that place is left to the next run's start. "ab" then
        // "cd" gives index 2 to (1, 0); if "ab" ends a paragraph, index 2 is (0, 2) and index 3 is
        // (1, 0).
        for (std::size_t k = 0; k <= count && c + k <= last; ++k) {
            const std::size_t idx = c + k;
            if (positions[idx] != unset || !(k == 0 || k < count || lineEnd || lastRun))
                continue;
            positions[idx] = KtTextPos(static_cast<unsigned>(r), static_cast<unsigned>(k));
            classes[idx] = k < count ? ClassOf(chars[k]) : CharClass::kWord;
        }
        // A paragraph end takes up one index although it is stored as a flag and not as a
        // character; the text's end is given one too.
        c += count + (lineEnd || lastRun ? 1 : 0);
    }
    // Indices beyond the text's end fall back to the start of the text.
    for (std::uint32_t& p : positions)
        if (p == unset)
            p = 0;
}

// A position from a run and character index; false when either half
// cannot be named.
bool Pack(std::size_t run, std::size_t k, std::uint32_t& pos)
{
    // Without this test an index above 65535 would spill into the other half and name a different
    // place. On failure pos is left as it was.
    if (run > kMaxIndex || k > kMaxIndex)
        return false;
    pos = KtTextPos(static_cast<unsigned>(run), static_cast<unsigned>(k));
    return true;
}

std::string FirstChars(const std::string& s, std::size_t n) { return s.substr(0, PfTextCodec::CharsToBytes(s, n)); }
std::string CharsFrom(const std::string& s, std::size_t n) { return s.substr(PfTextCodec::CharsToBytes(s, n)); }

// The foot of the perpendicular from p onto the line through a and b, in
// the XY plane; false when a and b coincide there.
bool PerpendicularFoot(const KtGePoint3d& a, const KtGePoint3d& b, const KtGePoint3d& p, KtGePoint3d& foot)
{
    // With a = (0, 0), b = (10, 0) and p = (3, 4), len2 is 100, t is 0.3 and the foot is (3, 0). t
    // is not limited to 0..1, so the foot may lie beyond either end; callers deal with that.
    const double sx = b.x - a.x, sy = b.y - a.y;
    const double len2 = sx * sx + sy * sy;
    // Written as a negated comparison so that a NaN length is refused as well.
    if (!(len2 > kTinyLength2))
        return false;
    const double t = ((p.x - a.x) * sx + (p.y - a.y) * sy) / len2;
    if (!std::isfinite(t))
        return false;
    foot = KtGePoint3d(a.x + sx * t, a.y + sy * t, a.z);
    return true;
}

// A paragraph break at byte i of s: its length in bytes ("\r\n" counts as
// one break), 0 when there is none.
std::size_t BreakAt(const std::string& s, std::size_t i)
{
    // Needs i < s.size(). In "a\r\nb" the answer at index 1 is 2, so a caller that advances by the
    // answer does not see the "\n" as a second break.
    if (s[i] == '\r')
        return i + 1 < s.size() && s[i + 1] == '\n' ? 2 : 1;
    return s[i] == '\n' ? 1 : 0;
}

// The paragraphs of a text: the parts between its breaks.
std::vector<std::string> SplitParagraphs(const std::string& s)
{
    // Starting with one empty part gives an empty text one paragraph, and "a\n" two: "a" and an
    // empty one.
    std::vector<std::string> parts(1);
    for (std::size_t i = 0; i < s.size();) {
        if (const std::size_t b = BreakAt(s, i)) {
            parts.emplace_back();
            i += b;
        } else {
            // Copying byte by byte is sound for UTF-8, because the bytes of a multi-byte character
            // are never equal to "\r" or "\n".
            parts.back() += s[i++];
        }
    }
    return parts;
}

} // namespace

// The measured runs, their start points and the text's directions: what
// the point, caret and line operations share.
struct KtDbText::EditLayout {
    // A copy of the text's runs, so an operation can measure and walk it without touching the
    // stored ones.
    KtTextFragmentArray runs;
    std::vector<KtGePoint3d> points;
    AcGeVector3d along, up;
};

void KtDbText::PrepareEditLayout(EditLayout& layout)
{
    // The stored runs are measured first, so that the copies and start points made next come from
    // current widths. Evaluation is off in both calls: positions must index the formula text being
    // edited, not its value.
    m_runs.RecalcWidths();
    fragments(layout.runs, 0, nullptr);
    fragmentPoints(layout.points, 0, nullptr);
    const double r = double(m_rotation);
    layout.along = AcGeVector3d(std::cos(r), std::sin(r), 0.0);
    // Up is the text direction turned by a quarter turn: at rotation 0, along is (1, 0) and up is
    // (0, 1).
    layout.up = AcGeVector3d(std::cos(r + KtGeAngle::kPi / 2), std::sin(r + KtGeAngle::kPi / 2), 0.0);
}

bool KtDbText::NamesPlace(std::uint32_t pos) const
{
    const int r = static_cast<int>(RunOf(pos));
    // The character index may equal the run's length, which is the caret place after its last
    // character. A text without runs has no valid position.
    return r < m_runs.GetSize() && CharOf(pos) <= m_runs[r].NumCharacters();
}

// ---- The position under a point ------------------------------------------------------------------

int KtDbText::Hit(const KtGePoint3d& point, std::uint32_t& pos, int nearest)
{
    EditLayout layout;
    // The layout is built here and handed on, so that MoveCursorLine can run the same hit test on
    // a layout it already has.
    PrepareEditLayout(layout);
    return HitIn(layout, point, pos, nearest);
}

int KtDbText::HitIn(EditLayout& layout, const KtGePoint3d& point, std::uint32_t& pos, int nearest)
{
    KtTextFragmentArray& runs = layout.runs;
    // Runs without a start point cannot be placed and are left out of the test.
    const int n = std::min(runs.GetSize(), static_cast<int>(layout.points.size()));
    const AcGeVector3d& d = layout.along;
    const AcGeVector3d& u = layout.up;
    pos = 0;
    // The first run of the last line: runs from it on reach down without end.
    int lastLine = 0;
    // Ends with the highest run whose predecessor ends a line. With three runs of which just run 0
    // ends a line, lastLine is 1, so runs 1 and 2 both reach down.
    for (int j = 1; j < n; ++j)
        if (EndsLine(runs, j - 1))
            lastLine = j;
    // The first region containing the point wins. With nearest set the regions overlap, since each
    // reaches up over the lines above it; testing in text order gives such a point to the upper
    // line.
    for (int j = 0; j < n; ++j) {
        F& run = runs[j];
        const double w = run.Width(), h = run.Height();
        const KtGePoint3d p0 = layout.points[static_cast<std::size_t>(j)];
        const KtGePoint3d p1 = p0 + d * w;
        // The corners run lower left, lower right, upper right, upper left; the stretching below
        // moves them by these indices.
        KtGePoint3d q[4] = {p0, p1, p1 + u * h, p0 + u * h};
        if (nearest) {
            const AcGeVector3d upward = (q[3] - q[0]) * kStretch;
            const bool starts = j == 0 || EndsLine(runs, j - 1);
            // A run of width 0 gives no direction to stretch along, so its height sets the reach
            // instead: height 2.5 reaches 25000 units to the side.
            const AcGeVector3d left = w > 0.0 ? (p0 - p1) * kStretch : d * (-h * kStretch);
            const AcGeVector3d right = w > 0.0 ? (p1 - p0) * kStretch : d * (h * kStretch);
            const AcGeVector3d down = (q[0] - q[3]) * kStretch;
            q[2] = q[2] + upward;
            q[3] = q[3] + upward;
            if (starts) {
                q[0] = q[0] + left;
                q[3] = q[3] + left;
            }
            if (EndsLine(runs, j)) {
                q[1] = q[1] + right;
                q[2] = q[2] + right;
            }
            // Other lines stop at their base line, so that a point below it falls to the next
            // line; below the last line there is none to take it.
            if (j >= lastLine) {
                q[0] = q[0] + down;
                q[1] = q[1] + down;
            }
        }
        const KtGePolygon region(q[0], q[1], q[2], q[3]);
        // Only points outside are passed over, so a point exactly on an edge is a hit.
        // MoveCursorLine depends on this, because it tests points on the base line.
        if (region.IsPointInOutEdge(point) == KtGePolygon::kOutside)
            continue;
        KtGePoint3d foot;
        // For a run of width 0, p0 and p1 coincide and would define no line; one unit along the
        // text direction stands in for p1.
        if (!PerpendicularFoot(p0, w > 0.0 ? p1 : p0 + d, point, foot))
            continue;
        const AcGeVector3d offset = foot - p0;
        // A foot before the run's start can occur once the region is stretched to the left; the
        // place is then the one before the first character. It has to be caught here because the
        // length taken next has no sign.
        if (nearest && !offset.isCodirectionalTo(d))
            return Pack(static_cast<std::size_t>(j), 0, pos) ? 1 : 0;
        const double x = offset.length();
        std::vector<float> widths;
        run.CharWidths(0.0, widths);
        double a = 0.0;
        for (std::size_t k = 0; k < widths.size(); ++k) {
            // The caret goes to the nearer side of a character. With two widths of 10, x = 4 gives
            // place 0 (4 < 5), x = 6 gives place 1 (6 < 15) and x = 16 runs past both.
            if (x < a + widths[k] / 2.0) {
                // A width measured for a run without text belongs to no character, so the rule for
                // the run's end answers instead.
                if (run.TextString().empty())
                    break;
                return Pack(static_cast<std::size_t>(j), k, pos) ? 1 : (pos = 0, 0);
            }
            a += widths[k];
        }
        // Past the middle of the last character the caret stays at this run's end if the line ends
        // here. Otherwise the same spot is named as the start of the next run, which exists
        // because the last run counts as ending its line.
        if (EndsLine(runs, j)) {
            const std::size_t m = run.TextString().empty() ? 0 : widths.size();
            return Pack(static_cast<std::size_t>(j), m, pos) ? 1 : (pos = 0, 0);
        }
        return Pack(static_cast<std::size_t>(j) + 1, 0, pos) ? 1 : (pos = 0, 0);
    }
    pos = 0;
    return 0;
}

// ---- The caret ------------------------------------------------------------------------------------

int KtDbText::GetCursor(std::uint32_t pos, KtGePoint3d& bottom, KtGePoint3d& top)
{
    if (!NamesPlace(pos))
        return 0;
    EditLayout layout;
    PrepareEditLayout(layout);
    const int r = static_cast<int>(RunOf(pos));
    if (r >= static_cast<int>(layout.points.size()))
        return 0;
    std::vector<float> widths;
    layout.runs[r].CharWidths(0.0, widths);
    double x = 0.0;
    // Sums the widths before the caret: widths 4, 4 and 5 with character 2 give x = 8. Place 0
    // gives the run's start.
    for (unsigned k = 0; k < CharOf(pos) && k < widths.size(); ++k)
        x += widths[k];
    bottom = layout.points[static_cast<std::size_t>(r)] + layout.along * x;
    top = bottom + layout.up * layout.runs[r].Height();
    return 1;
}

int KtDbText::MoveCursor(unsigned code)
{
    // The codes 1 to 10 name movements; 0 and 11 to 15 are refused, as is a caret that names no
    // place.
    const unsigned c = code & 0xFu;
    if (c < kMoveLineUp || c > kMoveTextEnd || !NamesPlace(m_selEnd))
        return 0;
    const int count = m_runs.GetSize();
    const std::uint32_t end = m_selEnd;
    int r = static_cast<int>(RunOf(end));
    const unsigned k = CharOf(end);
    const int last = count - 1;
    // The caret places a run has of its own. "ab" has two, because the place after "b" belongs to
    // the next run; with a paragraph end it has three, because the place before the break differs
    // from the next paragraph's start.
    auto places = [&](int i) { return m_runs[i].NumCharacters() + (HasLineEnd(m_runs[i]) ? 1u : 0u); };
    std::uint32_t p = end;
    switch (c) {
    case kMoveLineUp:
    case kMoveLineDown:
        p = MoveCursorLine(end, c == kMoveLineDown ? 1 : 0);
        break;
    case kMoveLeft:
        if (k > 0) {
            p = KtTextPos(static_cast<unsigned>(r), k - 1);
        } else if (r > 0) {
            int i = r - 1;
            for (; i >= 0; --i)
                if (places(i) > 0)
                    break;
            // Nothing but empty runs before the caret: it stays.
            if (i < 0)
                return 1;
            // From (1, 0) behind "ab" this gives (0, 1), passing over "b"; if "ab" ends a
            // paragraph it gives (0, 2), passing over the break alone.
            p = KtTextPos(static_cast<unsigned>(i), places(i) - 1);
        }
        break;
    case kMoveRight:
        if (k + 1 < places(r)) {
            p = KtTextPos(static_cast<unsigned>(r), k + 1);
        } else if (r < last) {
            int i = r + 1;
            // Empty runs without a paragraph end occupy no place of their own; stopping in one
            // would make a key press that moves nothing.
            while (i < count && m_runs[i].NumCharacters() == 0 && !HasLineEnd(m_runs[i]))
                ++i;
            p = KtTextPos(static_cast<unsigned>(i < count ? i : r + 1), 0);
        } else {
            // The last run has no next run to name the place after its last character, so that
            // place is named here.
            p = KtTextPos(static_cast<unsigned>(r), m_runs[r].NumCharacters());
        }
        break;
    case kMoveWordLeft: {
        const unsigned x = m_runs.TextPosToCharacter(end);
        if (x == 0)
            break;
        std::vector<std::uint32_t> positions;
        std::vector<CharClass> classes;
        // The lists include index x itself, so that positions[i + 1] exists in the first step,
        // where i is x - 1.
        CharacterPlaces(m_runs, x, positions, classes);
        bool stopped = false, classified = false;
        CharClass s = CharClass::kWord;
        for (unsigned i = x; i-- > 0;) {
            const std::uint32_t q = positions[i];
            const std::uint32_t after = positions[i + 1];
            const int qr = static_cast<int>(RunOf(q));
            // Stops at a paragraph's start before stepping over the break in front of it. When the
            // caret already stands there, after equals end and the walk goes on: in "ab", break,
            // "cd", a caret at (1, 1) goes to (1, 0), and from there to (0, 2).
            if (qr != r && HasLineEnd(m_runs[qr]) && after != end) {
                p = after;
                stopped = true;
                break;
            }
            const CharClass ch = classes[i];
            if (!classified) {
                s = ch;
                classified = true;
                continue;
            }
            // In "foo, bar" a caret at index 8 walks back over "bar", meets the space and stops at
            // 5. From 5 it skips the space, takes on the comma's class and stops at 3, where "foo"
            // begins to differ.
            if ((s == CharClass::kWord && ch == CharClass::kPunctuation) ||
                (s == CharClass::kPunctuation && ch == CharClass::kWord) ||
                (s != CharClass::kSpace && ch == CharClass::kSpace)) {
                p = after;
                stopped = true;
                break;
            }
            // Spaces next to the caret do not end the walk; the first other character decides what
            // kind of stretch is being crossed.
            if (s == CharClass::kSpace)
                s = ch;
        }
        // No boundary was met, so the stretch reaches back to the start of the text.
        if (!stopped)
            p = 0;
        break;
    }
    case kMoveWordRight: {
        // After a run's last character within a line the caret stands where
        // the next run starts: the walk starts there, or the first press
        // would stop at once before that run's first word.
        unsigned kw = k;
        while (kw >= m_runs[r].NumCharacters() && r < last && !(m_runs[r].Flags() & F::kLineBreaks)) {
            ++r;
            kw = 0;
        }
        // At the end of a line's last run there is no character to classify; treating it as space
        // lets the walk stop at the next visible character or at the line's end.
        CharClass s = kw < m_runs[r].NumCharacters() ? ClassAt(m_runs, KtTextPos(static_cast<unsigned>(r), kw))
                                                     : CharClass::kSpace;
        unsigned from = kw + 1;
        bool done = false;
        for (int i = r; i < count && !done; ++i, from = 0) {
            const std::u32string chars = PfTextCodec::Utf8ToUtf32(m_runs[i].TextString());
            for (std::size_t m = from; m < chars.size(); ++m) {
                const CharClass ch = ClassOf(chars[m]);
                // In "foo, bar" a caret at 0 stops at the comma, index 3. From 3 the space turns s
                // into kSpace and the walk stops at "b", index 5: unlike the walk to the left, the
                // spaces after a stretch are crossed with it.
                if ((s == CharClass::kWord && ch == CharClass::kPunctuation) ||
                    (s == CharClass::kPunctuation && ch == CharClass::kWord) ||
                    (s == CharClass::kSpace && ch != CharClass::kSpace)) {
                    p = KtTextPos(static_cast<unsigned>(i), static_cast<unsigned>(m));
                    done = true;
                    break;
                }
                if (ch == CharClass::kSpace)
                    s = CharClass::kSpace;
            }
            if (done)
                break;
            if (i == last) {
                p = KtTextPos(static_cast<unsigned>(i), static_cast<unsigned>(chars.size()));
                done = true;
            } else if (m_runs[i].Flags() & F::kLineBreaks) {
                // A wrap end stops the walk like a paragraph end does: the caret goes to the start
                // of the next line.
                p = KtTextPos(static_cast<unsigned>(i + 1), 0);
                done = true;
            }
        }
        break;
    }
    case kMoveLineStart:
        // Line start and line end use kLineBreaks, so they work on the lines as wrapped and not on
        // whole paragraphs.
        while (r > 0 && !(m_runs[r - 1].Flags() & F::kLineBreaks))
            --r;
        p = KtTextPos(static_cast<unsigned>(r), 0);
        break;
    case kMoveLineEnd:
        while (r < last && !(m_runs[r].Flags() & F::kLineBreaks))
            ++r;
        p = KtTextPos(static_cast<unsigned>(r), m_runs[r].NumCharacters());
        break;
    case kMoveTextStart:
        p = 0;
        break;
    case kMoveTextEnd:
        p = KtTextPos(static_cast<unsigned>(last), m_runs[last].NumCharacters());
        break;
    default:
        break;
    }
    // Without the extend bit the anchor follows the caret and the selection becomes empty; with it
    // the anchor keeps the selection's other end.
    if (!(code & kMoveExtend))
        m_selAnchor = p;
    m_selEnd = p;
    return 1;
}

std::uint32_t KtDbText::MoveCursorLine(std::uint32_t pos, int down)
{
    KtGePoint3d bottom, top;
    if (!GetCursor(pos, bottom, top))
        return pos;
    EditLayout layout;
    PrepareEditLayout(layout);
    KtTextFragmentArray& runs = layout.runs;
    const int n = runs.GetSize();
    const int r = static_cast<int>(RunOf(pos));
    int previous = -1, next = n;
    // Walks from line to line by the first run of each. With lines starting at runs 0, 2 and 5 and
    // the caret in run 3, previous becomes 0 and next becomes 5.
    for (int start = 0; start < n;) {
        KtGeSize2d size;
        const int after = runs.GetLineSize(start, size);
        // The second test ends the walk when GetLineSize makes no progress, which would otherwise
        // repeat without end.
        if (r < after || after <= start) {
            next = after <= start ? n : after;
            break;
        }
        previous = start;
        start = after;
    }
    const int target = down ? next : previous;
    // On the first line going up, or the last going down, the caret stays where it is.
    if (target < 0 || target >= n || target >= static_cast<int>(layout.points.size()))
        return pos;
    KtGeSize2d size;
    runs.GetLineSize(target, size);
    const KtGePoint3d s = layout.points[static_cast<std::size_t>(target)];
    const KtGePoint3d e = s + layout.along * size.width;
    KtGePoint3d foot;
    // A line of no width has no direction to project onto, so its first place is the answer.
    if (!PerpendicularFoot(s, e, bottom, foot))
        return KtTextPos(static_cast<unsigned>(target), 0);
    const double t = (foot - s).dotProduct(layout.along);
    // A caret beyond the target line's ends goes to the nearer end: on a line of width 10, t = 14
    // gives the point at 10.
    if (t < 0.0 || t > size.width)
        foot = foot.distanceTo(e) <= foot.distanceTo(s) ? e : s;
    std::uint32_t result = 0;
    // The foot lies on the target line's base line, which is the lower edge of its runs, so the
    // exact test without stretching is used.
    HitIn(layout, foot, result, 0);
    return result;
}

// ---- Deleting and inserting -----------------------------------------------------------------------

int KtDbText::DeleteSelection()
{
    // An empty selection and a position naming no place are refused before the change is opened,
    // so no change is recorded for them.
    if (m_selAnchor == m_selEnd || !NamesPlace(m_selAnchor) || !NamesPlace(m_selEnd))
        return 0;
    const std::uint32_t s = std::min(m_selAnchor, m_selEnd), e = std::max(m_selAnchor, m_selEnd);
    m_selAnchor = s;
    m_selEnd = e;
    BeginChange(nullptr);
    const int rs = static_cast<int>(RunOf(s)), re = static_cast<int>(RunOf(e));
    const unsigned ks = CharOf(s), ke = CharOf(e);
    if (rs == re) {
        m_runs[rs].DeleteChars(ks, ke);
    } else {
        // The end run is handled first, then the runs between, then the start run: working from
        // the back keeps the lower run indices valid while runs are removed.
        F& endRun = m_runs[re];
        const bool lastRun = re + 1 == m_runs.GetSize();
        const unsigned c = endRun.NumCharacters() + (HasLineEnd(endRun) && !lastRun ? 1u : 0u);
        // An end run selected in full is removed if it ends no paragraph and is not the last.
        // Otherwise it stays, possibly empty, because it carries the line end of the joined
        // paragraph or closes the text.
        if (ke == c && !HasLineEnd(endRun) && !lastRun)
            m_runs.RemoveAt(re);
        else if (ke > 0)
            endRun.DeleteChars(0, ke);
        if (re - rs > 1)
            m_runs.RemoveAt(rs + 1, re - rs - 1);
        F& startRun = m_runs[rs];
        if (ks > 0) {
            // Taking the line end away joins the two paragraphs. With "ab", break, "cd" and a
            // selection from (0, 1) to (1, 1), "a" and "d" remain in one paragraph.
            startRun.SetFlags(startRun.Flags() & ~F::kLineEnd);
            if (ks < startRun.NumCharacters())
                startRun.SetText(FirstChars(startRun.TextString(), ks).c_str());
        } else if (m_runs.GetSize() > 1) {
            // With a selection from the run's first character nothing of it is left. The following
            // run moves into its index, so s still names the place of the cut.
            m_runs.RemoveAt(rs);
        } else {
            startRun.SetText("");
        }
    }
    SetExtentDirty();
    // The wrap may split and join runs, which makes a run-and-character position stale. The
    // character index counts through the text independently of the wrap, so it is taken before
    // RecalcWrap and turned back into a position afterwards.
    const unsigned i = m_runs.TextPosToCharacter(s);
    RecalcWrap();
    m_selAnchor = m_selEnd = m_runs.CharacterToTextPos(i);
    EndChange();
    return 1;
}

int KtDbText::BreakFragment(std::uint32_t& pos)
{
    // At character 0 there is nothing to split off, so the call answers 0 and pos stays as it is.
    if (!NamesPlace(pos) || CharOf(pos) == 0 || m_runs.GetSize() > static_cast<int>(kMaxIndex))
        return 0;
    const int r = static_cast<int>(RunOf(pos));
    const unsigned k = CharOf(pos);
    // The tail is copied before the head is shortened and so keeps the line end, which the head
    // then gives up. "abcd" split at 2 becomes "ab" and "cd", with pos at the start of "cd".
    F tail(m_runs[r]);
    tail.SetText(CharsFrom(m_runs[r].TextString(), k).c_str());
    F& head = m_runs[r];
    head.SetText(FirstChars(head.TextString(), k).c_str());
    head.SetFlags(head.Flags() & ~F::kLineEnd);
    m_runs.InsertAt(r + 1, tail);
    pos = KtTextPos(static_cast<unsigned>(r) + 1, 0);
    return 1;
}

bool KtDbText::InsertFits(const std::string& text) const
{
    // The paragraphs the anchor and the end stand in, the longest part of
    // the text added: what one run may come to hold before the wrap splits
    // it again.
    auto paragraph = [&](int r) {
        // Counts a whole paragraph over its wrapped runs: first back to the run after the previous
        // paragraph end, then forward to this paragraph's own.
        std::size_t chars = 0;
        int i = r;
        while (i > 0 && !HasLineEnd(m_runs[i - 1]))
            --i;
        for (; i < m_runs.GetSize(); ++i) {
            chars += m_runs[i].NumCharacters();
            if (HasLineEnd(m_runs[i]))
                break;
        }
        return chars;
    };
    std::size_t longest = 0, parts = 0;
    for (const std::string& part : SplitParagraphs(text)) {
        longest = std::max(longest, PfTextCodec::CodePointCount(part));
        ++parts;
    }
    const int ra = static_cast<int>(RunOf(m_selAnchor)), rb = static_cast<int>(RunOf(m_selEnd));
    // With the longest part 100 characters and a paragraph of 400 around both ends, 500 is tested.
    // Ends in different runs add a paragraph each, even if it is the same one, so the estimate
    // errs towards refusing.
    std::size_t chars = longest + paragraph(ra) + (ra == rb ? 0 : paragraph(rb));
    return chars <= kMaxIndex && static_cast<std::size_t>(m_runs.GetSize()) + parts <= kMaxIndex;
}

int KtDbText::InsertText(const char* text)
{
    if (!text || !NamesPlace(m_selAnchor) || !NamesPlace(m_selEnd))
        return 0;
    const std::string added(text);
    // Both tests come before BeginChange and before the selection is deleted, so refused text
    // leaves the runs and the selection untouched.
    if (!PfTextCodec::IsValidUtf8(added) || !InsertFits(added))
        return 0;
    BeginChange(nullptr);
    if (m_selAnchor != m_selEnd)
        DeleteSelection();
    // Read after the deletion, which moves the anchor to the place of the cut.
    const int r = static_cast<int>(RunOf(m_selAnchor));
    const unsigned k = CharOf(m_selAnchor);
    // Remembered for the end of the method. A single break is left out, because the caret then
    // belongs at the start of the new paragraph.
    const bool atEnd = k == m_runs[r].NumCharacters() && added != "\r" && added != "\n";
    F& run = m_runs[r];
    run.InsertChars(k, added.c_str());
    // Counted in characters, with "\r\n" as two; the split below counts breaks by their length, so
    // both agree.
    const std::size_t anchorChar = k + PfTextCodec::CodePointCount(added);
    // Each paragraph break of the run (only what was typed or pasted holds
    // any) ends a run: the part before it keeps the format and takes the
    // line end, the last part keeps the run's own flags.
    const std::string whole = run.TextString();
    std::uint32_t anchor = KtTextPos(static_cast<unsigned>(r), static_cast<unsigned>(anchorChar));
    if (whole.find_first_of("\r\n") != std::string::npos) {
        // A copy, because the run it comes from is overwritten before the last part is inserted.
        const F format(run);
        std::vector<F> parts;
        std::string piece;
        std::size_t chars = 0, pieceStart = 0;
        std::size_t anchorRun = 0, anchorAt = anchorChar;
        for (std::size_t i = 0; i < whole.size();) {
            if (const std::size_t b = BreakAt(whole, i)) {
                F part(format);
                part.SetText(piece.c_str());
                part.SetFlags((format.Flags() & ~F::kWrapEnd) | F::kLineEnd);
                parts.push_back(part);
                piece.clear();
                chars += b;
                i += b;
                pieceStart = chars;
                // The last break at or before the caret decides its run. "ab" with "x", break, "y"
                // inserted at 1 makes the whole "ax", break, "yb": anchorChar is 4 and the piece
                // after the break starts at 3, so the caret goes to character 1 of the second
                // part, behind "y".
                if (anchorChar >= pieceStart) {
                    anchorRun = parts.size();
                    anchorAt = anchorChar - pieceStart;
                }
                continue;
            }
            const std::size_t length = PfTextCodec::CharLength(whole, i);
            piece.append(whole, i, length);
            i += length;
            ++chars;
        }
        F lastPart(format);
        lastPart.SetText(piece.c_str());
        m_runs[r] = parts.front();
        m_runs[r].SetParent(&m_runs);
        for (std::size_t j = 1; j < parts.size(); ++j)
            m_runs.InsertAt(r + static_cast<int>(j), parts[j]);
        // Two breaks make two parts at r and r + 1 and the last part at r + 2. The last part may
        // be empty, as after a trailing break; it is then the run the next typing goes into.
        m_runs.InsertAt(r + static_cast<int>(parts.size()), lastPart);
        anchor = KtTextPos(static_cast<unsigned>(r + static_cast<int>(anchorRun)), static_cast<unsigned>(anchorAt));
    }
    SetExtentDirty();
    const unsigned x = m_runs.TextPosToCharacter(anchor);
    RecalcWrap();
    anchor = m_runs.CharacterToTextPos(x);
    // Typing at a run's end stays in that run, so that it keeps the run's
    // format, where the run before is the same place (it ends no paragraph).
    const int q = static_cast<int>(RunOf(anchor));
    // The index conversion names the start of the following run where two runs meet, so the caret
    // is moved back to the end of the run before.
    if (atEnd && CharOf(anchor) == 0 && q > 0 && !HasLineEnd(m_runs[q - 1]))
        anchor = KtTextPos(static_cast<unsigned>(q - 1), m_runs[q - 1].NumCharacters());
    m_selAnchor = m_selEnd = anchor;
    EndChange();
    return 1;
}

// ---- Formats --------------------------------------------------------------------------------------

int KtDbText::SetFormat(std::uint32_t pos, const KtTextFragment& format, unsigned long mask)
{
    // Splitting at the caret adds up to two runs, so room for both is required beforehand.
    if (!NamesPlace(pos) || m_runs.GetSize() + 2 > static_cast<int>(kMaxIndex))
        return 0;
    const int r = static_cast<int>(RunOf(pos));
    const unsigned k = CharOf(pos);
    F formatted(m_runs[r]);
    formatted.Set(format, mask);
    // If the format changes nothing at the caret, no empty run is inserted.
    if (formatted.IsSameFormat(m_runs[r]))
        return 0;
    F empty(formatted);
    empty.SetText("");
    // The inserted run carries no break of its own; a copied one would end the line at the caret.
    empty.SetFlags(empty.Flags() & ~F::kLineBreaks);
    // "abcd" at 2 becomes "ab", an empty run in the new format, and "cd". The empty run goes in at
    // r + 1 after the tail and pushes it to r + 2; the tail keeps the breaks, and the caret stands
    // in the empty run, where typing takes its format.
    if (k > 0) {
        F tail(m_runs[r]);
        tail.SetText(CharsFrom(m_runs[r].TextString(), k).c_str());
        m_runs.InsertAt(r + 1, tail);
        F& head = m_runs[r];
        head.SetText(FirstChars(head.TextString(), k).c_str());
        head.SetFlags(head.Flags() & ~F::kLineBreaks);
        m_runs.InsertAt(r + 1, empty);
        m_selAnchor = m_selEnd = KtTextPos(static_cast<unsigned>(r) + 1, 0);
    } else {
        m_runs.InsertAt(r, empty);
        m_selAnchor = m_selEnd = KtTextPos(static_cast<unsigned>(r), 0);
    }
    SetExtentDirty();
    return 1;
}

int KtDbText::SetSelectionFormat(const KtTextFragment& format, unsigned long mask)
{
    const int count = m_runs.GetSize();
    if (!NamesPlace(m_selAnchor) || count == 0)
        return 0;
    const bool endBeyond = static_cast<int>(RunOf(m_selEnd)) >= count;
    if (!endBeyond && !NamesPlace(m_selEnd))
        return 0;
    // An end beyond the last run is set to the text's end. kNoSelection is exempt, because it
    // means that there is a caret and no range.
    if (endBeyond && m_selEnd != kNoSelection)
        m_selEnd = KtTextPos(static_cast<unsigned>(count - 1), m_runs[count - 1].NumCharacters());
    const bool atCaret = m_selAnchor == m_selEnd || m_selEnd == kNoSelection;
    std::uint32_t s = atCaret ? m_selAnchor : std::min(m_selAnchor, m_selEnd);
    std::uint32_t e = atCaret ? m_selAnchor : std::max(m_selAnchor, m_selEnd);
    // Characters that all have the format already: nothing changes, and no
    // undo step is recorded that would undo nothing.
    bool changes = false;
    for (int i = static_cast<int>(RunOf(s)); i <= static_cast<int>(RunOf(e)) && !changes; ++i) {
        // A selection ending before a run's first character covers nothing of that run, so its
        // format must not count as a change.
        if (!atCaret && i == static_cast<int>(RunOf(e)) && CharOf(e) == 0 && RunOf(s) != RunOf(e))
            continue;
        F formatted(m_runs[i]);
        formatted.Set(format, mask);
        changes = !formatted.IsSameFormat(m_runs[i]);
    }
    // A range that already has the format answers 1, a caret 0.
    if (!changes)
        return atCaret ? 0 : 1;
    BeginChange(nullptr);
    if (atCaret) {
        const int result = SetFormat(m_selAnchor, format, mask);
        EndChange();
        return result;
    }
    // Anchor and end are kept as separate character indices, so a selection made backwards keeps
    // its direction after the wrap.
    const unsigned anchorChar = m_runs.TextPosToCharacter(m_selAnchor);
    const unsigned endChar = m_runs.TextPosToCharacter(m_selEnd);
    // Runs backwards, because formatting part of a run can split it and shift the runs behind it,
    // which are already done.
    for (int i = static_cast<int>(RunOf(e)); i >= static_cast<int>(RunOf(s)); --i) {
        const unsigned from = i == static_cast<int>(RunOf(s)) ? CharOf(s) : 0;
        const unsigned to = i == static_cast<int>(RunOf(e)) ? CharOf(e) : 0xFFFFFFFFu;
        if (from == to)
            continue;
        // After a split, s and e may lie in other runs. They are carried over by character index,
        // since the loop's bound and the ranges are read from them in each step.
        const unsigned sc = m_runs.TextPosToCharacter(s), ec = m_runs.TextPosToCharacter(e);
        if (m_runs.SetFormat(static_cast<unsigned>(i), from, to, format, mask)) {
            s = m_runs.CharacterToTextPos(sc);
            e = m_runs.CharacterToTextPos(ec);
        }
    }
    // New heights, fonts and styles measure differently: the lines are
    // wrapped afresh (the character indices stay what they were).
    SetExtentDirty();
    RecalcWrap();
    m_selAnchor = m_runs.CharacterToTextPos(anchorChar);
    m_selEnd = m_runs.CharacterToTextPos(endChar);
    EndChange();
    return 1;
}

int KtDbText::GetSelectionFormat(KtTextFragment& format, unsigned long)
{
    const int count = m_runs.GetSize();
    if (!NamesPlace(m_selAnchor))
        return 0;
    // An end beyond the last run, kNoSelection included, is replaced by the text's end, and the
    // stored selection changes with it. NamesPlace has passed for the anchor, so there is at least
    // one run.
    if (static_cast<int>(RunOf(m_selEnd)) >= count)
        m_selEnd = KtTextPos(static_cast<unsigned>(count - 1), m_runs[count - 1].NumCharacters());
    if (!NamesPlace(m_selEnd))
        return 0;
    // The earlier of the two positions decides, whichever way the selection was made; with a caret
    // it is the run the caret stands in.
    format = m_runs[static_cast<int>(RunOf(std::min(m_selAnchor, m_selEnd)))];
    format.SetText("");
    return 1;
}

int KtDbText::GetSelectionText(std::string& text)
{
    KtTextFragmentArray runs;
    // When the selection is refused, the caller's text is left as it was.
    if (!GetSelectionText(runs))
        return 0;
    text.clear();
    for (int i = 0; i < runs.GetSize(); ++i)
        text += runs[i].TextString();
    return 1;
}

int KtDbText::GetSelectionText(KtTextFragmentArray& runs)
{
    const int count = m_runs.GetSize();
    if (!NamesPlace(m_selAnchor))
        return 0;
    if (static_cast<int>(RunOf(m_selEnd)) >= count)
        m_selEnd = KtTextPos(static_cast<unsigned>(count - 1), m_runs[count - 1].NumCharacters());
    if (!NamesPlace(m_selEnd))
        return 0;
    runs.RemoveAll();
    // A caret is a valid, empty selection: the answer is 1 with no runs.
    if (m_selAnchor == m_selEnd)
        return 1;
    const std::uint32_t s = std::min(m_selAnchor, m_selEnd), e = std::max(m_selAnchor, m_selEnd);
    const int rs = static_cast<int>(RunOf(s)), re = static_cast<int>(RunOf(e));
    for (int i = rs; i <= re; ++i) {
        F copy(m_runs[i]);
        std::string t = copy.TextString();
        // The end is cut before the start, because both indices count from the run's beginning.
        // "abcdef" from 2 to 4 becomes "abcd" and then "cd"; cutting the start first would shift
        // the end.
        if (i == re && CharOf(e) < copy.NumCharacters())
            t = FirstChars(t, CharOf(e));
        if (i == rs && CharOf(s) != 0)
            t = CharsFrom(t, CharOf(s));
        // The copy keeps its run's flags even where its text is cut short or empty, so a selection
        // ending at character 0 still adds an empty run for the end.
        copy.SetText(t.c_str());
        runs.Add(copy);
    }
    return 1;
}
