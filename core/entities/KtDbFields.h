#pragma once
// The field-value block every entity carries: its field values (each a field
// of the drawing's field table with a number and a text), its UID, hyperlink,
// database flag, catalogue object and price ids and 3D render flags.
#include <cstdint>
#include <string>
#include <vector>

class KtDbDrawing;
class KtLoad;
class KtSaveContext;

// One stored field value.
struct KtDbFieldItem {
    std::int32_t id = 0; // row of the drawing's field table
    double number = 0.0;
    std::string text;
};

// One field value as callers exchange it: the text in a fixed buffer.
struct KtDbFieldExchangeItem {
    static constexpr std::size_t kTextBytes = 256;
    std::int32_t id = 0;
    double number = 0.0;
    char text[kTextBytes] = {};
};

// The block in the form GetFields and SetFields exchange: values points to
// a caller-owned array of count items (or is null).
struct KtDbFieldsExchange {
    KtDbFieldExchangeItem* values = nullptr;
    std::uint32_t count = 0;
    std::uint32_t uid = 0;
    std::string hyperlink;
    std::int32_t dbFlag = 0;
    std::int32_t objectID = -1;
    std::int32_t priceID = -1;
    std::uint32_t renderFlags = 0;
};

class KtDbFields {
public:
    // Record flags of the parts of the block that are present.
    static constexpr std::uint32_t kHasValues = 0x100;
    static constexpr std::uint32_t kHasHyperlink = 0x200;
    static constexpr std::uint32_t kHasDBFlag = 0x400;
    static constexpr std::uint32_t kHasObjectID = 0x4000;
    static constexpr std::uint32_t kHasPriceID = 0x8000;
    static constexpr std::uint32_t kHasRenderFlags = 0x10000;
    // Characters of a field name in the file.
    static constexpr std::size_t kNameChars = 31;

    std::vector<KtDbFieldItem> values;
    std::uint32_t uid = 0; // 0: not numbered yet
    std::string hyperlink;
    std::int32_t dbFlag = 0;
    std::int32_t objectID = -1;
    std::int32_t priceID = -1;
    std::uint32_t renderFlags = 0;

    std::uint32_t Count() const { return static_cast<std::uint32_t>(values.size()); }
    // The presence bits this block needs in a record.
    std::uint32_t RecordFlags() const;
    // Writes the block in record order; fields are named from the drawing's
    // field table (no drawing: empty names).
    void Save_CAD3D(KtSaveContext& ctx, std::uint32_t recordFlags) const;
    // Reads the block; field names are found in (or merged into) the
    // drawing's field table. Throws the file errors of a damaged record.
    void Load_CAD3D(KtLoad& load, std::uint32_t recordFlags);
};
