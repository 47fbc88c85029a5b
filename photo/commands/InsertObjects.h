#pragma once
// The rules of inserting a picture or a light that do not need a view: the
// pattern tool a pattern code chooses, where a dropped object's rectangle
// lies, the clamping of a light's drop point, and the cut-outs' pictures.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/PfGdiTypes.h"

class PfBitmap;
class PfRegion;

// Insert modes besides the pattern codes.
inline constexpr int kInsertSingle = 0;
inline constexpr int kInsertAssemblyMember = 10;

// The pattern request of a pattern code: the tool made current and the
// pattern mode (301 stretch, 302 tile).
struct CPatternRequest {
    int tool = 0;
    int mode = 0;
};
inline constexpr int kPatternStretch = 301;
inline constexpr int kPatternTile = 302;
// The post-pattern command of the fixed clone brush (Brush pattern, Tile).
inline constexpr int kCommandBrushPatternTile = 334;

// Whether the insert mode asks for a pattern instead of an object.
inline bool IsPatternRequest(int insertMode)
{
    return insertMode != kInsertSingle && insertMode != kInsertAssemblyMember;
}
// The tool and mode of a pattern code; light requests only know the codes
// 1003 to 1007 and always take the stretch mode. The select tool for any
// other code.
CPatternRequest PatternRequestFor(int code, bool light);

// The w x h rectangle whose bottom centre is the point (left x - w/2), and
// the one whose top-left corner it is; sums that leave the int range are
// cut at its ends.
tagRECT BottomCentreRect(tagPOINT point, int width, int height);
tagRECT TopLeftRect(tagPOINT point, int width, int height);
// Whether a client point lies within the client rectangle (right and bottom
// edges outside), and the point moved onto the rectangle's nearest edge.
bool ClientContains(const tagRECT& client, tagPOINT point);
tagPOINT ClampToClient(const tagRECT& client, tagPOINT point);

// The picture of a rectangle cut-out: a white w x h picture with the page
// copied in from the rectangle's top-left page position, where the page is
// (within the rendering and the page picture's size).
std::unique_ptr<PfBitmap> CutOutOfPage(const PfBitmap& page, tagSIZE pageSize, const tagRECT& rect);
// The same for a polygon (alternate rule) with its normalised bounding box:
// everything outside the polygon stays white. Null when the polygon is too
// large to fill.
std::unique_ptr<PfBitmap> CutOutPolygon(const PfBitmap& page, tagSIZE pageSize, const std::vector<tagPOINT>& points);
// The normalised bounding box of the points; empty for none.
tagRECT PolygonBounds(const std::vector<tagPOINT>& points);
// The spans of each row of the box that lie inside the polygon (alternate
// rule), relative to the box's top-left corner: spans[y] holds x pairs
// [begin, end). False when the polygon would cost more than a page-sized
// fill.
bool PolygonSpans(const std::vector<tagPOINT>& points, const tagRECT& box,
                  std::vector<std::vector<std::int32_t>>& spans);
// The freeform perspective fit: picture stretched into the spans of each row
// (horizontal) or column of the polygon, white elsewhere; null without a
// picture or for a polygon that cannot be filled.
std::unique_ptr<PfBitmap> FitIntoPolygon(const PfBitmap& picture, const std::vector<tagPOINT>& points,
                                         bool horizontal);
