#pragma once
// The entities the 100,000-entity plan benches lay out cell by cell: lines,
// rectangular polylines and texts, added to the drawing without undo.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/document/KtDwg.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbText.h"
#include "core/polys/KtDbPoly.h"
#include "core/text/KtTextFragment.h"
#include "geometry/primitives/KtGePoly.h"

namespace bench {

// A line from (x, y) to (x + dx, y + dy).
inline KtDbEntity* PlanLine(double x, double y, double dx, double dy)
{
    return new KtDbLine(KtGePoint3d(x, y, 0), KtGePoint3d(x + dx, y + dy, 0));
}

// A polyline round the dx x dy rectangle whose lower left corner is (x, y),
// closed or open.
inline KtDbEntity* PlanRectangle(double x, double y, double dx, double dy, bool closed)
{
    std::vector<KtGePoint3d> points = {{x, y, 0}, {x + dx, y, 0}, {x + dx, y + dy, 0}, {x, y + dy, 0}};
    KtGePoly header;
    header.m_count = static_cast<std::uint32_t>(points.size());
    header.m_points = points.data();
    if (closed)
        header.m_flags = KtGePoly::kClosed;
    auto* poly = new KtDbPoly();
    if (poly->SetPOLY(header) != KT_STATUS_OK)
        std::abort();
    return poly;
}

// The text "Rose" at the origin.
inline KtDbText* PlanText()
{
    auto* text = new KtDbText();
    text->SetTextString("Rose", KtTextFragment());
    return text;
}

// Adds the count entities make(0), make(1), ... to the drawing's main list.
template <class Make>
void AddPlanEntities(KtDwg& dwg, int count, Make make)
{
    for (int i = 0; i < count; ++i)
        make(i)->AddToDwg(dwg.EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
}

} // namespace bench
