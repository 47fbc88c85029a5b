// The landscape object index built from a catalogue filled from the input:
// one row a line, tab-separated, the first field naming the table (O
// objects: id, common name, subcategory, zones; S subcategories: id,
// category, name, planner library; C categories: id, name; P poly types:
// id, subcategory list; Y symbols: object, image index, length, width), "\N"
// a null. Nothing may crash or hang; every id the index lists lies in its
// range, a listed name looks up an object of that name in the catalogue, the
// poly types of a group are objects of the index, and the symbol rows pass
// the import.
#include <strings.h>

#include <climits>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "core/landscape/LvApp.h"
#include "core/landscape/LvDbObject.h"
#include "core/landscape/LvObjects.h"
#include "fuzz/support/FuzzCatalogue.h"
#include "fuzz/support/FuzzSeeds.h"
#include "util/sql/CSql.h"

namespace {

void Check(bool promise)
{
    if (!promise)
        std::abort();
}

class FuzzLvApp : public LvApp {
public:
    FuzzLvApp()
    {
        CSqlConnection& c = FuzzCatalogue();
        (void)c;
        m_objectDb = std::make_unique<LvDbObject>(this, CRegistry().GetObjectServer(), CSqlConnection::kFile);
    }
};

FuzzLvApp& App()
{
    static FuzzLvApp* app = new FuzzLvApp;
    return *app;
}

struct Table {
    char kind;
    const char* statement;
    int fields;
};

const Table kTables[] = {
    {'O', "insert into Objects (ObjectID, CommonName, SubcategoryID, ClimateZones) values (@A, @B, @C, @D)", 4},
    {'S', "insert into Subcategories (SubcategoryID, CategoryID, Subcategory, PlannerSLB) values (@A, @B, @C, @D)", 4},
    {'C', "insert into Categories (CategoryID, Category) values (@A, @B)", 2},
    {'P', "insert into PolyType (PolyID, PolyGroup, SubcategoryIDList) values (@A, 'Group', @B)", 2},
    {'Y', "insert into Symbols (ObjectID, SymbolImageIndex, SymbolSizeLength, SymbolSizeWidth) values (@A, @B, @C, @D)", 4},
};

void Fill(CSqlConnection& c, const std::string& input)
{
    // One transaction for the whole catalogue: a commit per row would cost
    // the file's journal each time.
    CSqlTransaction transaction(c);
    CSqlCommand cmd(c);
    for (const char* table : {"Objects", "Subcategories", "Categories", "PolyType", "Symbols"})
        cmd.ExecuteNonQuery(std::string("delete from ") + table);
    int rows = 0;
    for (const std::string& line : FuzzSplit(input, '\n')) {
        if (line.empty() || ++rows > 200)
            continue;
        const std::vector<std::string> fields = FuzzSplit(line.substr(1), '\t');
        for (const Table& t : kTables) {
            if (t.kind != line[0])
                continue;
            cmd.SetStatement(t.statement);
            const char* names[] = {"@A", "@B", "@C", "@D"};
            for (int i = 0; i < t.fields; ++i) {
                const std::string value = i + 1 < int(fields.size()) ? fields[i + 1] : std::string();
                if (value == "\\N")
                    cmd.AddNullParameter(names[i]);
                else
                    cmd.AddParameter(names[i], value);
            }
            try {
                cmd.ExecuteNonQuery();
            } catch (const std::exception&) {
                // A duplicated key or a value the column refuses: the row is not there.
            }
        }
    }
    transaction.Commit();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    LvApp& app = App();
    Fill(app.ObjectDatabase()->Connection(), std::string(reinterpret_cast<const char*>(data), size));
    LvObjects& index = *app.Objects();
    index.SetDirty();
    Check(index.Update());

    const int maximum = index.MaximumObjectID();
    Check(maximum == INT_MIN || (maximum > 0 && maximum <= LvObjects::kLargestObjectID));
    HvIntArray ids;
    index.SortedObjectIDs(ids);
    for (int id : ids) {
        Check(id > 0 && id <= maximum);
        const std::string name = index.CommonName(id);
        // A name with a NUL byte in it cannot be asked for as a C string.
        if (!index.IsValid(id, false) || name.empty() || name.find('\0') != std::string::npos)
            continue;
        const int found = index.LookupObjectID(name.c_str(), index.Library(id));
        // The object found may be one of the same name that the index holds
        // without its category: the catalogue gives its name.
        Check(found > 0 &&
              strcasecmp(app.ObjectDatabase()->Name(found, Hv::kCommonName).c_str(), name.c_str()) == 0);
        (void)index.Zones(id);
        (void)index.SubcategoryName(index.Subcategory(id));
        (void)index.CategoryName(index.Category(id));
    }
    HvIntArray first, second;
    index.Duplicates(first, second, true);
    for (int group = -1; group <= LvApp::kGroupCount; ++group) {
        HvIntArray types;
        app.ObjectDatabase()->PolyTypes(static_cast<LvApp::eGroup>(group), types);
        for (int id : types)
            Check(index.IsValid(id, false));
    }
    (void)app.ObjectDatabase()->GetMaximumHeight(1);
    // The symbol rows, with their sizes, go through the import.
    app.ImportSymbols();
    return 0;
}

std::vector<std::string> VerdigoFuzzSeeds()
{
    const std::string garden = "C\t1\tTree\nC\t2\tShrub\nS\t10\t1\tMaples\tTrees\nS\t20\t2\tRoses\tShrubs\n"
                               "O\t1\tRed Maple\t10\t3,4,5\nO\t2\tRose\t20\t\nO\t3\trose\t20\t6\n";
    return {
        garden,
        garden + "O\t0\tNothing\t10\t\nO\t-1\tNegative\t20\t\nO\t2147483647\tOverflow\t10\t\n",
        garden + "O\t2\tRose again\t20\t1\nO\t4\t\\N\t10\t\\N\nO\t5\t" + std::string(10000, 'x') + "\t10\t2\n",
        garden + "S\t30\t2\tEscape\t../../etc/passwd\nS\t31\t\\N\t\\N\t\\N\nO\t6\tIvy\t30\t1\n",
        garden + "P\t1\t1,,abc,99999999999,-5\nP\t2\t10,20\nP\t4\t\\N\n",
        garden + "Y\t1\t0\tNaN\t1e309\nY\t2\t-1\t1e300\t\nY\t3\t5\t12\"\t3'\n",
        garden + "S\t40\t200\tHuge category\tX\nS\t40000\t1\tHuge subcategory\tY\nO\t7\tBig\t40000\t99,-3\n",
        "O\tabc\tText id\t10\t\nO\t8\t  Blank edges  \t10\t\n",
    };
}
