#pragma once
// The objects a DWF file is made of, each filled by its writer and then
// serialised into the file (WT_File writes it with the attributes that
// changed since the drawable before it).
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "core/dwf/WT_File.h"
#include "core/dwf/WT_Types.h"

// The drawing information: its items are filled, then the block is written
// at once.
inline void WT_Serialize(WT_File& file, const WT_Drawing_Info& info) { file.write_drawing_info(info); }

// The box the reader shows first.
class WT_View {
public:
    WT_View() = default;
    explicit WT_View(const WT_Logical_Box& box) : m_box(box) {}
    const WT_Logical_Box& view() const { return m_box; }
    void serialize(WT_File& file) const { file.write_view(m_box); }

private:
    WT_Logical_Box m_box;
};

// The colour behind the drawing.
class WT_Background {
public:
    WT_Background() = default;
    explicit WT_Background(const WT_RGBA32& colour) : m_colour(colour) {}
    const WT_RGBA32& color() const { return m_colour; }
    void serialize(WT_File& file) const { file.write_background(m_colour); }

private:
    WT_RGBA32 m_colour;
};

// The end of the file: ends compression, then "(EndOfDWF)".
class WT_End_Of_DWF {
public:
    void serialize(WT_File& file) const { file.write_end_of_dwf(); }
};

// A drawable of points: the points as they are given.
class WT_Point_Set {
public:
    WT_Point_Set() = default;
    explicit WT_Point_Set(std::vector<WT_Logical_Point> points) : m_points(std::move(points)) {}
    const std::vector<WT_Logical_Point>& points() const { return m_points; }
    int count() const { return int(m_points.size()); }

protected:
    std::vector<WT_Logical_Point> m_points;
};

// Connected line segments through the points.
class WT_Polyline : public WT_Point_Set {
public:
    using WT_Point_Set::WT_Point_Set;
    void serialize(WT_File& file) const { file.write_polyline(m_points); }
};

// The area inside the points, filled.
class WT_Polygon : public WT_Point_Set {
public:
    using WT_Point_Set::WT_Point_Set;
    void serialize(WT_File& file) const { file.write_polygon(m_points); }
};

// A marker at each point.
class WT_Polymarker : public WT_Point_Set {
public:
    using WT_Point_Set::WT_Point_Set;
    void serialize(WT_File& file) const { file.write_polymarker(m_points); }
};

// The outline of an ellipse (or an arc of it) between two 16-bit angles
// (65535 a full turn), its major axis tilted by a third.
class WT_Outline_Ellipse {
public:
    WT_Outline_Ellipse(const WT_Logical_Point& centre, std::uint32_t major, std::uint32_t minor, std::uint16_t start,
        std::uint16_t end, std::uint16_t tilt)
        : m_centre(centre), m_major(major), m_minor(minor), m_start(start), m_end(end), m_tilt(tilt)
    {
    }
    const WT_Logical_Point& position() const { return m_centre; }
    std::uint32_t major() const { return m_major; }
    std::uint32_t minor() const { return m_minor; }
    std::uint16_t start() const { return m_start; }
    std::uint16_t end() const { return m_end; }
    std::uint16_t tilt() const { return m_tilt; }
    void serialize(WT_File& file) const { file.write_outline_ellipse(m_centre, m_major, m_minor, m_start, m_end, m_tilt); }

private:
    WT_Logical_Point m_centre;
    std::uint32_t m_major;
    std::uint32_t m_minor;
    std::uint16_t m_start;
    std::uint16_t m_end;
    std::uint16_t m_tilt;
};

// A picture: rows x columns pixels of a format (WT_Image_Format), a mapped
// one with its own colour map, between two corners.
class WT_Image {
public:
    WT_Image(int rows, int columns, int format, std::int32_t identifier, std::optional<WT_Color_Map> map,
        std::vector<std::uint8_t> data, const WT_Logical_Point& lower_left, const WT_Logical_Point& upper_right)
        : m_rows(rows), m_columns(columns), m_format(format), m_identifier(identifier), m_map(std::move(map)),
          m_data(std::move(data)), m_lower_left(lower_left), m_upper_right(upper_right)
    {
    }
    int rows() const { return m_rows; }
    int columns() const { return m_columns; }
    int format() const { return m_format; }
    const std::vector<std::uint8_t>& data() const { return m_data; }
    void serialize(WT_File& file) const
    {
        file.write_image(m_rows, m_columns, m_format, m_identifier, m_map ? &*m_map : nullptr, m_data, m_lower_left,
            m_upper_right);
    }

private:
    int m_rows;
    int m_columns;
    int m_format;
    std::int32_t m_identifier;
    std::optional<WT_Color_Map> m_map;
    std::vector<std::uint8_t> m_data;
    WT_Logical_Point m_lower_left;
    WT_Logical_Point m_upper_right;
};
