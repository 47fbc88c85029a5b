#pragma once
// The layered garden plan of the box-selection and picking benchmarks:
// 100,000-entity plans of cells of ten entities, 125 to a row and 80 rows,
// 8 units square (three lines, an arc, a circle, a poly, two labels and two
// inserts), spread over layers of every kind the walks treat apart.
#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/Kt2GardenSymbols.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtDbDrawing.h"
#include "core/polys/KtDbPoly.h"
#include "core/tables/KtTblLayer.h"
#include "geometry/primitives/KtGePoly.h"

// The drawing's current layer, then a background one, a masked one and
// ordinary ones, count in all.
inline std::vector<int> AddGardenPlanLayers(KtDwg& dwg, int count)
{
    auto* table = static_cast<KtTbl_LAYER*>(dwg.GetLayerPtr());
    std::vector<int> layers = {dwg.EntityHost()->CurrentLayer()};
    layers.push_back(table->AddLAY("Background", "", KtLayer::kBackground, 1, 1, 0, 1));
    layers.push_back(table->AddLAY("Masked", "", KtLayer::kMasked, 1, 1, 0, 2));
    for (int k = 3; k < count; ++k)
        layers.push_back(table->AddLAY(("Layer " + std::to_string(k)).c_str(), "", KtLayer::kEditable, 1, 1, 0, k));
    return layers;
}

// The plain cell poly: a closed rectangle.
inline KtDbPoly* GardenPlanRectPoly(int, double x, double y)
{
    KtGePoint3d points[4] = {{x + 1, y + 6, 0}, {x + 3, y + 6, 0}, {x + 3, y + 7.5, 0}, {x + 1, y + 7.5, 0}};
    KtGePoly p;
    p.m_count = 4;
    p.m_points = points;
    p.m_flags = KtGePoly::kClosed;
    auto* poly = new KtDbPoly;
    if (poly->SetPOLY(p) != KT_STATUS_OK)
        std::abort();
    return poly;
}

// The plan's cells, entities in all, each entity on the layer its number
// gives; a cell's poly is the one cellPoly makes for the cell at (x, y),
// which is what the benchmarks vary.
inline void BuildGardenPlan(KtDwg& dwg, int entities, const std::vector<int>& layers,
    KtDbPoly* (*cellPoly)(int cell, double x, double y))
{
    DefineGardenSymbols(dwg, false);
    KtDbDrawing* host = dwg.EntityHost();
    for (int i = 0; i < entities; ++i) {
        const int cell = i / 10;
        const double x = (cell % 125) * 8.0, y = (cell / 125) * 8.0;
        KtDbEntity* e = nullptr;
        switch (i % 10) {
        case 0:
        case 1:
        case 2: e = GardenLine(i % 10, cell, x, y); break;
        case 3: e = GardenArc(cell, x, y); break;
        case 4: e = GardenCircle(cell, x, y); break;
        case 5: e = cellPoly(cell, x, y); break;
        case 6:
        case 7: e = AddBedLabel(host, cell, KtGePoint3d(x + 1 + 3 * (i % 2), y + 5, 0)); break;
        default: e = AddGardenInsert(host, i, cell, x, y); break;
        }
        if (!e->GetDwg())
            e->AddToDwg(host, nullptr, KtDbEntity::kAddNoUndo);
        e->SetLayer(layers[static_cast<std::size_t>(i * 7 + cell) % layers.size()]);
    }
}
