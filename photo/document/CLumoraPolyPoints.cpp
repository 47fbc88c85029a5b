// Inserting and removing a polygon's points, and its bounds from them.
#include <algorithm>
#include <limits>

#include "photo/document/CLumoraEngineDoc.h"
#include "photo/document/CLumoraShapes.h"
#include "photo/document/LumoraGeometry.h"

namespace {

// Edits the 1-based point list and raises the recorded capacity to the count after an insert;
// neither inserting nor removing touches m_rect, so RecalcBounds has to follow before the
// rectangle matches the points.
void KeepCapacity(std::vector<tagPOINT>& points, std::uint16_t& capacity)
{
    const std::size_t count = std::min<std::size_t>(points.size(), std::numeric_limits<std::uint16_t>::max());
    if (capacity < count)
        capacity = static_cast<std::uint16_t>(count);
}

} // namespace

void CLumoraPoly::InsertPoint(int position, tagPOINT point)
{
    const std::size_t count = m_points.size();
    // Positions below 1 insert at the front and those past the end append: with 3 points, position
    // 9 gives index 3.
    const std::size_t at = position < 1 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(position) - 1, count);
    m_points.insert(m_points.begin() + static_cast<std::ptrdiff_t>(at), point);
    KeepCapacity(m_points, m_nCapacity);
}

void CLumoraPoly::RemovePoint(int position)
{
    if (position < 1 || static_cast<std::size_t>(position) > m_points.size())
        return;
    m_points.erase(m_points.begin() + (position - 1));
}

void CLumoraPoly::RecalcBounds(CLumoraViewBase* view)
{
    // An empty list keeps its previous rectangle, but the repaint request still goes out.
    if (!m_points.empty())
        m_rect = lumora_geometry::PointBounds(m_points);
    if (view)
        view->InvalidateComponent(this);
    else
        UpdateViews();
}
