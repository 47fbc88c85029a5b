#pragma once
// The field values of entities written to a file, one row per entity that
// has a value and one column per field that any of them has: an Excel
// worksheet of BIFF2 records, comma-separated text or fixed-width text. The
// columns come from the field dictionary (the automatic fields first), the
// values from the field formulas; the file is written whole or not at all.
//
// Encodings: worksheet labels in Windows-1252 ("?" for what it lacks), cut at
// 255 bytes; the text forms in UTF-8 without a byte-order mark, widths
// counted in characters. A comma-separated text cell that would open as a
// formula in a spreadsheet program ("=", "+", "-", "@", a tab or a carriage
// return first, and no plain number) gets a leading apostrophe.
#include <cstdint>
#include <string>
#include <vector>

class KtDbEntity;
class KtDwg;

// The export formats by their filter ids.
inline constexpr int kFilterXLS = 10;
inline constexpr int kFilterCSV = 11;
inline constexpr int kFilterSDF = 12;

// The most rows and columns a BIFF2 worksheet addresses.
inline constexpr std::size_t kBiffMostRows = 65535;
inline constexpr std::size_t kBiffMostColumns = 255;

struct KtFieldColumn {
    bool used = false;
    int column = -1; // in the file; -1 for none
    std::int32_t handle = 0;
    std::string name;
    std::uint8_t type = 0;
    std::uint8_t width = 0;
    std::uint8_t precision = 0;
};

class KtFieldExport {
public:
    KtFieldExport(KtDwg& drawing, std::vector<KtDbEntity*> entities);

    // Builds the columns from the dictionary and the entities' values
    // (widths from the data while DBAutoCalc is on). False when a record
    // cannot be read (an insert whose definition is gone).
    bool Gather();
    // Writes the widths and precisions found into the dictionary for the
    // stored fields with a used column.
    void StoreWidths();
    // Numbers the used columns; their count.
    int NumberColumns();

    const std::vector<KtFieldColumn>& Columns() const { return m_columns; }
    int ExportedCount() const { return m_exported; }
    // A column is written as a number (Number, or not String while
    // DBFormatUnits is off).
    bool IsNumeric(const KtFieldColumn& column) const;

    // The file's bytes in the format; false with the reason in error when
    // the format is unknown, a record cannot be read or a worksheet would
    // pass its limits (then nothing is made).
    bool Bytes(int filterId, std::string& out, std::string& error);
    // The file at path, replaced whole or left as it was; false with the
    // reason in error.
    bool Write(const std::string& path, int filterId, std::string& error);

private:
    struct Cell {
        bool present = false;
        double number = 0.0;
        std::string text;
    };
    bool Row(KtDbEntity& entity, std::vector<Cell>& cells, bool& empty);
    std::vector<const KtFieldColumn*> Ordered() const;

    KtDwg& m_drawing;
    std::vector<KtDbEntity*> m_entities;
    std::vector<KtFieldColumn> m_columns;
    int m_exported = 0;
};

// A comma-separated text cell: quoted, quotes doubled, a leading apostrophe
// for what would open as a formula.
std::string KtCsvTextCell(const std::string& text);
