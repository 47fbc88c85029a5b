// Coordinates typed into the keyboard-entry fields: the texts are read with
// the fields' number types of a system and turned into a world point in
// that system, absolute and relative, in the world's frame and in a turned
// grid. A conversion gives a finite point or refuses and leaves the point as
// it was; a point that converted back to typed values converts again to a
// finite point.
#include "fuzz/support/FuzzKtApp.h"
#include "fuzz/support/FuzzNumbers.h"
#include "fuzz/support/FuzzSeeds.h"
#include "core/commands/CAD_InputXYZ.h"
#include "core/util/KtDwgUnits.h"
#include "core/util/KtNumberSettings.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void Setup() { FuzzInstallPlainNumbers(); }

bool Finite(const KtGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

bool Same(const KtGePoint3d& a, const KtGePoint3d& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void Check(const KtInputXYZFrame& frame, int system, const KtGePoint3d& typed, unsigned flags, unsigned count,
           const KtGePoint3d* last)
{
    const KtGePoint3d untouched(-7, -8, -9);
    KtGePoint3d world = untouched;
    const int ok = CAD_InputXYZToWorld(frame, system, &typed, flags, count, last, &world);
    if (ok != 0 && ok != 1)
        std::abort();
    if (ok ? !Finite(world) : !Same(world, untouched))
        std::abort();
    if (!ok)
        return;
    if (system < 0 || system >= kInputSystemCount || (!(flags & kInputAbsolute) && count == 0))
        std::abort(); // should have been refused
    KtGePoint3d back = untouched;
    if (CAD_InputXYZFromWorld(frame, system, &world, flags, count, last, &back)) {
        if (!Finite(back))
            std::abort();
        KtGePoint3d again = untouched;
        if (CAD_InputXYZToWorld(frame, system, &back, flags, count, last, &again) && !Finite(again))
            std::abort();
    } else if (!Same(back, untouched)) {
        std::abort();
    }
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    // Byte 0 chooses the system (-1 to 17), byte 1 the flags and how many
    // last points there are; the rest are up to three field texts separated
    // by tabs.
    std::vector<std::string> seeds;
    const char* texts[] = {"10'\t8'", "20'\t12'6\"", "15'\tN", "10\t90", "abc\t1", "1e400\t0", "NaN\tNaN",
                           "3/0\t1", "2*(3+\t4", "=2*(3+\t4", "1\tN 45 E", "1,5\t2", "\t", "", "1\t2\t3",
                           "1e308\t1e308\t1e308", "=1e308*10\t0", "-0\t-0", ("5' 6-1/2\"\t45\xc2\xb0" "30'")};
    for (const char* text : texts)
        for (int system : {-1, 0, 1, 2, 6, 7, 10, 13, 16, 17})
            for (char flags : {'\x01', '\x00', '\x06'})
                seeds.push_back(std::string(1, char(system + 1)) + std::string(1, flags) + text);
    seeds.push_back(std::string("\x01\x01", 2) + std::string(10000, '9') + "\t1");
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Setup();
    if (size < 2)
        return 0;
    const int system = int(data[0] % 19) - 1;
    const unsigned flags = data[1] & 0x3;
    const unsigned count = (data[1] >> 2) % 3;
    const std::string rest(reinterpret_cast<const char*>(data + 2), size - 2);

    std::string fields[3];
    size_t start = 0;
    int n = 0;
    while (n < 3) {
        const size_t tab = rest.find('\t', start);
        fields[n++] = rest.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
        if (tab == std::string::npos)
            break;
        start = tab + 1;
    }
    const char* texts[3] = {fields[0].c_str(), fields[1].c_str(), fields[2].c_str()};
    KtGePoint3d typed(-1, -2, -3);
    const KtGePoint3d before = typed;
    const int bad = CAD_InputXYZParse(system, texts, n, &typed);
    if (bad != -1) {
        if (!Same(typed, before))
            std::abort();
        if (system >= 0 && system < kInputSystemCount && (bad < 0 || bad >= n))
            std::abort();
        return 0;
    }
    if (!Finite(typed))
        std::abort();

    KtInputXYZFrame world;
    world.ucs.setToIdentity();
    KtInputXYZFrame turned;
    turned.ucs = KtGeMatrix3d(0.6, -0.8, 0, 5, 0.8, 0.6, 0, -3, 0, 0, 1, 2, 0, 0, 0, 1);
    turned.gridOrigin = KtGePoint2d(100, 50);
    turned.gridAngle = 0.5;
    const KtGePoint3d last[2] = {{12, -4, 1}, {1e300, -1e300, 0}};
    for (const KtInputXYZFrame* frame : {&world, &turned})
        Check(*frame, system, typed, flags, count, last);
    return 0;
}
