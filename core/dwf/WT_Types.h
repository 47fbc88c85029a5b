#pragma once
// The values a classic stand-alone 2D DWF file is made of: logical points and
// boxes in the file's 31-bit integer space, colours in the file's blue,
// green, red, alpha byte order, the colour map, the named line patterns and
// the errors the writer raises.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

struct WT_Logical_Point {
    std::int32_t m_x = 0;
    std::int32_t m_y = 0;
    bool operator==(const WT_Logical_Point&) const = default;
};

struct WT_Logical_Box {
    WT_Logical_Point m_min;
    WT_Logical_Point m_max;
    bool operator==(const WT_Logical_Box&) const = default;
};

// One colour: stored blue, green, red, alpha.
struct WT_RGBA32 {
    std::uint8_t m_b = 0;
    std::uint8_t m_g = 0;
    std::uint8_t m_r = 0;
    std::uint8_t m_a = 255;
    WT_RGBA32() = default;
    WT_RGBA32(int r, int g, int b, int a = 255)
        : m_b(std::uint8_t(b)), m_g(std::uint8_t(g)), m_r(std::uint8_t(r)), m_a(std::uint8_t(a))
    {
    }
    bool operator==(const WT_RGBA32&) const = default;
};

enum class WT_Result {
    Success,
    Out_Of_Memory_Error,
    Toolkit_Usage_Error,
    File_Write_Error,
    Corrupt_File_Error,
};

// What the writer throws: a usage error (a colour index outside the map, a
// drawable before the file is open) or a write its sink refused.
class WT_Exception : public std::runtime_error {
public:
    WT_Exception(WT_Result result, const std::string& what) : std::runtime_error(what), m_result(result) {}
    WT_Result Result() const { return m_result; }

private:
    WT_Result m_result;
};

class WT_Color_Map {
public:
    WT_Color_Map() = default;
    explicit WT_Color_Map(std::vector<WT_RGBA32> entries) : m_entries(std::move(entries)) {}
    int size() const { return int(m_entries.size()); }
    const WT_RGBA32& map(int index) const;
    void add(const WT_RGBA32& colour) { m_entries.push_back(colour); }
    // The entry of least sum of squared differences over the four channels;
    // the first on ties; -1 for an empty map.
    int closest_index(const WT_RGBA32& colour) const;
    const std::vector<WT_RGBA32>& entries() const { return m_entries; }
    bool operator==(const WT_Color_Map&) const = default;

private:
    std::vector<WT_RGBA32> m_entries;
};

// The named line patterns, by their ids in the file.
namespace WT_Line_Pattern {
constexpr int Solid = 1;
constexpr int Dotted = 3;
constexpr int Dash_Dot = 4;
constexpr int Short_Dash = 5;
constexpr int Long_Dash = 7;
constexpr int Medium_Dash_Short_Dash_Short_Dash = 12;
constexpr int Long_Dash_Short_Dash = 13;
constexpr int Long_Dash_Dot_Dot = 14;
constexpr int Medium_Dash_Dot_Short_Dash_Dot = 16;
// The pattern's name in the file ("Solid", "Short_Dash", ...); null for an
// id without a name.
const char* Name(int id);
// The id of a name; 0 for a name the file does not know.
int FromName(const std::string& name);
} // namespace WT_Line_Pattern

struct WT_URL_Item {
    std::int32_t m_index = 0;
    std::string m_address;
    std::string m_name;
    bool operator==(const WT_URL_Item&) const = default;
};

struct WT_Font {
    std::string m_name;
    bool m_bold = false;
    bool m_italic = false;
    bool m_underline = false;
    int m_charset = 0;
    int m_pitch = 0;
    int m_family = 0;
    std::int32_t m_height = 0;
    std::uint16_t m_rotation = 0;
    std::uint16_t m_width_scale = 1024;
    std::uint16_t m_spacing = 1024;
    std::uint16_t m_oblique = 0;
    std::int32_t m_flags = 0;
    bool operator==(const WT_Font&) const = default;
};

struct WT_Named_View {
    WT_Logical_Box m_box;
    std::string m_name;
    bool operator==(const WT_Named_View&) const = default;
};

struct WT_Units {
    std::string m_text;
    // Row order: m[row * 4 + column].
    double m_matrix[16] = {};
};

struct WT_Timestamp {
    std::int32_t m_seconds = 0;
    std::string m_text;
};

// The text items of the drawing information, each a text of its own kind.
class WT_Drawing_Info_Text : public std::string {
public:
    using std::string::string;
    using std::string::operator=;
    WT_Drawing_Info_Text() = default;
    WT_Drawing_Info_Text(const std::string& text) : std::string(text) {}
};
class WT_Author : public WT_Drawing_Info_Text {
public:
    using WT_Drawing_Info_Text::WT_Drawing_Info_Text;
    using WT_Drawing_Info_Text::operator=;
};
class WT_Comments : public WT_Drawing_Info_Text {
public:
    using WT_Drawing_Info_Text::WT_Drawing_Info_Text;
    using WT_Drawing_Info_Text::operator=;
};
class WT_Creator : public WT_Drawing_Info_Text {
public:
    using WT_Drawing_Info_Text::WT_Drawing_Info_Text;
    using WT_Drawing_Info_Text::operator=;
};
class WT_Description : public WT_Drawing_Info_Text {
public:
    using WT_Drawing_Info_Text::WT_Drawing_Info_Text;
    using WT_Drawing_Info_Text::operator=;
};
class WT_Source_Filename : public WT_Drawing_Info_Text {
public:
    using WT_Drawing_Info_Text::WT_Drawing_Info_Text;
    using WT_Drawing_Info_Text::operator=;
};

// The time items of the drawing information: seconds since 1970 and a text.
struct WT_Creation_Time : WT_Timestamp {};
struct WT_Modification_Time : WT_Timestamp {};
struct WT_Source_Creation_Time : WT_Timestamp {};
struct WT_Source_Modification_Time : WT_Timestamp {};

// The views a reader may jump to, each a box with its name.
class WT_Named_View_List : public std::vector<WT_Named_View> {
public:
    using std::vector<WT_Named_View>::vector;
    using std::vector<WT_Named_View>::operator=;
};

// The drawing information block at the start of the file.
struct WT_Drawing_Info {
    WT_Author m_author;
    WT_Comments m_comments;
    WT_Creator m_creator;
    WT_Description m_description;
    WT_Source_Filename m_source_filename;
    WT_Source_Creation_Time m_source_creation_time;
    WT_Source_Modification_Time m_source_modification_time;
    WT_Creation_Time m_creation_time;
    WT_Modification_Time m_modification_time;
    WT_Named_View_List m_named_views;
    WT_Units m_units;
};

// Formats of a picture in the file.
namespace WT_Image_Format {
constexpr int Mapped = 5; // 8-bit indices into the image's own colour map
constexpr int RGB = 6;
constexpr int RGBA = 7;
} // namespace WT_Image_Format

// The version the writer writes and the only one the reader reads.
constexpr const char* kWT_Header = "(DWF V06.00)";
constexpr const char* kWT_End = "(EndOfDWF)";
