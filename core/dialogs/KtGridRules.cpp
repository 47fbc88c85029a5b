/*
 * Checks, orders, exports and lays out grid cell texts as functions that keep no state between
 * calls; the caller passes the table or texts each time. Numbers are read with CAD_ParNumber and
 * written with CAD_FmtNumber, so check, sort and CSV export share one number syntax. Both the
 * pairwise compare and the full sort end in CompareKeys, which keeps their order rules alike.
 * Character widths rest on Utf8Length throughout: KtGridPlanPrint measures the columns, and its
 * widths are then meant for KtGridPrintLine.
 */
#include "core/dialogs/KtGridRules.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

#include "core/dialogs/CAD_Grid.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/CAD_Par.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// Three bytes long, so replacing a single bad byte makes the text grow.
constexpr char kReplacement[] = "\xEF\xBF\xBD";

// The length of the UTF-8 sequence at s[i], 0 when the bytes there are none.
size_t Utf8Length(std::string_view s, size_t i)
{
    const auto b = static_cast<unsigned char>(s[i]);
    size_t n = 0;
    uint32_t least = 0;
    if (b < 0x80)
        return 1;
    // C0 and C1 are left out as lead bytes because they could only start an overlong form of an
    // ASCII character.
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
        least = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        least = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        least = 0x10000;
    } else {
        return 0;
    }
    if (i + n > s.size())
        return 0;
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for n of 2, 3 or 4. For
    // E2 80 A6 the code goes 0x2, 0x80, 0x2026.
    uint32_t code = b & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (c & 0x3F);
    }
    // Right bit patterns are not enough: E0 80 80 decodes to 0, below the least value 0x800 for
    // three bytes, and is refused. Surrogates and codes past U+10FFFF are refused too.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return n;
}

uint32_t SortNumberType(int sortType)
{
    switch (sortType) {
    case kGridSortLength: return kTypeLength;
    case kGridSortArea: return kTypeArea;
    case kGridSortAngle: return kTypeAngle;
    default: return kTypeNumber;
    }
}

bool IsNumericSort(int sortType)
{
    // A range test: a sort type numbered between these two counts as numeric, and SortNumberType
    // reads it as a plain number unless it has a case there.
    return sortType >= kGridSortNumeric && sortType <= kGridSortAngle;
}

// Folds only A to Z. Other bytes compare by value, so accented capitals and small letters stay
// different. When one text is the start of the other, the shorter comes first.
int CompareNoCase(std::string_view a, std::string_view b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        int ca = static_cast<unsigned char>(a[i]);
        int cb = static_cast<unsigned char>(b[i]);
        if (ca >= 'A' && ca <= 'Z')
            ca += 'a' - 'A';
        if (cb >= 'A' && cb <= 'Z')
            cb += 'a' - 'A';
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int CompareBytes(std::string_view a, std::string_view b)
{
    const int c = a.compare(b);
    // Brought to -1, 0 or 1 like the other compares, so a caller can negate it for a descending
    // order.
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// A key of one row: its number for a numeric sort, its text otherwise.
struct Key {
    double value = 0;
    // A view, not a copy: the text it was read from must stay unchanged while the key is in use.
    std::string_view text;
};

std::vector<Key> ReadKeys(const KtGridTable& table, int column, int sortType)
{
    std::vector<Key> keys(size_t(table.Rows()));
    // A column outside the table leaves default keys, which all compare equal, so such a sort key
    // has no effect on the order.
    if (column < 0 || column >= table.Columns())
        return keys;
    const bool numeric = IsNumericSort(sortType);
    for (int r = 0; r < table.Rows(); ++r) {
        const std::string_view cell = table.Cell(r, column);
        if (numeric)
            keys[size_t(r)].value = KtGridSortValue(cell, sortType);
        else
            keys[size_t(r)].text = cell;
    }
    return keys;
}

int CompareKeys(const Key& a, const Key& b, int sortType)
{
    // Uses two comparisons, since a difference cast to int would lose fractions. KtGridSortValue
    // never gives a NaN, which would break the ordering that the sort relies on.
    if (IsNumericSort(sortType))
        return a.value < b.value ? -1 : (b.value < a.value ? 1 : 0);
    if (sortType == kGridSortBytes)
        return CompareBytes(a.text, b.text);
    return CompareNoCase(a.text, b.text);
}

// The characters of text that fit width, "…" in place of the last when cut.
std::string FitField(std::string_view text, int width)
{
    if (width <= 0)
        return {};
    if (KtGridCharCount(text) <= size_t(width))
        return std::string(text);
    std::string out;
    size_t i = 0;
    // Leaves one place for the ellipsis: "Length" at width 4 becomes "Len…". A bad byte counts as
    // one character, as in KtGridCharCount, so the cut and the count agree.
    for (int k = 0; k < width - 1 && i < text.size(); ++k) {
        size_t n = Utf8Length(text, i);
        if (n == 0)
            n = 1;
        out.append(text.substr(i, n));
        i += n;
    }
    out += "\xE2\x80\xA6";
    return out;
}

} // namespace

std::string KtGridCellText(std::string_view text)
{
    std::string out;
    out.reserve(std::min(text.size(), kGridCellMax));
    for (size_t i = 0; i < text.size();) {
        std::string_view piece;
        size_t step = 1;
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                step = 2;
            piece = " ";
        } else if (const size_t n = Utf8Length(text, i); n > 0) {
            step = n;
            piece = text.substr(i, n);
        } else {
            piece = kReplacement;
        }
        // Stops at the first piece that does not fit whole, even if a later one would. With 254
        // bytes in place, a two-byte character ends the text at 254.
        if (out.size() + piece.size() > kGridCellMax)
            break;
        out.append(piece);
        i += step;
    }
    return out;
}

bool KtGridKindIsNumber(uint32_t kind)
{
    // The second byte of a number kind is 1. The check and text kinds are ruled out by value
    // first, whatever their bytes hold.
    return kind != kGridKindCheck && kind != kGridKindText && ((kind >> 8) & 0xFF) == 1;
}

bool KtGridKindIsInteger(uint32_t kind)
{
    const uint32_t data = kind & 0xFF;
    // The low byte tells the integers apart: 2 is the unsigned one, 1 the signed one, as
    // KtGridCheckCellText reads them.
    return KtGridKindIsNumber(kind) && (data == 1 || data == 2);
}

KtGridCheck KtGridCheckCellText(uint32_t kind, std::string& text)
{
    // The caller's text is normalised even when the check then refuses it. An accepted integer
    // keeps its typed form, outer blanks and plus sign included, since only the copy in digits is
    // trimmed.
    text = KtGridCellText(text);
    if (!KtGridKindIsNumber(kind))
        return {};
    if (KtGridKindIsInteger(kind)) {
        // Read as a 64-bit number first, so that a value past the 32-bit
        // range is refused rather than wrapped.
        int64_t wide = 0;
        std::string digits = text;
        const size_t b = digits.find_first_not_of(" \t");
        const size_t e = digits.find_last_not_of(" \t");
        digits = b == std::string::npos ? std::string() : digits.substr(b, e - b + 1);
        bool ok = !digits.empty();
        size_t i = 0;
        bool negative = false;
        if (ok && (digits[0] == '+' || digits[0] == '-')) {
            negative = digits[0] == '-';
            i = 1;
        }
        if (i >= digits.size())
            ok = false;
        for (; ok && i < digits.size(); ++i) {
            // The limit is tested before the multiplication, so wide stays far below the 64-bit
            // end. In 99999999999 the first ten digits give 9999999999, already above 2^33 =
            // 8589934592, so the eleventh is refused.
            if (digits[i] < '0' || digits[i] > '9' || wide > (int64_t(1) << 33)) {
                ok = false;
                break;
            }
            wide = wide * 10 + (digits[i] - '0');
        }
        if (negative)
            wide = -wide;
        const bool isUnsigned = (kind & 0xFF) == 2;
        // The exact range is tested here, after the sign is applied: 4294967296 gets through the
        // digit loop but fails both tests, and -1 fails only the unsigned one.
        if (ok)
            ok = isUnsigned ? (wide >= 0 && wide <= int64_t(UINT32_MAX)) : (wide >= INT32_MIN && wide <= INT32_MAX);
        if (!ok)
            return {false, int(kIdsNotANumberText)};
        // Comes after the range test, so a negative value reaches this message only if it is a
        // valid signed integer.
        if (KtTypeKind(kind) == KtKind_Scalar && wide < 0)
            return {false, int(kIdsNegativeValue)};
        return {};
    }
    // Picks the message by what the column measures; the failed read and the failed read-back
    // below share it.
    const auto invalid = [kind]() -> KtGridCheck {
        switch (KtTypeKind(kind)) {
        case KtKind_Length: return {false, int(kIdsTheLengthIsInvalid)};
        case KtKind_Angle: return {false, int(kIdsTheAngleIsInvalid)};
        case KtKind_Area: return {false, int(kIdsTheAreaIsInvalid)};
        default: return {false, int(kIdsNotANumberText)};
        }
    };
    double value = 0;
    if (!CAD_ParNumber(kind, 0, 0, text.c_str(), &value) || !std::isfinite(value))
        return invalid();
    value += 0.0; // "-0" is shown as 0
    char formatted[kGridCellMax + 1] = {};
    // If formatting fails, the typed text stays as it is and is accepted, because it has already
    // been read as a finite number.
    if (CAD_FmtNumber(kind, kFmtFixed, value, formatted, sizeof formatted)) {
        // A value that reads but whose shown form does not (a percentage
        // near the end of the doubles shows as "#NOTANUM%") is refused as
        // one that does not read: the cell keeps only texts it reads again.
        double shown = 0;
        if (!CAD_ParNumber(kind, 0, 0, formatted, &shown) || !std::isfinite(shown))
            return invalid();
        text = formatted;
    }
    return {};
}

// Cells that count as 0 sort among the real zeros: after negative values and before positive ones
// when ascending. The text is copied because the parser takes a terminated string.
double KtGridSortValue(std::string_view text, int sortType)
{
    if (text.empty())
        return 0;
    const std::string s(text.substr(0, kGridCellMax));
    double value = 0;
    if (!CAD_ParNumber(SortNumberType(sortType), 0, 0, s.c_str(), &value) || !std::isfinite(value))
        return 0;
    return value;
}

// Parses both texts on each call, which suits a single comparison; KtGridSortOrder reads its keys
// beforehand instead.
int KtGridCompareCells(std::string_view a, std::string_view b, int sortType)
{
    Key ka, kb;
    if (IsNumericSort(sortType)) {
        ka.value = KtGridSortValue(a, sortType);
        kb.value = KtGridSortValue(b, sortType);
    } else {
        ka.text = a.substr(0, std::min(a.size(), kGridCellMax));
        kb.text = b.substr(0, std::min(b.size(), kGridCellMax));
    }
    return CompareKeys(ka, kb, sortType);
}

int KtGridCompareRows(const KtGridTable& table, int rowA, int rowB, const KtGridSort& sort)
{
    // Gives 0 for a column outside the table. Negating for descending leaves ties at 0, so the
    // secondary key still gets its turn.
    auto one = [&](int column, bool ascending, int type) {
        if (column < 0 || column >= table.Columns())
            return 0;
        const int c = KtGridCompareCells(table.Cell(rowA, column), table.Cell(rowB, column), type);
        return ascending ? c : -c;
    };
    const int first = one(sort.primaryColumn, sort.primaryAscending, sort.primaryType);
    if (first != 0 || sort.secondaryColumn < 0)
        return first;
    return one(sort.secondaryColumn, sort.secondaryAscending, sort.secondaryType);
}

// Element i is the old index of the row that goes to place i, the form KtGridList::Reorder takes.
// The texts b, a, b give 1, 0, 2 ascending and 0, 2, 1 descending: equal rows keep their order
// both ways.
std::vector<int> KtGridSortOrder(const KtGridTable& table, const KtGridSort& sort)
{
    std::vector<int> order(size_t(std::max(0, table.Rows())));
    std::iota(order.begin(), order.end(), 0);
    const std::vector<Key> first = ReadKeys(table, sort.primaryColumn, sort.primaryType);
    const bool hasSecond = sort.secondaryColumn >= 0 && sort.secondaryColumn < table.Columns();
    const std::vector<Key> second =
        hasSecond ? ReadKeys(table, sort.secondaryColumn, sort.secondaryType) : std::vector<Key>();
    // The sort must be the stable one, as rows equal on both keys have nothing else to fix their
    // order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        int c = CompareKeys(first[size_t(a)], first[size_t(b)], sort.primaryType);
        if (!sort.primaryAscending)
            c = -c;
        if (c == 0 && hasSecond) {
            c = CompareKeys(second[size_t(a)], second[size_t(b)], sort.secondaryType);
            if (!sort.secondaryAscending)
                c = -c;
        }
        return c < 0;
    });
    return order;
}

namespace {

void AppendCsvField(std::string& out, std::string_view text, bool ownNumber)
{
    out += '"';
    if (!ownNumber && !text.empty() && (text[0] == '=' || text[0] == '+' || text[0] == '-' || text[0] == '@'))
        out += '\'';
    for (size_t from = 0;;) {
        const size_t quote = text.find('"', from);
        if (quote == std::string_view::npos) {
            out.append(text.substr(from));
            break;
        }
        // Copies up to and including the quote, then adds a second one: a"b comes out as a""b
        // between the outer quotes.
        out.append(text.substr(from, quote + 1 - from));
        out += '"';
        from = quote + 1;
    }
    out += '"';
}

} // namespace

std::string KtGridCsvField(std::string_view text, bool ownNumber)
{
    std::string out;
    out.reserve(text.size() + 3);
    AppendCsvField(out, text, ownNumber);
    return out;
}

std::string KtGridExportText(const KtGridTable& table, const KtGridExportOptions& options)
{
    const bool csv = options.format == kGridExportCsv;
    const int columns = table.Columns();
    const int rows = table.Rows();
    std::string out;
    // The text grows as it needs: nothing is cut. Room for it is guessed
    // from the first rows' texts.
    const int sample = std::min(rows, 64);
    // Averages the sampled rows and scales up: 64 rows adding up to 1280 bytes make 20 a row, so
    // 1000 rows reserve 20000 + 2000 + 1 bytes. A wrong guess costs only a reallocation or spare
    // room.
    size_t size = 0;
    for (int r = 0; r < sample; ++r)
        for (int c = 0; c < columns; ++c)
            size += std::min(table.Cell(r, c).size(), kGridCellMax) + (csv ? 4 : 2);
    if (sample > 0)
        out.reserve(size / size_t(sample) * size_t(rows) + size_t(rows) * 2 + 1);
    for (int r = 0; r < rows; ++r) {
        if (options.abort && options.abort(r, rows))
            break;
        for (int c = 0; c < columns; ++c) {
            std::string_view cell = table.Cell(r, c);
            cell = cell.substr(0, std::min(cell.size(), kGridCellMax));
            if (c > 0)
                out += options.format == kGridExportText ? '\t' : ',';
            if (!csv) {
                // An empty last cell is written as a space, so a line does not end in its
                // separator and a one-column row is not a blank line.
                if (cell.empty() && c == columns - 1)
                    out += ' ';
                else
                    out.append(cell);
                continue;
            }
            // Columns past kindCount, or all of them without a kinds array, count as 0 and are
            // exported as quoted text.
            const int kind = options.kinds && c < options.kindCount ? options.kinds[c] : 0;
            uint32_t type = 0;
            if (kind == 3)
                type = kTypeLength;
            else if (kind == 4)
                type = kTypeAngle;
            else if (kind == 5)
                type = kTypeArea;
            if (type == 0) {
                AppendCsvField(out, cell, false);
                continue;
            }
            double value = 0;
            const std::string s(cell);
            // An empty cell or one that does not read is exported as the number 0, matching its
            // value in a numeric sort.
            if (!s.empty() && (!CAD_ParNumber(type, 0, 0, s.c_str(), &value) || !std::isfinite(value)))
                value = 0;
            const double factor = options.factor ? options.factor(type) : 1.0;
            // A factor of zero or one that is not finite is passed over, leaving the value
            // undivided. With a factor of 10, 25 is written as 2.5.
            if (factor != 0 && std::isfinite(factor))
                value /= factor;
            char number[64] = {};
            CAD_FmtNumber(kTypeNumber, kFmtFixed, value + 0.0, number, sizeof number);
            // Marked as the export's own number, so a negative value keeps its minus sign without
            // an apostrophe.
            AppendCsvField(out, number, true);
        }
        out += options.format == kGridExportText ? "\r\n" : "\n";
    }
    return out;
}

size_t KtGridCharCount(std::string_view text)
{
    size_t n = 0;
    // Counts code points, not bytes or drawn glyphs: a combining accent adds one of its own.
    for (size_t i = 0; i < text.size();) {
        const size_t k = Utf8Length(text, i);
        i += k == 0 ? 1 : k;
        ++n;
    }
    return n;
}

KtGridPrintLayout KtGridPlanPrint(const KtGridTable& table, const std::vector<int>& columns, int charsPerLine,
    int pageLines, const KtGridPrintOptions& options)
{
    KtGridPrintLayout layout;
    layout.charsPerLine = std::max(1, charsPerLine);
    layout.pageLines = pageLines;
    const bool dateLine = options.dateTime || options.pageNumber;
    // The last lines of the page hold the footer, a blank line above it
    // carries its rule; the body ends above that.
    if (dateLine) {
        const int lines = pageLines - 2 - 1 - (options.userText ? 1 : 0);
        layout.footerLine = lines + 2;
        if (options.userText)
            layout.userTextLine = lines + 3;
        layout.bodyRows = lines - 3 - (options.userText ? 1 : 0);
        layout.footerRuleLine = lines + 2;
    } else if (options.userText) {
        layout.userTextLine = pageLines - 1;
        layout.footerRuleLine = pageLines - 1;
        layout.bodyRows = pageLines - 2 - layout.firstBodyLine;
    } else {
        layout.bodyRows = pageLines - layout.firstBodyLine;
    }
    // Keeps the division below from dividing by zero on a very short page.
    layout.bodyRows = std::max(1, layout.bodyRows);
    const int rows = std::max(0, table.Rows());
    // Rounds up: 100 rows at 52 a page take 2 pages. An empty table still gets one.
    layout.pagesDown = std::max(1, (rows + layout.bodyRows - 1) / layout.bodyRows);

    // A printed line is each field at its width + 2, two spaces between
    // fields; a column wider than a line alone is cut to fit on a part of
    // its own.
    KtGridPrintPart part;
    int used = 0;
    for (const int column : columns) {
        if (column < 0 || column >= table.Columns())
            continue;
        size_t width = std::min(KtGridCharCount(table.Title(column)), kGridCellMax);
        for (int r = 0; r < rows; ++r)
            width = std::max(width, std::min(KtGridCharCount(table.Cell(r, column)), kGridCellMax));
        int w = int(width);
        // Two characters go to the field's padding, so even the widest column fits on a line.
        const int most = std::max(1, layout.charsPerLine - 2);
        w = std::min(w, most);
        // At 40 characters a line, widths 10, 15 and 12 use 12, then 31; the third would need 47
        // and so starts a new part.
        const int need = part.columns.empty() ? w + 2 : used + 2 + w + 2;
        if (!part.columns.empty() && need > layout.charsPerLine) {
            layout.parts.push_back(std::move(part));
            part = {};
            used = 0;
        }
        // Worked out again rather than taken from need, which is out of date if a new part was
        // just started.
        used = part.columns.empty() ? w + 2 : used + 2 + w + 2;
        part.columns.push_back(column);
        part.widths.push_back(w);
    }
    if (!part.columns.empty())
        layout.parts.push_back(std::move(part));
    // With no printable column there are no parts, yet the page count still comes out as at least
    // one.
    const int across = std::max<int>(1, int(layout.parts.size()));
    layout.totalPages = across * layout.pagesDown;
    return layout;
}

std::string KtGridPrintLine(const std::vector<std::string>& fields, const std::vector<int>& widths)
{
    std::string line;
    for (size_t i = 0; i < widths.size(); ++i) {
        const std::string text = FitField(i < fields.size() ? fields[i] : std::string(), widths[i]);
        line += text;
        // Pads by characters, not bytes, because an ellipsis is three bytes but one place. "abc"
        // at width 10 gets 9 spaces. Fields missing from the list print as blanks, which keeps
        // later columns in line.
        line.append(size_t(widths[i] + 2) - std::min(size_t(widths[i] + 2), KtGridCharCount(text)), ' ');
        if (i + 1 < widths.size())
            line += "  ";
    }
    return line;
}

std::string KtGridFooterLine(const std::string& dateText, const std::string& pageText, int charsPerLine)
{
    if (dateText.empty() || pageText.empty())
        return dateText + pageText;
    std::string line = dateText;
    // The place where the page text starts: at 40 characters a line, a page text of 6 starts at
    // 34, so a date of 10 gets 24 spaces. The clamp to 0 stops a long page text from turning into
    // a huge unsigned count.
    const size_t to = size_t(std::max(0, charsPerLine - int(KtGridCharCount(pageText))));
    // A date that already reaches that place gets no padding; the page text follows it directly
    // and the line may run past charsPerLine.
    if (KtGridCharCount(line) < to)
        line.append(to - KtGridCharCount(line), ' ');
    return line + pageText;
}
