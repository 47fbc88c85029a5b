#include "tests/support/glyphor/GlyphorChecks.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "tests/support/platform/PfTestCommandOutput.h"

namespace glyphor_tests {

// The library at path as tests/support/glyphor/read_slb.py reads it with
// olefile in strict mode; each entry's colour preview is written into dumps
// as "<directory index>.bmp".
OleLibrary ReadWithOlefile(const std::filesystem::path& library, const std::filesystem::path& dumps)
{
    OleLibrary read;
    std::filesystem::create_directories(dumps);
    const std::string script = std::string(VERDIGO_SOURCE_ROOT) + "/tests/support/glyphor/read_slb.py";
    read.output = PfTestCommandOutput("/usr/bin/python3 '" + script + "' '" + library.string() + "' '" + dumps.string()
        + "' 2>&1; echo \"status $?\"");
    std::istringstream lines(read.output);
    int status = -1;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("version ", 0) == 0)
            read.version = std::atoi(line.c_str() + 8);
        else if (line.rfind("entries ", 0) == 0)
            read.entries = std::atoi(line.c_str() + 8);
        else if (line.rfind("status ", 0) == 0)
            status = std::atoi(line.c_str() + 7);
        else if (line.rfind("entry\t", 0) == 0) {
            std::vector<std::string> cells;
            std::istringstream row(line);
            for (std::string cell; std::getline(row, cell, '\t');)
                cells.push_back(cell);
            if (cells.size() != 8)
                continue;
            OleEntry e;
            e.name = cells[1], e.type = cells[2], e.description = cells[3], e.storage = cells[4];
            e.objectId = std::atoi(cells[5].c_str());
            e.definitionBytes = std::atol(cells[6].c_str());
            e.colorBytes = std::atol(cells[7].c_str());
            read.named.push_back(e);
        }
    }
    read.ok = status == 0;
    return read;
}

// The drawn pixels of shot inside its margin, cut to their box.
Mask DrawnMask(const PfImage& shot, int margin)
{
    int x0 = shot.Width(), y0 = shot.Height(), x1 = -1, y1 = -1;
    for (int y = margin; y < shot.Height() - margin; ++y)
        for (int x = margin; x < shot.Width() - margin; ++x)
            if (IsDrawn(shot.Pixel(x, y)))
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    Mask m;
    if (x1 < 0)
        return m;
    m.width = x1 - x0 + 1, m.height = y1 - y0 + 1;
    m.on.assign(size_t(m.width) * m.height, 0);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            m.on[size_t(y - y0) * m.width + (x - x0)] = IsDrawn(shot.Pixel(x, y)) ? 1 : 0;
    return m;
}

// The share of a's drawn pixels that b, drawn on a's box, has within reach
// pixels; b is stretched onto a's box when the two differ in size.
double Covered(const Mask& a, const Mask& b, int reach)
{
    if (a.Count() == 0 || b.width == 0)
        return 0;
    int covered = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            if (!a.At(x, y))
                continue;
            const int bx = a.width > 1 ? int(std::lround(double(x) * (b.width - 1) / (a.width - 1))) : 0;
            const int by = a.height > 1 ? int(std::lround(double(y) * (b.height - 1) / (a.height - 1))) : 0;
            bool near = false;
            for (int dy = -reach; dy <= reach && !near; ++dy)
                for (int dx = -reach; dx <= reach && !near; ++dx)
                    near = b.At(bx + dx, by + dy);
            covered += near;
        }
    return double(covered) / a.Count();
}

} // namespace glyphor_tests
