// The planner fields' readers under any text: the first byte picks the field
// and how its value is read (integer, scalar, length, area, volume), the
// rest is the value's text as a drawing file or a user gives it. The text
// is stored and read back: what comes back is the text, cut at most to 255
// characters; numbers read from it are finite; comparing it with itself
// matches; a deleted value is gone and the entity's other value stays.
#include "fuzz/support/FuzzSeeds.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/landscape/LvDwg.h"
#include "core/landscape/LvFields.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblDrawing.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/KtDwgUnits.h"
#include "platform/PfTextCodec.h"
#include "platform/PfUi.h"

namespace {

class QuietUi : public PfUi {
public:
    PfMessageAnswer MessageBox(const PfMessageRequest& request) override { return PfDefaultAnswer(request.buttons); }
};

constexpr uint32_t kKinds[] = {kTypeNumber, kTypeLength, kTypeArea, kTypeVolume, kTypeAngle};
constexpr size_t kValueChars = 255;

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    return {
        std::string(1, char(0)) + "12",
        std::string(1, char(1)) + "3' 6\"",
        std::string(1, char(19 | 0x40)) + "2 sq ft",
        std::string(1, char(15)) + "99999999999",
        std::string(1, char(16)) + "abc",
        std::string(1, char(10 | 0x20)) + "NaN",
        std::string(1, char(14 | 0x20)) + "=2*3",
        std::string(1, char(7)) + std::string(300, 'x'),
        std::string(1, char(4)) + "Gr\xC3\xA4s\xF0\x9F\x8C\xB1",
        std::string(1, char(2)) + "\xFF\xFE\x00 1e300",
        std::string(1, char(3 | 0x60)) + "1e309",
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static QuietUi ui;
    PfSetUi(&ui);
    static const std::unique_ptr<KtTables> tables = KtTablesInitTables();
    static KtDwgUnitValues units;
    KtSetCurrentDrawingUnits(&units);
    {
        LvDwg dwg(nullptr, nullptr, 0);
        dwg.Create();
        KtTblDrawing::SetActive(&dwg);
        dwg.InitFields(2);
        const int number = int(data[0] & 0x1F) % LvFields::kFields;
        const uint32_t kind = kKinds[(data[0] >> 5) % 5];
        const int other = (number + 1) % LvFields::kFields;
        const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
        auto* line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
        dwg.GetListMain()->Add(line);
        LvFields& fields = *dwg.Fields();
        if (!fields.SetValue(line, other, "kept") || !fields.SetValue(line, number, text.c_str()))
            std::abort();
        std::string back;
        if (!fields.Value(line, number, &back))
            std::abort();
        // The stored text stops at a zero byte and keeps 255 characters.
        const std::string given(text.c_str());
        if (back.size() > given.size() || given.compare(0, back.size(), back) != 0)
            std::abort();
        if (PfTextCodec::IsValidUtf8(given) && given.size() <= kValueChars && back != given)
            std::abort();
        int integer = 0;
        double value = 0;
        if (!fields.Value(line, number, &integer) || !fields.Value(line, number, &value, kind) || !std::isfinite(value))
            std::abort();
        if (!fields.IsValue(line, number, back.c_str()))
            std::abort();
        if (!fields.Delete(line, number) || fields.FindField(line, number, nullptr))
            std::abort();
        std::string kept;
        if (!fields.Value(line, other, &kept) || kept != "kept")
            std::abort();
        KtTblDrawing::SetActive(nullptr);
    }
    KtSetCurrentDrawingUnits(nullptr);
    PfSetUi(nullptr);
    return 0;
}
