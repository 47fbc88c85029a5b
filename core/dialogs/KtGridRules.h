#pragma once
// The grid's rules that need no window: a cell text and its check by column
// kind, the row order of a sort, the clipboard text of a copy and the page
// layout of a printed grid.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct KtGridSort;

// A cell holds at most this many bytes (a 256-character buffer with its end).
inline constexpr size_t kGridCellMax = 255;

// A text as a cell holds it: one line (each line end, CR LF, LF or CR, a
// space), bytes that are no UTF-8 each U+FFFD, cut at a character boundary
// to kGridCellMax bytes.
std::string KtGridCellText(std::string_view text);

// The default check of a new text by column kind. ok false: refused, with
// messageId the message that says why (its argument the typed text); ok
// true: text may have been rewritten (a number in its formatted form).
struct KtGridCheck {
    bool ok = true;
    int messageId = 0;
};
KtGridCheck KtGridCheckCellText(uint32_t kind, std::string& text);

// Kinds as the check reads them.
bool KtGridKindIsNumber(uint32_t kind);
bool KtGridKindIsInteger(uint32_t kind);

// The value a cell sorts by for a numeric sort type: the text parsed with the
// type's number code; empty, unparsable or not finite texts count 0.
double KtGridSortValue(std::string_view text, int sortType);
// Compares two cell texts by a sort type (ascending): < 0, 0, > 0.
int KtGridCompareCells(std::string_view a, std::string_view b, int sortType);

// The rows of a table as the rules see them: a cell text by row and column
// (empty beyond the row's cells).
class KtGridTable {
public:
    virtual ~KtGridTable() = default;
    virtual int Rows() const = 0;
    virtual int Columns() const = 0;
    virtual std::string_view Cell(int row, int column) const = 0;
    virtual std::string_view Title(int column) const = 0;
};

// Compares two rows by the record's keys; a key column outside the table
// compares equal.
int KtGridCompareRows(const KtGridTable& table, int rowA, int rowB, const KtGridSort& sort);
// The rows in sorted order (rows that compare equal keep their order); each
// key's values are read once.
std::vector<int> KtGridSortOrder(const KtGridTable& table, const KtGridSort& sort);

// The copy's text. kinds: one byte per column (3 length, 4 angle, 5 area)
// or null; factor gives the display factor of a number type code. abort is
// asked before each row with the rows done; true stops (the rows done stay).
struct KtGridExportOptions {
    const unsigned char* kinds = nullptr;
    int kindCount = 0;
    int format = 1;
    std::function<double(uint32_t)> factor;
    std::function<bool(int done, int rows)> abort;
};
std::string KtGridExportText(const KtGridTable& table, const KtGridExportOptions& options);
// One CSV field: in double quotes, each quote doubled; a text that a
// spreadsheet would take as a formula (first character "=", "+", "-" or
// "@") gets an apostrophe before it inside the quotes unless written is the
// export's own number.
std::string KtGridCsvField(std::string_view text, bool ownNumber);

// The page layout of a printed grid, in lines of the fixed-pitch font.
struct KtGridPrintOptions {
    bool headings = true;
    bool pageNumber = true;
    bool dateTime = true;
    bool userText = true;
};
struct KtGridPrintPart {
    std::vector<int> columns; // table columns, in order
    std::vector<int> widths;  // their field widths in characters
};
struct KtGridPrintLayout {
    int charsPerLine = 0;
    int pageLines = 0;   // lines that fit the printable height
    int bodyRows = 0;    // rows a page holds (at least 1)
    int pagesDown = 1;
    int totalPages = 1;
    int headingLine = 2;
    int firstBodyLine = 4;
    int footerLine = -1;    // date/time and page number; -1 none
    int userTextLine = -1;  // -1 none
    int footerRuleLine = -1; // the rule is drawn this many line heights - 3 down; -1 none
    std::vector<KtGridPrintPart> parts;
};
// columns: the columns to print (mask order). charsPerLine and pageLines of
// the page; rows of the table.
KtGridPrintLayout KtGridPlanPrint(const KtGridTable& table, const std::vector<int>& columns, int charsPerLine,
    int pageLines, const KtGridPrintOptions& options);
// The characters of a UTF-8 text.
size_t KtGridCharCount(std::string_view text);
// One printed line of a part: each field padded with spaces to its width + 2
// and two spaces after it unless it is the last; a text longer than its
// width is cut with "…".
std::string KtGridPrintLine(const std::vector<std::string>& fields, const std::vector<int>& widths);
// The footer line: dateText (may be empty) and the page text right-aligned
// to charsPerLine when both are printed.
std::string KtGridFooterLine(const std::string& dateText, const std::string& pageText, int charsPerLine);
