#pragma once
// The arithmetic of laying a print area out on printer pages: fitting it to a
// page, cutting it into tiles, counting them, where the continuation marks go
// and how large a 3D picture is printed. World units for areas, inches of
// paper for page sizes and margins, device pixels for what the printer
// reports. Nothing here knows a drawing or a printer.
#include <cstdint>
#include <optional>
#include <vector>

#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGePoint.h"

// Margins in the order the print values keep them.
struct KtPrintMargins {
    double left = 0;
    double bottom = 0;
    double right = 0;
    double top = 0;
};

// Fits an area of size area onto a page of size page keeping its aspect:
// the slack of the page goes half to each side across the direction that
// has it (added to margins). Answers the scale (page length per area
// length), or nothing for a page without width or height (scale then 1).
std::optional<double> KtPrintFit(const KtGePoint2d& area, const KtGePoint2d& page, KtPrintMargins& margins);

// The tiles of one print: the first tile's lower-left corner lies the margins
// (divided by scale) below and left of the area's; tiles of tileSize world
// units follow each other without overlap, rows bottom up and left to right
// within a row, while a tile's lower edge (left edge) lies more than the
// tolerance below the area's top (left of its right).
class KtPrintTiles {
public:
    static constexpr double kTolerance = 0.5e-6;
    // The most tiles a job may have (across × down), so that page numbers
    // and counts stay within 32 bits.
    static constexpr int64_t kMostTiles = 0x7FFFFFFF;

    // Nothing when the numbers give no sound tiling (a tile size that is not
    // a positive finite number, an area that is not finite, more tiles than
    // kMostTiles).
    static std::optional<KtPrintTiles> Make(const KtGeBox2d& area, const KtGePoint2d& firstCorner,
        const KtGePoint2d& tileSize, double tolerance = kTolerance);

    int Across() const { return m_across; }
    int Down() const { return m_down; }
    int64_t Count() const { return int64_t(m_across) * m_down; }
    // Tile index counts rows first from the bottom: index = row × across + column.
    KtGeBox2d Tile(int64_t index) const;
    // Where the area goes on beyond the tile's edges.
    struct Beyond {
        bool left = false;
        bool right = false;
        bool below = false;
        bool above = false;
    };
    Beyond Continues(int64_t index) const;

private:
    KtGePoint2d m_corner;
    KtGePoint2d m_size;
    int m_across = 0;
    int m_down = 0;
};

// The number of steps of length step from start that begin more than
// tolerance before end (at least 1); nothing when that is not a sound count
// or is beyond 32 bits.
std::optional<int> KtPrintStepCount(double start, double end, double step, double tolerance);

// One stroke of a continuation mark, in device pixels.
struct KtPrintStroke {
    int x1, y1, x2, y2;
};
// The marks at the corners of a page's device rectangle (0, 0, right,
// bottom), each of length length, for where the area goes on.
std::vector<KtPrintStroke> KtPrintContinuationMarks(int right, int bottom, int length, const KtPrintTiles::Beyond& on);

// A 3D view's picture on the printable area: the rectangle (in device pixels)
// that keeps the view's aspect inside width × height, and the picture's
// size in pixels at 120 per inch of paper, at most 2600² pixels in all.
struct KtPrintPicture {
    double width = 0;  // device pixels
    double height = 0;
    int pixelsX = 0;
    int pixelsY = 0;
};
std::optional<KtPrintPicture> KtPrintPictureSize(double width, double height, double aspect, int ppiX, int ppiY);
