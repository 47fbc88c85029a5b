#include "core/text/KtTextFragmentArray.h"

#include <algorithm>
#include <stdexcept>

#include "core/util/CAD_Str.h"
#include "geometry/primitives/KtGeSize.h"
#include "platform/PfTextCodec.h"

namespace {

// A line longer than this many characters is cut when plain text comes in.
constexpr unsigned kMaxLineCharacters = 256;
constexpr unsigned kPositionLimit = 0xFFFF;

using F = KtTextFragment;

} // namespace

KtTextFragmentArray::KtTextFragmentArray(const KtTextFragmentArray& other) { *this = other; }

KtTextFragmentArray& KtTextFragmentArray::operator=(const KtTextFragmentArray& other)
{
    if (this == &other)
        return *this;
    m_runs = other.m_runs;
    m_owner = other.m_owner;
    for (auto& run : m_runs)
        run.SetParent(this);
    return *this;
}

void KtTextFragmentArray::CheckIndex(int index) const
{
    if (index < 0 || index >= GetSize())
        throw std::out_of_range("text run index outside the run list");
}

KtTextFragment& KtTextFragmentArray::operator[](int index)
{
    CheckIndex(index);
    return m_runs[static_cast<std::size_t>(index)];
}

const KtTextFragment& KtTextFragmentArray::operator[](int index) const
{
    CheckIndex(index);
    return m_runs[static_cast<std::size_t>(index)];
}

int KtTextFragmentArray::Add(const KtTextFragment& run)
{
    m_runs.push_back(run);
    m_runs.back().SetParent(this);
    return GetSize() - 1;
}

void KtTextFragmentArray::InsertAt(int index, const KtTextFragment& run)
{
    if (index < 0 || index > GetSize())
        throw std::out_of_range("text run index outside the run list");
    auto it = m_runs.insert(m_runs.begin() + index, run);
    it->SetParent(this);
}

void KtTextFragmentArray::RemoveAt(int index, int count)
{
    if (count <= 0)
        return;
    CheckIndex(index);
    CheckIndex(index + count - 1);
    m_runs.erase(m_runs.begin() + index, m_runs.begin() + index + count);
}

void KtTextFragmentArray::SetSize(int size)
{
    if (size < 0)
        throw std::out_of_range("negative run list size");
    m_runs.resize(static_cast<std::size_t>(size));
    for (auto& run : m_runs)
        if (run.Parent() != this)
            run.SetParent(this);
}

void KtTextFragmentArray::SetToText(const char* text, const KtTextFragment& format)
{
    m_runs.clear();
    if (!text)
        return;
    const std::string all(text);
    std::size_t start = 0;
    while (start < all.size()) {
        const std::size_t brk = all.find_first_of("\r\n", start);
        const std::size_t end = brk == std::string::npos ? all.size() : brk;
        std::string line = all.substr(start, end - start);
        line.resize(PfTextCodec::CharsToBytes(line, kMaxLineCharacters));
        KtTextFragment run(format);
        run.SetText(line.c_str());
        std::uint32_t flags = run.Flags() & ~F::kLineBreaks;
        if (brk != std::string::npos)
            flags |= F::kLineEnd;
        run.SetFlags(flags);
        Add(run);
        if (brk == std::string::npos)
            break;
        start = brk + ((all[brk] == '\r' && brk + 1 < all.size() && all[brk + 1] == '\n') ? 2 : 1);
    }
}

std::string KtTextFragmentArray::GetText() const
{
    std::string out;
    for (std::size_t i = 0; i < m_runs.size(); ++i) {
        out += m_runs[i].TextString();
        if ((m_runs[i].Flags() & F::kLineEnd) && i + 1 < m_runs.size())
            out += "\r\n";
    }
    return out;
}

int KtTextFragmentArray::GetText(char* out, int size) const
{
    const std::string text = GetText();
    if (out && size > 0) {
        out[0] = '\0';
        CAD_StrCat(out, text.c_str(), static_cast<std::size_t>(size));
    }
    return static_cast<int>(text.size()) + 1;
}

void KtTextFragmentArray::RecalcWidths()
{
    double position = 0.0;
    for (auto& run : m_runs) {
        run.RecalcCharWidths(position);
        if (run.Flags() & F::kLineBreaks)
            position = 0.0;
        else
            position += run.Width();
    }
}

int KtTextFragmentArray::GetLineSize(int first, KtGeSize2d& size)
{
    size.Set(0.0, 0.0);
    if (first < 0 || first >= GetSize())
        return first;
    int i = first;
    for (; i < GetSize(); ++i) {
        KtTextFragment& run = m_runs[static_cast<std::size_t>(i)];
        size.width += run.Width();
        size.height = std::max(size.height, run.Height());
        if (run.Flags() & F::kLineBreaks)
            return i + 1;
    }
    return i;
}

int KtTextFragmentArray::SetFormat(unsigned run, unsigned from, unsigned to, const KtTextFragment& format,
                                   unsigned long mask)
{
    const int d = static_cast<int>(run);
    KtTextFragment& current = (*this)[d];
    KtTextFragment formatted(current);
    formatted.Set(format, mask);
    if (formatted.IsSameFormat(current))
        return 0;
    if (from > to)
        std::swap(from, to);
    const unsigned n = current.NumCharacters();
    const std::string text = current.TextString();
    KtTextFragment tail(current);
    if (to < n) {
        tail.SetText(text.substr(PfTextCodec::CharsToBytes(text, to)).c_str());
        InsertAt(d + 1, tail);
        KtTextFragment& head = (*this)[d];
        head.SetFlags(head.Flags() & ~F::kLineBreaks);
    } else {
        to = n;
    }
    KtTextFragment& head = (*this)[d];
    const std::string kept = head.TextString();
    if (from > 0) {
        const std::size_t a = PfTextCodec::CharsToBytes(kept, from);
        const std::size_t b = PfTextCodec::CharsToBytes(kept, to);
        KtTextFragment middle(head);
        // Without a tail the line break moves on with the middle part; with
        // one, the head has already given it to the tail.
        middle.SetFlags(head.Flags());
        middle.SetText(kept.substr(a, b - a).c_str());
        middle.Set(format, mask);
        head.SetText(kept.substr(0, a).c_str());
        head.SetFlags(head.Flags() & ~F::kLineBreaks);
        InsertAt(d + 1, middle);
    } else {
        head.Set(format, mask);
        head.SetText(kept.substr(0, PfTextCodec::CharsToBytes(kept, to)).c_str());
    }
    return 1;
}

unsigned KtTextFragmentArray::TextPosToCharacter(std::uint32_t pos) const
{
    unsigned c = 0;
    const unsigned wantRun = pos >> 16;
    const unsigned wantChar = pos & 0xFFFFu;
    for (std::size_t r = 0; r < m_runs.size(); ++r) {
        if (r == wantRun) {
            if (wantChar == 0)
                return c;
            if (wantChar <= m_runs[r].NumCharacters())
                return c + wantChar;
            return 0;
        }
        c += m_runs[r].NumCharacters();
        if ((m_runs[r].Flags() & F::kLineEnd) || r + 1 == m_runs.size())
            ++c;
    }
    return 0;
}

std::uint32_t KtTextFragmentArray::CharacterToTextPos(unsigned n) const
{
    unsigned c = 0;
    for (std::size_t r = 0; r < m_runs.size(); ++r) {
        if (r > kPositionLimit)
            return 0;
        const unsigned count = m_runs[r].NumCharacters();
        const bool lineEnd = (m_runs[r].Flags() & F::kLineEnd) != 0;
        if (c == n)
            return KtTextPos(static_cast<unsigned>(r), 0);
        if (n > c && n - c <= count) {
            const unsigned k = n - c;
            if (k < count || lineEnd)
                return k > kPositionLimit ? 0 : KtTextPos(static_cast<unsigned>(r), k);
        }
        c += count;
        if (lineEnd || r + 1 == m_runs.size())
            ++c;
        if (c >= n && r + 1 == m_runs.size())
            return count > kPositionLimit ? 0 : KtTextPos(static_cast<unsigned>(r), count);
    }
    return 0;
}

int KtTextFragmentArray::FindEndOfFormula(int& run, int& pos) const
{
    int r = run;
    std::size_t p = pos < 0 ? 0 : static_cast<std::size_t>(pos);
    while (r >= 0 && r < GetSize()) {
        const std::string& text = m_runs[static_cast<std::size_t>(r)].TextString();
        const std::size_t at = p < text.size() ? text.find('>', p) : std::string::npos;
        if (at != std::string::npos) {
            run = r;
            pos = static_cast<int>(at);
            return 1;
        }
        if (m_runs[static_cast<std::size_t>(r)].Flags() & F::kLineEnd) {
            run = r;
            return 0;
        }
        ++r;
        p = 0;
    }
    run = r;
    return 0;
}

void KtTextFragmentArray::CheckFormulas()
{
    int j = 0;
    std::size_t s = 0;
    while (j < GetSize()) {
        const std::string& text = m_runs[static_cast<std::size_t>(j)].TextString();
        if (s >= text.size()) {
            ++j;
            s = 0;
            continue;
        }
        if (text[s] == '\\' && s + 1 < text.size() && text[s + 1] == '<') {
            s += 2;
            continue;
        }
        if (text[s] != '<') {
            ++s;
            continue;
        }
        int i = j;
        int end = static_cast<int>(s);
        if (!FindEndOfFormula(i, end)) {
            j = i + 1;
            s = 0;
            continue;
        }
        if (s > 0) {
            KtTextFragment before(m_runs[static_cast<std::size_t>(j)]);
            before.SetText(text.substr(0, s).c_str());
            before.SetFlags(before.Flags() & ~F::kLineBreaks);
            KtTextFragment& rest = m_runs[static_cast<std::size_t>(j)];
            const std::string restText = rest.TextString().substr(s);
            rest.SetText(restText.c_str());
            if (i == j)
                end -= static_cast<int>(s);
            InsertAt(j, before);
            ++j;
            ++i;
        }
        KtTextFragment& last = m_runs[static_cast<std::size_t>(i)];
        const std::string lastText = last.TextString();
        if (static_cast<std::size_t>(end) + 1 < lastText.size()) {
            KtTextFragment after(last);
            after.SetText(lastText.substr(static_cast<std::size_t>(end) + 1).c_str());
            KtTextFragment& cut = m_runs[static_cast<std::size_t>(i)];
            cut.SetText(lastText.substr(0, static_cast<std::size_t>(end) + 1).c_str());
            cut.SetFlags(cut.Flags() & ~F::kLineBreaks);
            InsertAt(i + 1, after);
        }
        if (i > j) {
            std::string joined;
            for (int k = j; k <= i; ++k)
                joined += m_runs[static_cast<std::size_t>(k)].TextString();
            // The joined run ends the way the last joined run ended.
            const std::uint32_t breaks = m_runs[static_cast<std::size_t>(i)].Flags() & F::kLineBreaks;
            KtTextFragment& first = m_runs[static_cast<std::size_t>(j)];
            first.SetText(joined.c_str());
            first.SetFlags((first.Flags() & ~F::kLineBreaks) | breaks);
            RemoveAt(j + 1, i - j);
        }
        KtTextFragment& formula = m_runs[static_cast<std::size_t>(j)];
        formula.SetFlags(formula.Flags() | F::kFormula);
        ++j;
        s = 0;
    }
}

void KtTextFragmentArray::ClearFormulas()
{
    for (int i = 0; i < GetSize(); ++i) {
        KtTextFragment& run = m_runs[static_cast<std::size_t>(i)];
        run.SetFlags(run.Flags() & ~F::kFormula);
        while (!(m_runs[static_cast<std::size_t>(i)].Flags() & F::kLineBreaks) && i + 1 < GetSize()) {
            KtTextFragment& here = m_runs[static_cast<std::size_t>(i)];
            const KtTextFragment& next = m_runs[static_cast<std::size_t>(i) + 1];
            // The line break of the next run is no format: a formula split
            // from the end of its paragraph joins the run that ends it, and
            // the joined run ends the paragraph.
            const std::uint32_t ignored = F::kFormula | F::kLineBreaks;
            if (next.Color() != here.Color() || (next.Flags() & ~ignored) != (here.Flags() & ~ignored) ||
                next.Font() != here.Font() || next.Height() != here.Height() || next.Offset() != here.Offset())
                break;
            here.SetText((here.TextString() + next.TextString()).c_str());
            here.SetFlags(here.Flags() | (next.Flags() & F::kLineBreaks));
            RemoveAt(i + 1);
        }
    }
}

int CAD_TextLineCount(const char* text)
{
    if (!text)
        return 0;
    char line[256];
    int number = 0, last = 0;
    const char* rest = text;
    while (rest && *rest) {
        rest = CAD_StrNextLine(rest, line, sizeof line);
        ++number;
        if (line[0] != '\0')
            last = number;
    }
    return last;
}
