#pragma once
// The plan the export benchmarks write: rows of short lines one unit apart.
#include <memory>

#include "core/document/KtDwg.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"

namespace bench {

// A new drawing of count lines in rows of columns: line i runs from
// (i % columns, i / columns) 0.75 across and 0.5 up.
inline std::unique_ptr<KtDwg> LinesPlan(int count, int columns)
{
    auto dwg = std::make_unique<KtDwg>();
    dwg->Create();
    for (int i = 0; i < count; ++i) {
        const double x = i % columns, y = i / columns;
        (new KtDbLine(KtGePoint3d(x, y, 0), KtGePoint3d(x + 0.75, y + 0.5, 0)))
            ->AddToDwg(dwg->EntityHost(), dwg->GetListMain(), 0);
    }
    return dwg;
}

} // namespace bench
