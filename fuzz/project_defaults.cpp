// The project defaults the planner reads from the catalogue at start-up,
// which another planner on the same database, or a damaged file, may have
// written: each input is the stored texts, separated by NUL bytes, handed to
// the keys the planner reads in turn (a key past the last text is missing; a
// second round of texts stands for doubled keys read again). Whatever is
// stored, the fields stay finite, the lengths that must be positive stay
// positive and the overlap stays within what the layout accepts.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/support/FuzzSeeds.h"
#include "planner/app/LvPlannerApp.h"
#include "planner/app/LvProjectDefaults.h"

std::vector<std::string> VerdigoFuzzSeeds()
{
    using namespace std::string_literals;
    return {
        "",
        "Arial\0"s "0.5\0"s "45\0"s "4\0"s "1\0"s,
        "abc\0"s "1e309\0"s "nan\0"s "0\0"s "-1\0"s,
        std::string(10000, '9'),
        "\xff\xfe\xfd\0"s "\xc2\xb0\0"s "3\"\0"s "1'-6\"\0"s,
        "150\0"s "-5\0"s "abc\0"s,
        "=1/0\0"s "=2*3\0"s "N 30 E\0"s "45d30m\0"s,
        std::string(200, '\0'),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static LvPlannerApp app;
    app.factoryDefaults();
    std::vector<std::string> texts;
    std::string current;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            texts.push_back(current);
            current.clear();
        } else {
            current.push_back(char(data[i]));
        }
    }
    if (!current.empty())
        texts.push_back(current);
    size_t next = 0;
    const LvDefaultLookup lookup = [&](const std::string&, const std::string&, std::string& text) {
        if (next >= texts.size())
            return false;
        text = texts[next++];
        return true;
    };
    while (next < texts.size()) {
        const size_t before = next;
        LvLoadDefaults(app, lookup);
        if (next == before)
            break;
    }
    for (double value : { app.m_TextHeight, app.m_WallWidth, app.m_PaverPathWidth, app.m_PaverSoldierDistance })
        if (!(value > 1e-6) || !std::isfinite(value))
            std::abort();
    for (double value : { app.m_TextAngle, app.m_MulchDepth, app.m_DrainagePipeWidth, app.m_IrrigationLayoutRadius,
             app.m_PaverHatchScale, app.m_RetainingWallWidth })
        if (!std::isfinite(value))
            std::abort();
    if (app.m_IrrigationLayoutOverlap < 0 || app.m_IrrigationLayoutOverlap > 50)
        std::abort();
    return 0;
}
