// The readers of a drawing's own records under any bytes: the variables
// stream, the entity-list, light and guides records (first byte: which one;
// second: merged into a drawing or not, and the format version). A reader
// either reads the record or throws the stream's error; afterwards the
// drawing still holds its two lists and eight lights, its limited fields
// are within their range and its texts within their sizes.
#include "fuzz/support/FuzzSeeds.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "core/document/KtDwg.h"
#include "core/render/KtLight.h"
#include "core/stream/KtFileException.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtNullFile.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblEntList.h"
#include "platform/PfArchive.h"
#include "platform/PfTextCodec.h"
#include "platform/PfUi.h"

namespace {

class QuietUi : public PfUi {
public:
    PfMessageAnswer MessageBox(const PfMessageRequest& request) override { return PfDefaultAnswer(request.buttons); }
};

std::string I32(int32_t v)
{
    return std::string(reinterpret_cast<const char*>(&v), 4);
}

std::string F64(double v)
{
    return std::string(reinterpret_cast<const char*>(&v), 8);
}

std::string Str(const std::string& s)
{
    return char(s.size()) + s;
}

void Check(KtDwg& dwg)
{
    if (!dwg.GetListMain() || !dwg.GetListStatic() || dwg.GetLightPtr()->GetCount() != 8)
        std::abort();
    if (dwg.FillColor() < 0 || dwg.FillColor() > 255 || dwg.FillGradient() < 0 || dwg.FillGradient() > 255)
        std::abort();
    if (dwg.ProjectTitle().size() > 4 * 39 || !PfTextCodec::IsValidUtf8(dwg.ProjectTitle()))
        std::abort();
    if (!std::isfinite(dwg.TextHeight()))
        std::abort();
    for (int row = 0; row < 8; ++row)
        if (const auto* point = dynamic_cast<const KtLight_Point*>(dwg.GetLightPtr()->GetLight(row)))
            if (!std::isfinite(point->m_position.x) || !std::isfinite(point->m_position.y) ||
                !std::isfinite(point->m_position.z) || !std::isfinite(point->m_factors[2]))
                std::abort();
}

// A light record of all 255 rows: the eight lights a drawing has (two of
// them with positions and levels that are no numbers), then rows of the
// types without a class of their own, empty rows and point records for
// rows the drawing does not have.
std::string AllLightRows()
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::string s = "L0" + std::string("\xFF", 1);
    s += std::string("\x03\x01", 2) + I32(0x102030) + F64(inf) + F64(0) + F64(0) + F64(0.5);
    s += std::string("\x00\x01", 2) + I32(0x050505);
    s += std::string("\x03\x00", 2) + I32(0x646464) + F64(1) + F64(-inf) + F64(2) + F64(nan);
    s += std::string("\x03\x01", 2) + I32(0x646464) + F64(7) + F64(8) + F64(9) + F64(-1e300);
    for (const char kind : {'\x01', '\x02', '\x04', '\xFE'})
        s += kind;
    for (int row = 8; row < 255; ++row)
        s += row % 2 ? std::string("\xFF", 1)
                     : std::string("\x03\x01", 2) + I32(row) + F64(row) + F64(-row) + F64(inf) + F64(0.25);
    return s;
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    return {
        "V0" + I32(5) + I32(0xC0101) + I32(300) + I32(24) + I32(0x204) + Str("Garden") + I32(97) +
            I32(0x24020103) + F64(0.5) + I32(int32_t(0x80000000u)) + std::string("\x02\x00xy", 4) + I32(0),
        "V1" + std::string("\x03\x00", 2) + I32(3) + I32(0xC0101) + Str("Solid") + I32(4) + I32(0xC0101) + I32(17) +
            I32(0) + Str("Brick"),
        "E0" + Str("Main") + I32(0) + I32(0) + Str("Trees") + I32(5) + I32(0) + Str("S") + I32(2) + I32(0) + Str(""),
        "L0" + std::string("\x02\x03\x01", 3) + I32(0x646464) + F64(1) + F64(2) + F64(3) + F64(0.5) +
            std::string("\x00\x00", 2) + I32(0x4B4B4B),
        AllLightRows(),
        "L0" + std::string("\x04\x01\x02\x04\xFE", 5),
        "L0" + std::string("\x01\x03\x01", 3) + I32(0) + F64(std::numeric_limits<double>::signaling_NaN()) +
            F64(0) + F64(0) + F64(-std::numeric_limits<double>::infinity()),
        "G0" + I32(1) + F64(0) + F64(0) + F64(0) + F64(1) + I32(1) + F64(1) + F64(2) + F64(3),
        "G2" + I32(1) + F64(0) + F64(0) + F64(0) + F64(1) + I32(0),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    static QuietUi ui;
    PfSetUi(&ui);
    // One set of tables for the whole run, as a program keeps it while it
    // opens drawing after drawing; building it costs more than most reads.
    static const std::unique_ptr<KtTables> tables = KtTablesInitTables();
    {
        KtDwg dwg;
        dwg.Create();
        const char kind = char(data[0]);
        const char mode = char(data[1]);
        const std::vector<uint8_t> body(data + 2, data + size);
        KtMemFile file(body);
        KtLoad load(dwg.EntityHost(), &file, mode == '2' ? KtLoad::kLoadMerge : 0);
        load.SetRecordLength(uint32_t(body.size()));
        if (mode == '1')
            load.SetVersion(401);
        KtTbl* table = kind == 'V'   ? dwg.GetVarPtr()
                       : kind == 'E' ? static_cast<KtTbl*>(dwg.GetEntListPtr())
                       : kind == 'L' ? static_cast<KtTbl*>(dwg.GetLightPtr())
                                     : dwg.GetTablePtr(kTblIdGuidelines);
        try {
            if (table->Load_CAD3D(load) != -1)
                std::abort();
        } catch (const PfArchiveError&) {
        } catch (const PfFileException&) {
        }
        Check(dwg);
    }
    PfSetUi(nullptr);
    return 0;
}
