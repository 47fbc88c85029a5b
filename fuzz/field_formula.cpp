// Field values of received drawings, shown for an entity of each kind: any
// value text of a Number, Length, Angle, Area or String field gives either
// "(Undefined)" with the number 0 or a finite number, the same both times it
// is evaluated, within the out size.
#include "fuzz/support/FuzzKtApp.h"
#include "fuzz/support/FuzzSeeds.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/document/KtDwg.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtField.h"
#include "core/fields/CAD_DBFormula.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblLayer.h"
#include "geometry/primitives/KtGePoly.h"

namespace {

// One drawing serves the whole run, since the entry point keeps a single static instance, so
// entity pointers and field keys stay usable from input to input. Members are built in declaration
// order and destroyed in reverse, so the tables exist before the drawing and outlast it. The
// entity pointers are borrowed: nothing here deletes them.
struct Plan {
    std::unique_ptr<KtTables> tables = KtTablesInitTables();
    KtDwg dwg;
    std::vector<int> fields;
    std::vector<KtDbEntity*> entities;

    Plan()
    {
        dwg.Create();
        KtTblDrawing::SetActive(&dwg);
        auto* table = static_cast<KtTbl_FIELD*>(dwg.GetFieldPtr());
        const char* names[] = {"Text", "Count", "Run", "Turn", "Extent"};
        for (std::uint8_t type = 1; type <= 5; ++type) {
            KtField field;
            field.type[0] = type;
            field.type[1] = 12;
            field.type[2] = 2;
            // The key AddFLD returns is stored, not the type, because the evaluation call takes a
            // key; index 0 holds the field of type 1.
            fields.push_back(table->AddFLD(names[type - 1], &field));
        }
        KtDwgAddDrawing add(dwg);
        const AcGeLineSeg3d segment(AcGePoint3d(1, 2, 0), AcGePoint3d(4, 6, 0));
        KtDbEntity* e = nullptr;
        CAD_EntAddLine(&add, &segment, nullptr, nullptr, &e);
        entities.push_back(e);
        auto* circle = new KtDbCircle(KtGePoint3d(3, 3, 0), 2.0);
        circle->AddToDwg(dwg.EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        entities.push_back(circle);
        // A closed 10 by 20 rectangle, so area 200 and perimeter 60. The polygon only points into
        // this vector, which must not be resized or destroyed before the add call below.
        std::vector<KtGePoint3d> points = {{0, 0, 0}, {10, 0, 0}, {10, 20, 0}, {0, 20, 0}};
        KtGePoly poly;
        poly.m_flags = KtGePoly::kClosed;
        poly.m_count = 4;
        poly.m_points = points.data();
        // Cleared so that an add that sets nothing leaves a null entry instead of listing the line
        // a second time.
        e = nullptr;
        CAD_EntAddPoly(&add, &poly, nullptr, nullptr, &e);
        entities.push_back(e);
        entities.push_back(nullptr); // evaluated without an entity
    }
};

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    // Byte 0: the field (0-4); byte 1: the entity (0-3) and the options
    // (bits 4-6); the rest the value text.
    std::vector<std::string> seeds;
    const char* texts[] = {"=2+3*4", "=2^3^2^1000", "=1/0", "=sin(", "%foo", "%db(", "%db(NoSuch)", "%db(Count)",
                           "1e309", "NaN", "6'6", "6,5", "=", "%area", "%length*2", "=((((((((1))))))))", "@",
                           "%layer", "%width", "%color", "%url", "=-----1", "=3@2", "=%faclength", "\xC3\xA9\xFF"};
    int k = 0;
    for (const char* text : texts) {
        // The cycles 5, 4 and 7 share no factor, so texts meet differing mixes of field, entity
        // and options. "NaN" has k = 9: field 4, entity 1, options 2, giving the bytes 0x04 0x21.
        seeds.push_back(std::string(1, char(k % 5)) + std::string(1, char((k % 4) | ((k % 7) << 4))) + text);
        ++k;
    }
    // The explicit length 2 keeps the zero byte, which would otherwise end the literal. 300 nines
    // still fit a finite double.
    seeds.push_back(std::string("\x01\x00", 2) + std::string(300, '9'));
    seeds.push_back(std::string("\x01\x60", 2) + "=" + std::string(210, '('));
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInstallKtApp();
    // Built on the first call, after the application is installed.
    static Plan plan;
    if (size < 2)
        return 0;
    const int key = plan.fields[data[0] % plan.fields.size()];
    // The low four bits wrap over the four entries, so 3, 7, 11 and 15 all choose the null entity.
    KtDbEntity* entity = plan.entities[(data[1] & 0x0F) % plan.entities.size()];
    const unsigned options = (data[1] >> 4) & 0x7;
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    // Cut at the first zero byte, where the C string passed below would end anyway; without one,
    // find gives npos and the whole text stays.
    const std::string value = text.substr(0, text.find('\0'));
    char out[300];
    char again[300];
    // The buffer is larger than the 64 passed as its size, so a write just past the limit lands in
    // out[64] and replaces the marker.
    std::memset(out, 'x', sizeof out);
    // Starting at -1 exposes a call that answers 0 without setting the number, as the last check
    // wants 0.
    double number = -1, second = -1;
    const int answer = CAD_DBFormatFieldValue(&plan.dwg, key, value.c_str(), entity, options, out, 64, &number);
    const int repeat = CAD_DBFormatFieldValue(&plan.dwg, key, value.c_str(), entity, options, again, 64, &second);
    if (out[64] != 'x' || std::strlen(out) >= 64)
        std::abort(); // beyond the out size
    // The negated equality also stops on NaN, which never equals itself.
    if (answer != repeat || std::strcmp(out, again) != 0 || !(number == second))
        std::abort(); // twice the same
    // Two equal infinities pass the comparison above and are caught here.
    if (!std::isfinite(number))
        std::abort();
    if (answer == 0 && number != 0.0)
        std::abort();
    return 0;
}
