/*
 * Exports the database fields of a list of entities as a worksheet (XLS), comma-separated text
 * (CSV) or fixed-width text (SDF). Gather builds the column list, marks the columns in use and
 * sizes them; NumberColumns then gives the used ones their positions, which Ordered, Row and Bytes
 * rely on. StoreWidths may write the sizes found back to the drawing's field table. Bytes
 * assembles the whole file in memory, calling Row for each entity, and Write puts it on disk only
 * when that succeeded.
 */
#include "core/fields/KtFieldExport.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "core/document/KtDwg.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtField.h"
#include "core/fields/CAD_DBFields.h"
#include "core/fields/CAD_DBFormula.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTblLayer.h"
#include "core/tables/KtTblSort.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Par.h"
#include "core/util/KtAppContext.h"
#include "base/lexifile/Lexifile.h"
#include "platform/PfAtomicFile.h"
#include "platform/PfTextCodec.h"
#include "resources/kt2/Kt2StringIds.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

void put16(std::string& out, std::uint32_t v)
{
    // Low byte first whatever the machine: 0x0102 is written as 02 01.
    out += char(v & 0xFF);
    out += char((v >> 8) & 0xFF);
}

void record(std::string& out, std::uint32_t id, const std::string& body)
{
    put16(out, id);
    // The size field has 16 bits, so a body must stay below 65536 bytes; the longest label body is
    // 7 + 1 + 255 = 263.
    put16(out, std::uint32_t(body.size()));
    out += body;
}

std::string cellHead(std::size_t row, std::size_t column)
{
    std::string body;
    put16(body, std::uint32_t(row));
    put16(body, std::uint32_t(column));
    // Row, column and three zero bytes make the 7-byte head that every cell starts with.
    body.append(3, '\0');
    return body;
}

void label(std::string& out, std::size_t row, std::size_t column, const std::string& utf8)
{
    std::string text = PfTextCodec::Utf8ToWindows1252(utf8);
    // The length is stored in one byte, so 255 is the most it can hold. The cut comes after the
    // encoding, where it cannot split a character.
    if (text.size() > 255)
        text.resize(255); // one byte a character
    std::string body = cellHead(row, column);
    body += char(text.size());
    body += text;
    record(out, 0x0004, body);
}

void number(std::string& out, std::size_t row, std::size_t column, double value)
{
    std::string body = cellHead(row, column);
    std::uint64_t bits = 0;
    // Copies the bit pattern of the double, which is then written low byte first, independent of
    // the machine's byte order.
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 8; ++i)
        body += char((bits >> (8 * i)) & 0xFF);
    record(out, 0x0003, body);
}

std::string fixed(double value, int width, int precision)
{
    char buffer[512] = "";
    // A column without a width has 0 here and is raised to 1 for the formatter.
    CAD_FmtFixed(value, std::max(width, 1), precision, buffer, sizeof buffer);
    return buffer;
}

std::size_t countChars(const std::string& text)
{
    std::size_t n = 0;
    for (const char c : text)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

// text cut to width characters, or padded with blanks on the right.
std::string leftIn(const std::string& text, std::size_t width)
{
    std::string out;
    std::size_t chars = 0;
    // Steps over whole UTF-8 characters, so width counts characters and a cut never splits one:
    // "Größe" in width 3 gives "Grö", which is 4 bytes.
    for (std::size_t i = 0; i < text.size() && chars < width;) {
        std::size_t n = 1;
        while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80)
            ++n;
        out.append(text, i, n);
        i += n;
        ++chars;
    }
    out.append(width - chars, ' ');
    return out;
}

std::string rightIn(const std::string& text, std::size_t width)
{
    const std::size_t n = countChars(text);
    // Unlike leftIn this does not cut: a number wider than its column is kept whole, since
    // dropping digits would change its value.
    return n >= width ? text : std::string(width - n, ' ') + text;
}

std::string typeText(bool numeric, const KtFieldColumn& c)
{
    // Width 8 with precision 2 gives "N8.2", a text column of width 20 gives "C20".
    return numeric ? "N" + std::to_string(c.width) + "." + std::to_string(c.precision) : "C" + std::to_string(c.width);
}

// A plain number as a spreadsheet reads it: sign, digits, point, exponent.
bool readsAsNumber(const std::string& text)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    // The whole text must be consumed and end in a digit, which keeps out words strtod also
    // accepts, such as "-inf".
    return end && *end == '\0' && std::isdigit(static_cast<unsigned char>(text.back())) != 0;
}

} // namespace

std::string KtCsvTextCell(const std::string& text)
{
    std::string value = text;
    // A spreadsheet may take a cell that begins with one of these characters as a formula, so an
    // apostrophe is put first: "=A1" becomes "'=A1", while "-12.5" reads as a number and stays.
    // The empty test also keeps strchr from matching its own terminating zero.
    if (!value.empty() && std::strchr("=+-@\t\r", value[0]) && !readsAsNumber(value))
        value.insert(value.begin(), '\'');
    std::string out = "\"";
    for (const char c : value) {
        out += c;
        // A quote inside the value is doubled, so it does not end the cell.
        if (c == '"')
            out += '"';
    }
    out += '"';
    return out;
}

KtFieldExport::KtFieldExport(KtDwg& drawing, std::vector<KtDbEntity*> entities)
    : m_drawing(drawing), m_entities(std::move(entities))
{
}

bool KtFieldExport::IsNumeric(const KtFieldColumn& column) const
{
    // Number columns are always numeric. Length, angle and area columns are numeric only while
    // DBFormatUnits is off; with it on they go out as formatted text.
    return column.type == KtTbl_FIELD::kNumber ||
           (column.type != KtTbl_FIELD::kString && column.type != KtTbl_FIELD::kUndefined &&
            !m_drawing.Variables().DBFormatUnits);
}

bool KtFieldExport::Gather()
{
    // Starts afresh on each call. Pointers from an earlier Ordered lead into m_columns and are
    // invalid from here on.
    m_columns.clear();
    m_exported = 0;
    const bool autoCalc = m_drawing.Variables().DBAutoCalc != 0;
    auto add = [&](std::int32_t handle, const std::string& name, const KtField& field) {
        KtFieldColumn c;
        c.handle = handle;
        c.name = name;
        c.type = field.type[0];
        c.width = field.type[1];
        c.precision = field.type[2];
        // With DBAutoCalc on, text and number columns grow from 0 to fit the data; the other types
        // start from their stored sizes.
        if (autoCalc && (c.type == KtTbl_FIELD::kString || c.type == KtTbl_FIELD::kNumber))
            c.width = c.precision = 0;
        m_columns.push_back(c);
    };
    // The built-in fields come first, followed by the drawing's own in table order; this is also
    // the column order of the file.
    for (std::int32_t h : {KtTbl_FIELD::kHyperlink, KtTbl_FIELD::kUID, KtTbl_FIELD::kSymbolName,
                           KtTbl_FIELD::kSymbolDesc, KtTbl_FIELD::kSymbolType})
        add(h, KtTbl_FIELD::BuiltInName(h), *KtTbl_FIELD::BuiltIn(h));
    if (KtTblSort* fields = m_drawing.GetFieldPtr()) {
        for (int row = 0; row < fields->GetCount(); ++row) {
            const int handle = fields->GetHandle(row);
            KtField field;
            char name[kTblTextBuffer] = "";
            // A row whose data is not exactly a field record is left out.
            if (fields->GetHandleData(handle, &field, sizeof field) != sizeof field)
                continue;
            fields->GetHandleName(handle, name, sizeof name);
            add(handle, name, field);
        }
    }
    for (KtDbEntity* entity : m_entities) {
        if (!entity)
            continue;
        KtFieldBuffer record;
        record.Read(*entity);
        if (CAD_DBGetEntityFields(&m_drawing, *entity, record) == kDBGatherFailed)
            return false;
        // Counts only entities that have fields. Bytes skips the others by the same test, so this
        // count matches the data rows written.
        if (record.Count() > 0)
            ++m_exported;
        for (std::uint32_t i = 0; i < record.Count(); ++i) {
            const std::string text = record.Text(i);
            for (KtFieldColumn& c : m_columns) {
                if (c.handle != record.Item(i).id)
                    continue;
                c.used = true;
                if (!autoCalc)
                    continue;
                // Sizes are kept in one byte, so lengths are capped at 255.
                const std::size_t n = std::min<std::size_t>(countChars(text), 255);
                if (c.type == KtTbl_FIELD::kString) {
                    c.width = std::uint8_t(std::max<std::size_t>(c.width, n));
                } else if (c.type >= KtTbl_FIELD::kNumber && c.type <= KtTbl_FIELD::kArea && !text.empty() &&
                           text[0] != '%' && text[0] != '=') {
                    // Formulas are excluded above, because their stored text says nothing about
                    // the digits of their result. A comma counts as a decimal point here.
                    const std::size_t point = text.find_first_of(".,");
                    const std::size_t d =
                        point == std::string::npos ? 0 : std::min<std::size_t>(text.size() - point - 1, 255);
                    if (d > c.precision) {
                        // More decimals widen the column by the same amount, so that earlier
                        // values keep room for their whole digits. "12.5" gives width 4 and
                        // precision 1; "3.125" then adds 2 to both, giving width 6 and precision
                        // 3, which "12.500" fits.
                        c.width = std::uint8_t(std::min<std::size_t>(c.width + (d - c.precision), 255));
                        c.precision = std::uint8_t(d);
                    }
                    c.width = std::uint8_t(std::max<std::size_t>(c.width, n));
                }
            }
        }
    }
    return true;
}

void KtFieldExport::StoreWidths()
{
    KtTblSort* fields = m_drawing.GetFieldPtr();
    if (!fields)
        return;
    for (const KtFieldColumn& c : m_columns) {
        // Negative handles are not rows of the field table, and unused columns have no measured
        // size worth keeping.
        if (c.handle < 0 || !c.used)
            continue;
        KtField field;
        // The record is read first and only its width and precision are replaced, so the rest of
        // the field stays as stored.
        if (fields->GetHandleData(c.handle, &field, sizeof field) != sizeof field)
            continue;
        field.type[1] = c.width;
        field.type[2] = c.precision;
        fields->SetHandleData(c.handle, &field, sizeof field);
    }
}

int KtFieldExport::NumberColumns()
{
    int n = 0;
    // Used columns are numbered without gaps from 0; the others get -1, which Ordered leaves out.
    // Until this has run after Gather, the positions do not reflect the gathered data.
    for (KtFieldColumn& c : m_columns)
        c.column = c.used ? n++ : -1;
    return n;
}

std::vector<const KtFieldColumn*> KtFieldExport::Ordered() const
{
    // The pointers lead into m_columns and hold only as long as it is not rebuilt.
    std::vector<const KtFieldColumn*> out;
    for (const KtFieldColumn& c : m_columns)
        if (c.column >= 0)
            out.push_back(&c);
    return out;
}

bool KtFieldExport::Row(KtDbEntity& entity, std::vector<Cell>& cells, bool& empty)
{
    KtFieldBuffer record;
    record.Read(entity);
    if (CAD_DBGetEntityFields(&m_drawing, entity, record) == kDBGatherFailed)
        return false;
    empty = record.Count() == 0;
    const std::vector<const KtFieldColumn*> columns = Ordered();
    // One cell per exported column, each starting out not present, so fields the entity lacks stay
    // marked that way.
    cells.assign(columns.size(), Cell{});
    // No field-name prefix in a file.
    auto& visible = m_drawing.Variables().DBVisibleFields;
    // The drawing's setting is changed only for the loop and put back afterwards. A return added
    // in between would have to restore it too.
    const auto keep = visible;
    visible = 0;
    for (std::size_t k = 0; k < columns.size(); ++k) {
        const KtDbFieldExchangeItem* item = record.Find(columns[k]->handle);
        if (!item)
            continue;
        double value = 0.0;
        const std::string text(item->text, strnlen(item->text, sizeof item->text));
        cells[k].present = true;
        cells[k].text = CAD_DBFieldText(&m_drawing, columns[k]->handle, text, &entity, 0, &value);
        // The evaluation gives the number in internal units. The text is already formatted, so
        // only the number is converted.
        CAD_DBToDisplayUnits(&m_drawing, columns[k]->type, &value);
        cells[k].number = value;
    }
    visible = keep;
    return true;
}

bool KtFieldExport::Bytes(int filterId, std::string& out, std::string& error)
{
    out.clear();
    const std::vector<const KtFieldColumn*> columns = Ordered();
    if (filterId != kFilterXLS && filterId != kFilterCSV && filterId != kFilterSDF) {
        error = Kt_LoadString(nullptr, kIdsUnknownExportFormat);
        return false;
    }
    // The header takes one row besides the exported entities, hence the added 1. Tested before
    // anything is written to out.
    if (filterId == kFilterXLS && (std::size_t(m_exported) + 1 > kBiffMostRows || columns.size() > kBiffMostColumns)) {
        char text[512] = "";
        CAD_MsgFormat(text, sizeof text, Kt2_Module(), kKt2IdsWorksheetTooLarge, unsigned(m_exported + 1),
                      unsigned(columns.size()));
        error = text;
        return false;
    }
    const bool typeLine = KtIni::GetBool(kDBExportTypeData);
    if (filterId == kFilterXLS) {
        std::string body;
        put16(body, 0x0002);
        put16(body, 0x0010);
        record(out, 0x0009, body);
        body.clear();
        put16(body, 0);
        // The ends are one past the last row and column: 10 exported entities fill rows 0 to 10
        // and give 11.
        put16(body, std::uint32_t(m_exported + 1));
        put16(body, 0);
        put16(body, std::uint32_t(columns.size()));
        record(out, 0x0000, body);
        for (std::size_t k = 0; k < columns.size(); ++k)
            label(out, 0, k, columns[k]->name);
    } else {
        std::string header, types;
        for (std::size_t k = 0; k < columns.size(); ++k) {
            const bool numeric = IsNumeric(*columns[k]);
            if (filterId == kFilterCSV) {
                header += (k ? "," : "") + KtCsvTextCell(columns[k]->name);
                types += (k ? "," : "") + typeText(numeric, *columns[k]);
            } else {
                // Names and type marks are cut or padded like the data, so every SDF line has the
                // same layout: "Description" in width 4 becomes "Desc".
                header += leftIn(columns[k]->name, columns[k]->width);
                types += leftIn(typeText(numeric, *columns[k]), columns[k]->width);
            }
        }
        out += header + "\r\n";
        if (typeLine)
            out += types + "\r\n";
    }
    std::size_t row = 0;
    std::vector<Cell> cells;
    for (KtDbEntity* entity : m_entities) {
        bool empty = true;
        if (!entity)
            continue;
        if (!Row(*entity, cells, empty)) {
            error = Kt_LoadString(nullptr, kIdsCantOpenFileForOutput);
            // A failed gather leaves no half-built file behind in out.
            out.clear();
            return false;
        }
        if (empty)
            continue;
        // Raised before the cells are written, so the first entity lands in row 1, below the
        // header. Skipped entities leave no gap.
        ++row;
        std::string line;
        for (std::size_t k = 0; k < columns.size(); ++k) {
            const KtFieldColumn& c = *columns[k];
            const bool numeric = IsNumeric(c);
            const Cell& cell = cells[k];
            if (filterId == kFilterXLS) {
                // A worksheet cell carries its own position, so a missing field needs no filler;
                // the line formats below must write one to keep later columns in place.
                if (!cell.present)
                    continue;
                if (numeric)
                    number(out, row, k, cell.number);
                else
                    label(out, row, k, cell.text);
            } else if (filterId == kFilterCSV) {
                // The comma depends on the position alone, so a missing value still has its cell:
                // 0 in a numeric column, a quoted blank in a text column.
                line += k ? "," : "";
                if (numeric)
                    line += fixed(cell.present ? cell.number : 0.0, 1, c.precision);
                else
                    line += cell.present ? KtCsvTextCell(cell.text) : "\" \"";
            } else {
                // Numbers are set to the right and texts to the left of their column, with no
                // separator between them.
                if (numeric)
                    line += rightIn(fixed(cell.present ? cell.number : 0.0, c.width, c.precision), c.width);
                else
                    line += leftIn(cell.present ? cell.text : std::string(), c.width);
            }
        }
        if (filterId != kFilterXLS)
            out += line + "\r\n";
    }
    // An empty record closes the worksheet; the text formats need no end mark.
    if (filterId == kFilterXLS)
        record(out, 0x000A, {});
    return true;
}

bool KtFieldExport::Write(const std::string& path, int filterId, std::string& error)
{
    std::string bytes;
    // Everything is built before the file is opened, so a failure in here never touches the path,
    // and error already holds the reason.
    if (!Bytes(filterId, bytes, error))
        return false;
    PfAtomicFile file(path);
    if (!file.IsOpen() || !file.Write(bytes) || !file.Commit()) {
        error = Kt_LoadString(nullptr, kIdsCantOpenFileForOutput) + ": " + file.ErrorText();
        return false;
    }
    return true;
}
