#pragma once
// A drawing as the native writer writes it, into memory, for the tests,
// benchmarks and fuzz targets that compare or read back what was saved.
// Header-only: its users link the drawing document themselves.
#include <cstdint>
#include <vector>

#include "core/document/KtDwg.h"
#include "core/stream/KtSaveContext.h"
#include "platform/PfFile.h"

inline std::vector<std::uint8_t> KtDrawingBytes(KtDwg& dwg)
{
    PfMemFile file;
    {
        KtSaveContext save(dwg.EntityHost(), &file, 0);
        dwg.Save_CAD3D(save);
        save.Flush();
    }
    return file.GetData();
}
