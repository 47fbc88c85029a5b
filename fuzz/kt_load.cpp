// The native stream's reader under any bytes: every geometry value read is
// finite, a damaged value throws the stream's error (end of data or a value
// that is not a number) and nothing else, and the reader never passes the end.
#include "core/stream/KtLoad.h"
#include "fuzz/support/FuzzSeeds.h"
#include "geometry/ge/AcGeScale.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/primitives/KtGeInstance.h"
#include "geometry/primitives/KtGeSize.h"
#include "geometry/primitives/KtGeVertex.h"
#include "platform/PfTextCodec.h"

#include <cmath>
#include <cstdlib>

namespace {

// Each value on its own: a sum of two large finite values may overflow.
template <typename... T>
void Finite(T... values)
{
    // The fold joins the tests with &&, so it stops at the first value that is infinite or not a
    // number. The cast also lets a KtGeAngle be passed whole, through its conversion to double.
    if (!(std::isfinite(static_cast<double>(values)) && ...))
        std::abort();
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    // Ten doubles, low byte first: bytes 7 and 6 are the top of the first one, so 3F F0 and six
    // zero bytes make 1.0, and the other nine are 0.0.
    std::string doubles(80, '\0');
    doubles[7] = '\x3f';
    doubles[6] = '\xf0'; // 1.0 first
    // All bits set is a NaN in each group of eight bytes, which leads to the bad value error
    // rather than the end of data.
    std::string nan(24, '\xff');
    return {
        std::string("\x00", 1) + doubles,
        std::string("\x01", 1) + doubles,
        std::string("\x02", 1) + nan,
        std::string("\x03\x05hello", 7) + doubles,
        std::string("\x04", 1) + doubles + doubles,
        std::string("\x85", 1) + doubles, // 3D placements
    };
}

// The first byte picks the first kind of value, and each step moves on to the next kind. With
// 0x85, 133 % 8 is 5, so the box comes first, then vertex, angle and instance.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t op = data[0];
    PfMemFile file(std::vector<std::uint8_t>(data + 1, data + size));
    KtLoad load(nullptr, &file);
    // 0x80 is a multiple of 8, so this bit changes the flag without changing which case comes
    // first.
    if (op & 0x80)
        load.SetEntityFlags(HvArchive::kEntityFlag3d);
    try {
        // The step limit ends the loop even if a read takes no bytes.
        for (int step = 0; step < 64 && load.BytesLeft() > 0; ++step) {
            switch ((op + step) % 8) {
            case 0: {
                KtGeInstance in;
                load.ReadInstance(in);
                Finite(in.Position().x, in.Position().y, in.Position().z);
                Finite(in.Normal().x, in.Normal().y, in.Normal().z);
                // Without the 3D flag a placement must come back flat: z exactly 0 and the
                // normal's z exactly 1.
                if (!load.Is3d() && (in.Position().z != 0.0 || in.Normal().z != 1.0))
                    std::abort();
                break;
            }
            case 1: {
                KtGeExtent e;
                load.ReadExtent(e);
                Finite(e.Min().x, e.Min().y, e.Min().z, e.Max().x, e.Max().y, e.Max().z);
                break;
            }
            case 2: {
                KtGePoint3d p;
                load.ReadPoint3d(p);
                Finite(p.x, p.y, p.z);
                break;
            }
            case 3: {
                std::string text;
                load.ReadString(text);
                if (!PfTextCodec::IsValidUtf8(text))
                    std::abort();
                break;
            }
            case 4: {
                KtGeMatrix3d m;
                load.ReadMatrix3d(m);
                for (auto& row : m.entry)
                    for (double v : row)
                        Finite(v);
                break;
            }
            case 5: {
                KtGeBox2d b;
                load.ReadBox2d(b);
                Finite(b.Min().x, b.Min().y, b.Max().x, b.Max().y);
                break;
            }
            case 6: {
                KtGeVertex v;
                load.ReadVertex(v);
                Finite(v.startWidth, v.endWidth, v.bulge);
                break;
            }
            default: {
                KtGeAngle a;
                load.ReadAngle(a);
                Finite(a);
                break;
            }
            }
            // Positions count from after the first byte, so size - 1 is the file's length, and
            // standing exactly there is allowed.
            if (load.GetPosition() > size - 1)
                std::abort();
        }
    } catch (const PfArchiveError& e) {
        // Either cause ends the input quietly. An exception of another type is not caught here and
        // fails the run.
        if (e.GetCause() != PfArchiveCause::EndOfFile && e.GetCause() != PfArchiveCause::BadValue)
            std::abort();
    }
    return 0;
}
