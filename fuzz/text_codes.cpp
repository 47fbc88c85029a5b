// The codes of texts in received drawings: any text expands to a result
// whose measured size is its written length plus one, never written past
// the out size, the same for every out size that holds it.
#include "fuzz/support/FuzzKtApp.h"
#include "fuzz/support/FuzzSeeds.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/document/KtDwg.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbFields.h"
#include "core/entities/KtField.h"
#include "core/fields/CAD_TextCodes.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblLayer.h"

namespace {

// A drawing that defines a field named "Price" and holds one line whose value for it is 12.50, so
// that a code such as <%db(Price)> has an entity to read.
struct Plan {
    // Declared ahead of the drawing, so the tables are built before it and destroyed after it.
    std::unique_ptr<KtTables> tables = KtTablesInitTables();
    KtDwg dwg;
    KtDbEntity* line = nullptr;

    Plan()
    {
        dwg.Create();
        KtTblDrawing::SetActive(&dwg);
        KtField field;
        field.type[0] = 2;
        const int price = static_cast<KtTbl_FIELD*>(dwg.GetFieldPtr())->AddFLD("Price", &field);
        KtDwgAddDrawing add(dwg);
        const AcGeLineSeg3d segment(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
        CAD_EntAddLine(&add, &segment, nullptr, nullptr, &line);
        KtDbFieldExchangeItem item;
        item.id = price;
        std::strcpy(item.text, "12.50");
        KtDbFieldsExchange exchange;
        exchange.values = &item;
        exchange.count = 1;
        // The pointer stays null if no line was handed back; the texts are then expanded without
        // an entity.
        if (line)
            line->SetFields(exchange);
    }
};

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    // The last seed splits the two UTF-8 bytes of one character around a '<'.
    return {"Cost: <%db(Price)>", "\\<x>", "<hello>", "a<b", "<%date> <%time>", "<%scale>",
            "<%getdata(apptitle)>", "<%getdata(nosuchname)>", "<%getdata(ProxyPassword)>", "<%getdata(maxver)>",
            "<%getdata(DBAutoFields)>", "<" + std::string(300, 'x') + ">", "<%db(Price", "<%nosuch>", "<<<>>>",
            "\\", "\\<", "<%getdata(pathcurrent)>", "<%db()>", "\xC3<\xA9>"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInstallKtApp();
    // Built on the first input, after the application is installed, and shared by later ones.
    static Plan plan;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string value = text.substr(0, text.find('\0'));
    // A null buffer of size 0 asks only for the size, terminator included, so even an empty result
    // must measure 1.
    const int measured = CAD_TextExpandCodes(&plan.dwg, plan.line, value.c_str(), nullptr, 0, false);
    if (measured < 1)
        std::abort();
    // Eight guard bytes follow the measured room: for a size of 6 the buffer has 14, and whole[6]
    // must still be 'x' afterwards.
    std::vector<char> whole(std::size_t(measured) + 8, 'x');
    const int written =
        CAD_TextExpandCodes(&plan.dwg, plan.line, value.c_str(), whole.data(), std::size_t(measured), false);
    if (written != measured || int(std::strlen(whole.data())) + 1 != measured || whole[std::size_t(measured)] != 'x')
        std::abort();
    std::vector<char> small(16, 'x');
    CAD_TextExpandCodes(&plan.dwg, plan.line, value.c_str(), small.data(), 8, false);
    const std::size_t kept = std::strlen(small.data());
    // Told 8 bytes, the call may keep at most 7 characters and a terminator; a shorter cut passes
    // too, provided it is a prefix of the full result.
    if (small[8] != 'x' || kept > 7 || std::strncmp(small.data(), whole.data(), kept) != 0)
        std::abort();
    return 0;
}
