// Organize Favorites loading a favourites tree of 2,000 folders and 20,000
// entries on SQLite, against the plain way of reading the same tree: one
// select of all folders and one of all entries, put together in memory
// (target: at most 2 times as long). The two trees are first checked to be
// the same, folder by folder and entry by entry; then each is timed
// (medians of repeated runs) and the ratio is printed at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/BenchCatalogueFolder.h"
#include "bench/BenchRatio.h"
#include "util/pricing/COrganizeFavorites.h"
#include "util/sql/CRegistry.h"
#include "util/sql/CSql.h"

namespace {

constexpr int kFolders = 2000;
constexpr int kEntries = 20000;
constexpr int kObjects = 500;

CSqlConnection openCatalogue()
{
    CRegistry settings;
    CSqlConnection c;
    c.SetDatabaseConnection(settings.GetObjectServer(), settings.GetConnectionType());
    c.Open();
    return c;
}

// The catalogue (the new one's subcategories): objects, then folders under the root (each under an earlier
// one, four levels deep at most), then entries spread over the folders.
struct Catalogue {
    BenchCatalogueFolder folder{"HalvernFavoritesBench"};
    Catalogue()
    {
        CSqlConnection c = openCatalogue();
        CSqlTransaction t(c);
        CSqlCommand cmd(c);
        std::vector<int> objects;
        for (int i = 0; i < kObjects; ++i) {
            cmd.SetStatement("insert into Objects (SubcategoryID, CommonName, BotanicalName, Updateable) select "
                             "min(SubcategoryID), @C, @B, 1 from Subcategories");
            cmd.AddParameter("@C", "Plant " + std::to_string(100000 + i));
            cmd.AddParameter("@B", "Planta " + std::to_string(i));
            cmd.ExecuteNonQuery();
            objects.push_back(cmd.GetIdentity());
        }
        cmd.SetStatement("select FolderID from Favorites where ParentID is null");
        CSqlDataReader r = cmd.ExecuteQuery();
        if (!r.Read())
            std::abort();
        std::vector<int> folders{r.GetInt32(0)};
        std::vector<int> depth{0};
        r.Close();
        unsigned seed = 7;
        auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
        for (int i = 1; i < kFolders; ++i) {
            int parent = static_cast<int>(next() % folders.size());
            while (depth[parent] >= 4)
                parent = static_cast<int>(next() % folders.size());
            cmd.SetStatement("insert into Favorites (ParentID, Name, CreateDate) values (@P, @N, @D)");
            cmd.AddParameter("@P", folders[parent]);
            cmd.AddParameter("@N", "Folder " + std::to_string(next() % 100000) + "-" + std::to_string(i));
            cmd.AddParameter("@D", CSqlDateTime::Now());
            cmd.ExecuteNonQuery();
            folders.push_back(cmd.GetIdentity());
            depth.push_back(depth[parent] + 1);
        }
        for (int i = 0; i < kEntries; ++i) {
            cmd.SetStatement("insert into FavoritesDetail (FolderID, ObjectID, PictureID, CreateDate) values (@F, @O, "
                             "0, @D)");
            cmd.AddParameter("@F", folders[next() % folders.size()]);
            cmd.AddParameter("@O", objects[next() % objects.size()]);
            cmd.AddParameter("@D", CSqlDateTime::Now());
            cmd.ExecuteNonQuery();
        }
        t.Commit();
    }
};

Catalogue& catalogue()
{
    static Catalogue c;
    return c;
}

// A tree as its labels depth first: each folder's subfolders by name, then
// its entries by common name.
std::vector<std::string> oursTree()
{
    COrganizeFavorites d(nullptr);
    d.OnInitDialog();
    std::vector<std::string> out;
    std::vector<std::pair<int, int>> todo;
    for (auto it = d.Tops().rbegin(); it != d.Tops().rend(); ++it)
        todo.push_back({*it, 0});
    while (!todo.empty()) {
        const auto [node, depth] = todo.back();
        todo.pop_back();
        const COrganizeFavorites::Node& n = d.Nodes()[node];
        out.push_back(std::to_string(depth) + (n.IsFolder() ? " F " : " E ") + n.label);
        for (auto c = n.children.rbegin(); c != n.children.rend(); ++c)
            todo.push_back({*c, depth + 1});
    }
    return out;
}

// The plain way: two selects, the tree put together in memory.
struct PlainFolder {
    int id;
    std::string name;
};
using PlainChildren = std::unordered_map<int, std::vector<PlainFolder>>;
// An entry as the dialog needs it: its row, object and picture and the names
// its label is chosen from.
struct PlainEntry {
    int itemID, objectID, pictureID;
    std::string common, botanical, spanish;
};
using PlainEntries = std::unordered_map<int, std::vector<PlainEntry>>;

void plainWalk(const PlainFolder& f, int depth, const PlainChildren& children, const PlainEntries& entries,
               std::vector<std::string>& out)
{
    out.push_back(std::to_string(depth) + " F " + f.name);
    if (auto c = children.find(f.id); c != children.end())
        for (const PlainFolder& kid : c->second)
            plainWalk(kid, depth + 1, children, entries, out);
    if (auto e = entries.find(f.id); e != entries.end())
        for (const PlainEntry& entry : e->second)
            out.push_back(std::to_string(depth + 1) + " E " + entry.common);
}

std::vector<std::string> plainTree()
{
    CSqlConnection c = openCatalogue();
    std::vector<PlainFolder> tops;
    PlainChildren children;
    {
        CSqlCommand cmd("select FolderID, ParentID, Name from Favorites order by Name", c);
        CSqlDataReader r = cmd.ExecuteQuery();
        while (r.Read()) {
            PlainFolder f{r.GetInt32(0), r.GetString(2)};
            if (r.IsDBNull(1))
                tops.push_back(std::move(f));
            else
                children[r.GetInt32(1)].push_back(std::move(f));
        }
    }
    PlainEntries entries;
    {
        CSqlCommand cmd("select F.FolderID, F.ItemID, F.ObjectID, F.PictureID, O.CommonName, O.BotanicalName, "
                        "O.SpanishName from FavoritesDetail as F inner join Objects as O on O.ObjectID = F.ObjectID "
                        "order by O.CommonName",
                        c);
        CSqlDataReader r = cmd.ExecuteQuery();
        while (r.Read())
            entries[r.GetInt32(0)].push_back({r.GetInt32(1), r.GetInt32(2), r.IsDBNull(3) ? -1 : r.GetInt32(3),
                                              r.GetString(4), r.GetString(5),
                                              r.IsDBNull(6) ? std::string() : r.GetString(6)});
    }
    std::vector<std::string> out;
    for (const PlainFolder& top : tops)
        plainWalk(top, 0, children, entries, out);
    return out;
}

void BM_OrganizeFavoritesLoad(benchmark::State& state)
{
    catalogue();
    for (auto _ : state)
        benchmark::DoNotOptimize(oursTree());
}

void BM_TwoSelects(benchmark::State& state)
{
    catalogue();
    for (auto _ : state)
        benchmark::DoNotOptimize(plainTree());
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                medians[r.run_name.function_name] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> medians;
};

} // namespace

int main(int argc, char** argv)
{
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave.data());
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    catalogue();
    const std::vector<std::string> ours = oursTree(), plain = plainTree();
    if (ours != plain || plain.size() != static_cast<size_t>(kFolders + kEntries)) {
        std::fprintf(stderr, "Organize Favorites shows %zu items, the two selects %zu; they differ; nothing timed\n",
                     ours.size(), plain.size());
        return 1;
    }
    benchmark::RegisterBenchmark("OrganizeFavoritesLoad", BM_OrganizeFavoritesLoad)
        ->Repetitions(5)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("TwoSelects", BM_TwoSelects)->Repetitions(5)->Unit(benchmark::kMillisecond);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // A missed target is printed, not failed: timings on a busy machine vary.
    std::printf("\n");
    const auto a = reporter.medians.find("OrganizeFavoritesLoad"), b = reporter.medians.find("TwoSelects");
    if (a != reporter.medians.end() && b != reporter.medians.end())
        bench::reportRatio("organize favorites: 2,000 folders, 20,000 entries", a->second,
                           "two selects into a tree", b->second, 2.0);
    benchmark::Shutdown();
    return 0;
}
