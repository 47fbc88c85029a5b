// The starter catalogue's table reader under any bytes: the first byte picks
// the table the rest is read as, over small tables read before it. A read
// ends, a refused read names its file, line and column, and an accepted one
// holds only rows whose fields passed their checks.
#include "fuzz/support/FuzzSeeds.h"
#include "tools/catalogue/StarterTables.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

using namespace StarterCatalogue;

// The first input byte modulo 8 indexes this list, and before() decides from the same index which
// tables to read first, so a new or moved name needs both changed, and the seeds' first bytes with
// them.
const char* const kFiles[] = {"categories.tsv", "laborrates.tsv", "subcategories.tsv", "objects-a.tsv",
                              "prices-a.tsv",   "polytypes.tsv",  "lighting.tsv",      "irrigation.tsv"};

const std::string kCategories = "CategoryID\tCategory\tDisplayName\n1\tTrees\tTrees\n8\tLighting\tLighting\n";
const std::string kRates = "RateID\tDescription\tRate\n2\tPlanting\t40.00\n";
const std::string kSubcategories = "SubcategoryID\tCategoryID\tSubcategory\tLibrary\tPlannerSLB\tImageFolder\tRateID\n"
                                   "1\t1\tDeciduous Trees\t0\tTree - Deciduous\tTrees Deciduous\t2\n"
                                   "41\t8\tPath Lights\t31\tLighting\tLighting Path\t2\n";
const std::string kObjectHeader =
    "ObjectID\tSubcategoryID\tDrawing\tCommonName\tBotanicalName\tSpanishName\tTypicalHeight\tMaximumHeight\t"
    "Width\tPlanWidth\tClimateZones\tFlowerColor\tFlowerSeason\tSun\tColor\tSoil\tClassification\tGrowthSpeed\t"
    "FoliageRGB\tFlowerRGB\tDescription\tCareInformation\n";
// Object 1 sits in subcategory 1 and object 4101 in subcategory 41, both defined above; the price,
// lighting and irrigation seeds refer to these two ids.
const std::string kObjects = kObjectHeader +
                             "1\t1\tdeciduous-tree\tRed Maple\tAcer rubrum\t\t40'\t40-60'\t30-40'\t360\t3,4,5\tRed\t"
                             "Spring\tFull Sun\tGreen\t\tTree\t8\t3A7D2C\tC8302A\tA tree.\tWater.\n"
                             "4101\t41\tlight-path\tPath Light\t\t\t\t\t\t8\t1,2,3,4,5,6,7,8,9,10\t\t\t\t\t\t"
                             "Lighting\t0\t3B3B3B\tFFE9A8\tA light.\t12 V.\n";
const std::string kPriceHeader = "ObjectID\tSKU\tSizeOrUnit\tDefault\tListPrice\tCost\tInstallationCharge\tLaborHours\n";

// The tables the picked one refers to, read first.
Tables before(int kind)
{
    Tables t;
    std::string error;
    // Ordered so that each table comes after those its id columns refer to; a prefix of the list
    // is therefore a usable base.
    const std::pair<const char*, const std::string*> base[] = {{"categories.tsv", &kCategories},
                                                               {"laborrates.tsv", &kRates},
                                                               {"subcategories.tsv", &kSubcategories},
                                                               {"objects-0.tsv", &kObjects}};
    // How many leading entries of base to read: none for kinds 0 and 1, categories and rates for
    // 2, subcategories as well for 3 and 5, and the objects too for 4, 6 and 7.
    const int needed = kind <= 1 ? 0 : kind == 2 ? 2 : kind == 3 || kind == 5 ? 3 : 4;
    // These texts are constant, so a refusal here is a failure of the reader whatever the input
    // was.
    for (int i = 0; i < needed; ++i)
        if (!ReadTableText(base[i].first, *base[i].second, t, error))
            std::abort();
    return t;
}

bool placed(const std::string& error, const std::string& file)
{
    // "file:line:column: what", the line a number from 1.
    if (error.rfind(file + ":", 0) != 0)
        return false;
    // For "prices-a.tsv:3:5: what" the name is 12 long, so line is 13, end stops at 14 on the
    // colon, and the search for ": " from 15 succeeds at 16.
    const size_t line = file.size() + 1;
    size_t end = line;
    while (end < error.size() && error[end] >= '0' && error[end] <= '9')
        ++end;
    // The test end > line comes first because it also proves that error[line] exists. A leading
    // zero is refused, and the column's digits are not checked.
    return end > line && error[line] != '0' && end < error.size() && error[end] == ':' &&
           error.find(": ", end + 1) != std::string::npos;
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    // The last two seeds are meant to be bad rows: a price too large for a double, then a name
    // that is not valid UTF-8 with a climate zone of 11.
    return {
        std::string(1, '\0') + kCategories,
        std::string(1, '\1') + kRates,
        std::string(1, '\2') + kSubcategories + "# a comment\n\n2\t1\tMore\t-1\tUser\tUser\t0\n",
        std::string(1, '\3') + kObjectHeader +
            "2\t1\tdeciduous-tree\tPin Oak\tQuercus palustris\t\t50'\t60-70'\t40'\t480\t4,5,6,7,8\t\t\t"
            "Full Sun\tGreen\t\tTree\t8\t2F6B2A\t\tAn oak.\tWater.\n",
        std::string(1, '\4') + kPriceHeader + "1\tACRU-15G\t15 gal\t1\t189.00\t95.00\t60.00\t1.5\n"
                                              "4101\tLT-PATH\tEach\t1\t129\t62\t45\t1\n",
        std::string(1, '\5') + "PolyID\tPolyGroup\tSubcategoryIDList\n1\tGrass\t1,41\n2\tPaver\t\n",
        std::string(1, '\6') + "ObjectID\tLightType\tWatts\tLumens\tBeamAngle\n4101\tpath\t4\t250\t360\n",
        std::string(1, '\7') + "ObjectID\tThrow\tFlow\tArc\n1\t12\t1.6\t360\n",
        std::string(1, '\4') + kPriceHeader + "1\tX\t1 gal\t1\t1e999\t0\t0\t0\n",
        std::string(1, '\3') + kObjectHeader + "3\t1\toak\t\xC3\x28\t\t\t\t\t\t1\t11\t\t\t\t\t\tTree\t8\t00\t\t\t\n",
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int kind = data[0] % 8;
    const std::string file = kFiles[kind];
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    Tables t = before(kind);
    // A copy from before the read, so that the base rows can be subtracted from the totals below.
    const Tables was = t;
    std::string error;
    if (!ReadTableText(file, text, t, error)) {
        if (!placed(error, file))
            std::abort();
        return 0;
    }
    // An accepted read must leave no message and must have recorded the header of its file.
    if (!error.empty() || t.headers.count(file) != 1)
        std::abort();
    // Newlines plus one is the most lines the text can have, and the header uses one, so added
    // must stay below it: the rates seed has 2 newlines, giving 3 lines for 1 row. Were base rows
    // lost, the unsigned difference would wrap to a huge value and abort as well.
    const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    const size_t added = t.categories.size() + t.laborRates.size() + t.subcategories.size() + t.objects.size() +
                         t.prices.size() + t.polyTypes.size() + t.lights.size() + t.heads.size() -
                         (was.categories.size() + was.laborRates.size() + was.subcategories.size() +
                          was.objects.size() + was.prices.size() + was.polyTypes.size() + was.lights.size() +
                          was.heads.size());
    if (added >= lines)
        std::abort();
    for (size_t i = 0; i < t.objects.size(); ++i) {
        const Object& o = t.objects[i];
        // Ids must rise strictly, which also rules out duplicates.
        if (i > 0 && t.objects[i - 1].id >= o.id)
            std::abort();
        // Written as !(x > 0) so that a NaN width fails too.
        if (o.commonName.empty() || o.zones.empty() || !(o.planWidth > 0) || o.growthSpeed < 0 || o.growthSpeed > 10)
            std::abort();
        for (int z : o.zones)
            if (z < 1 || z > 10)
                std::abort();
        // Comparing addresses proves that the lookup lands on this very row.
        if (!t.FindSubcategory(o.subcategoryId) || t.FindObject(o.id) != &o)
            std::abort();
    }
    for (const Price& p : t.prices)
        if (!t.FindObject(p.objectId) || !(p.listPrice > 0) || p.cost < 0 || p.sku.empty() || p.sizeOrUnit.empty())
            std::abort();
    // A negative library, as in the seed with -1, is exempt from the standard name.
    for (const Subcategory& s : t.subcategories)
        if (s.library >= 0 && s.plannerSlb != StandardLibraryName(s.library))
            std::abort();
    // The checks over whole tables either pass or name an object's row.
    std::string whole;
    // Failing is allowed here, since rows that are good alone may not fit together; only the
    // message is tested.
    if (!CheckTables(t, whole) && whole.find(".tsv:") == std::string::npos)
        std::abort();
    return 0;
}
