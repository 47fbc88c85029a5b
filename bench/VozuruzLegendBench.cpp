// The planner's legend over a drawing of 20,000 inserts of 300 plants in
// three sizes: its collection, sorting and cell texts (not the table's
// drawing) against a plain grouping of the same inserts in a hash map sorted
// the same way, after checking that the rows, quantities, order and keys
// agree.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/BenchCatalogueFolder.h"
#include "bench/BenchRatio.h"
#include "core/commands/KtSets.h"
#include "core/document/KtDwgSelection.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbSymbol.h"
#include "core/landscape/LvApp.h"
#include "core/landscape/LvFields.h"
#include "core/landscape/LvLayers.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblDrawing.h"
#include "core/util/KtDwgUnits.h"
#include "planner/commands/LvLegend.h"
#include "planner/drawing/LvPlannerDwg.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/platform/PfLibraryCaches.h"

namespace {

// Times two ways of turning one drawing's plant inserts into legend rows, after checking that they
// agree. The Bench constructor installs the global context, tables, units and selection factory,
// then fills the drawing; its destructor takes the objects down in dependency order. Ours runs the
// legend's own stages and leaves rows, order and cells in it, while Peer rebuilds the peer vector
// from the drawing's entity list. Agree compares the two by rank, and main hands the same two
// calls to the timing helper. Both sides get their names from one Catalogue.
constexpr int kInserts = 20000;
constexpr int kPlants = 300;
constexpr int kGroups = 7;
constexpr double kTarget = 2.0;
const char* const kSizes[3] = { "1 gal", "5 gal", "15 gal" };

[[noreturn]] void die(const char* why)
{
    std::fprintf(stderr, "%s; nothing timed\n", why);
    std::exit(1);
}

std::string PlantName(int id)
{
    char name[32];
    // 37 and 300 share no factor, so the 300 ids get 300 different names, out of id order: id 1 is
    // "Plant 037", id 9 is 333 % 300, "Plant 033". Three digits with leading zeros make text order
    // the same as number order.
    std::snprintf(name, sizeof name, "Plant %03d", (id * 37) % kPlants);
    return name;
}

std::string GroupName(int id)
{
    return "Group " + std::to_string(id % kGroups);
}

class Catalogue : public LvLegendCatalogue {
public:
    std::string CommonName(int id) override { return PlantName(id); }
    // Kind 1 alone has a text; other kinds give an empty string.
    std::string Name(int id, int kind) override { return kind == 1 ? "Botanica " + PlantName(id) : std::string(); }
    std::string Classification(int id) override { return GroupName(id); }
    bool IsPlant(int) override { return true; }
    std::string Price(int id) override { return "$" + std::to_string(id) + ".00"; }
    std::string DefaultPlantSize(int) override { return kSizes[0]; }
    std::string ImageFilename(int) override { return std::string(); }
};

struct Bench {
    // Declared before context, whose initialiser reads folder.folder; members are built in the
    // order of declaration.
    BenchCatalogueFolder folder{ "vozuruzlegendbench" };
    KtTestApp context{ folder.folder + "/Halvern" };
    std::unique_ptr<KtTables> tables;
    KtDwgUnitValues units;
    std::unique_ptr<LvApp> app;
    std::unique_ptr<LvPlannerDwg> dwg;
    Catalogue catalogue;
    LegendOptions options;
    std::unique_ptr<LvLegend> legend;
    // What the plain grouping reads of each insert.
    struct Insert {
        int id;
        std::string size;
    };

    Bench()
    {
        KtSetAppContext(&context);
        tables = KtTablesInitTables();
        KtSetCurrentDrawingUnits(&units);
        KtDwgSetSelectionFactory(&KtSetsMake);
        app = std::make_unique<LvApp>();
        dwg = std::make_unique<LvPlannerDwg>(app.get(), nullptr, 0);
        if (!dwg->Create())
            die("no drawing");
        KtTblDrawing::SetActive(dwg.get());
        std::vector<KtDbSymbol*> symbols;
        for (int id = 0; id < kPlants; ++id) {
            auto* symbol = new KtDbSymbol;
            symbol->SetName(("Symbol " + std::to_string(id)).c_str());
            symbol->SetObjectID(id);
            if (symbol->AddToDwg(dwg->EntityHost(), nullptr, 0) < 0)
                die("a symbol was not added");
            symbols.push_back(symbol);
        }
        for (int i = 0; i < kInserts; ++i) {
            // 7919 % 300 is 119, which shares no factor with 300, so each run of 300 inserts uses
            // every plant once in scattered order: 0, 119, 238, 57. The largest product, about 158
            // million, fits an int.
            const int id = (i * 7919) % kPlants;
            auto* insert = new KtDbInsert;
            insert->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
            if (!insert->SetDefinition(symbols[size_t(id)]))
                die("an insert was not bound");
            // The size changes after a full round of plants, so all 900 pairs of plant and size
            // occur. The 66 full rounds give every pair 22 inserts; the last 200 inserts fall in
            // round 66, size "1 gal", and raise 200 pairs to 23.
            const char* size = kSizes[(i / kPlants) % 3];
            dwg->Fields()->SetValue(insert, LvFields::kPlantSize, size);
        }
        legend = std::make_unique<LvLegend>(dwg.get(), &catalogue);
        legend->SetOptions(&options);
        legend->SetColumnOrder({ 0, 3, 6, 7 });
    }
    ~Bench()
    {
        // The legend was given the drawing's pointer and the drawing the app's, so each goes
        // before what it points to. The active drawing is cleared before the drawing is freed,
        // leaving no dangling pointer behind.
        legend.reset();
        KtTblDrawing::SetActive(nullptr);
        dwg.reset();
        app.reset();
        tables.reset();
        KtSetAppContext(nullptr);
    }

    void Ours()
    {
        legend->CollectRows();
        legend->SortRows();
        legend->MakeTexts();
    }

    // The peer: rows by name and size in a hash map, sorted by group, name
    // and common name, the keys their ranks.
    struct Row {
        std::string group, name, size;
        int count = 0;
        std::string key, quantity;
    };
    // Refilled by each Peer call and read by Agree.
    std::vector<Row> peer;
    void Peer()
    {
        std::unordered_map<std::string, size_t> byKey;
        std::vector<Row> rows;
        // Caches by plant id: the catalogue is asked once for each of the 300 plants, not for each
        // of the 20,000 inserts.
        std::unordered_map<int, std::string> names, groups;
        std::string size;
        for (KtDbEntity* entity : *dwg->GetListMain()) {
            if (entity->Type() != KtDbInsert::kType)
                continue;
            dwg->Fields()->Value(entity, LvFields::kPlantSize, &size);
            const Insert insert{ entity->ObjectID(), size };
            auto name = names.find(insert.id);
            // Both maps are filled together, so the groups lookup below finds an entry whenever
            // the name was found.
            if (name == names.end()) {
                name = names.emplace(insert.id, catalogue.CommonName(insert.id)).first;
                groups.emplace(insert.id, catalogue.Classification(insert.id));
            }
            std::string key = name->second;
            // The zero character keeps name and size apart, so that two different pairs cannot
            // join into the same key.
            key += '\0';
            key += insert.size;
            // The value is the index the new row will get. For a known key emplace changes nothing
            // and at gives the earlier index; an index stays valid when rows grows, where a
            // pointer would not.
            auto [at, made] = byKey.emplace(std::move(key), rows.size());
            if (made)
                rows.push_back({ groups[insert.id], name->second, insert.size, 0, {}, {} });
            ++rows[at->second].count;
        }
        std::vector<std::string> texts;
        for (const Row& r : rows)
            texts.push_back(r.group + r.name + r.name);
        // Indexes are sorted instead of rows, so texts and rows keep their places while the
        // comparison looks them up.
        std::vector<size_t> order(rows.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return texts[a] < texts[b]; });
        peer.clear();
        for (size_t rank = 0; rank < order.size(); ++rank) {
            Row r = rows[order[rank]];
            r.key = std::to_string(rank + 1);
            r.quantity = std::to_string(r.count);
            peer.push_back(std::move(r));
        }
    }

    // Ours in sort order against the peer: the same rows, quantities, order
    // and keys.
    bool Agree()
    {
        Ours();
        Peer();
        const std::vector<int>& order = legend->SortOrder();
        // The fixed count of 900 also catches both sides losing the same rows.
        if (peer.size() != order.size() || peer.size() != size_t(kPlants) * 3)
            return false;
        for (size_t rank = 0; rank < order.size(); ++rank) {
            // SortOrder maps a rank to a row index; Rows and Cell take the row index, not the
            // rank.
            const int row = order[rank];
            const CLegendRow& ours = *legend->Rows()[row];
            const Row& theirs = peer[rank];
            if (ours.commonName != theirs.name || ours.size != theirs.size
                || ours.inserts.GetSize() != theirs.count
                || legend->Cell(LvLegend::kColumnNumber, row) != theirs.key
                || legend->Cell(LvLegend::kColumnQuantity, row) != theirs.quantity)
                return false;
        }
        return true;
    }
};

} // namespace

int main()
{
    Bench bench;
    if (!bench.Agree())
        die("the legend's rows, quantities, order or keys differ from the plain grouping's");
    double ours = 0, peer = 0;
    // Both calls start again from the drawing, so repeated runs do the same work.
    bench::alternateMs([&] { bench.Ours(); }, [&] { bench.Peer(); }, ours, peer);
    bench::reportRatio("legend rows, 20,000 inserts of 300 plants", ours, "a hash map grouping", peer, kTarget);
    return 0;
}
