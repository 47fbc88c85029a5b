// The catalogue search, the favourites tree and the price load over a small
// SQLite catalogue filled from the input: objects with any names, zone lists
// and heights, folders with any parents (cycles, strays, several tops) and
// entries. Nothing may crash or hang; the search finds only objects that are
// there and, for a plain ASCII name, exactly those whose names hold it and
// whose zone list names a zone; the tree shows each folder at most once, a
// parent before its children; the prices of any object load.
#include "fuzz/support/FuzzCatalogue.h"
#include "fuzz/support/FuzzFolder.h"
#include "fuzz/support/FuzzSeeds.h"
#include "fuzz/support/QuietUi.h"
#include "platform/PfSettings.h"
#include "platform/PfTextCodec.h"
#include "util/db/HvDbSchema.h"
#include "util/pricing/CFavorites.h"
#include "util/pricing/CPriceEditorAll.h"
#include "util/pricing/CSearch.h"
#include "util/sql/CRegistry.h"
#include "util/sql/CSql.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {


void Check(bool ok)
{
    if (!ok)
        std::abort();
}

struct Object {
    std::string common, botanical, zones, typical, maximum;
    int id = 0;
};

bool plainAscii(const std::string& s)
{
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
}

std::string lower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    return {
        std::string("\0\nrosa\nODog Rose|Rosa canina|1,2,3|2 ft|5'\nORosalind|Tulipa|{10}||\nOOak|Quercus|abc||\n"
                    "F\xff" "Favorites\nF\0Shade plants\nD\1\0\n",
                    76),
        std::string("\1\n50%\nO50% Shade Mix|x|5||\nO500 Shade|y|5||\nF\xff" "A\nF\2B\nF\1C\n", 53),
        std::string("\3\nO'Brien\nOO'Brien|a!b_c|{1,,abc,99999999999,-5}|1e309 ft|NaN in\nF\0Self\n", 64),
        "\2\n\\\nOBack\\slash|\\|10||\nF\xff" "One\nF\xff" "Two\nD\0\0\nD\1\0\n",
        "\0\n\xff\xfe\nO\xff\xfe|\x80|1||\n",
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CSqlConnection& c = FuzzCatalogue();
    const std::vector<std::string> lines = FuzzSplit(std::string(reinterpret_cast<const char*>(data), size), '\n');
    if (lines.size() < 2)
        return 0;
    const int comparison = lines[0].empty() ? 0 : static_cast<unsigned char>(lines[0][0]) % 4;
    const std::string name = lines[1].substr(0, 200);

    std::vector<Object> objects;
    std::vector<int> folders;
    std::vector<unsigned char> parents;
    {
        CSqlTransaction tx(c);
        CSqlCommand cmd(c);
        for (const char* table : {"Objects", "Prices", "Favorites", "FavoritesDetail"})
            cmd.ExecuteNonQuery(std::string("delete from ") + table);
        for (size_t i = 2; i < lines.size() && i < 66; ++i) {
            const std::string& l = lines[i];
            if (l.empty())
                continue;
            if (l[0] == 'O') {
                std::vector<std::string> f = FuzzSplit(l.substr(1), '|');
                f.resize(5);
                Object o{f[0], f[1], f[2], f[3], f[4]};
                cmd.SetStatement("insert into Objects (SubcategoryID, CommonName, BotanicalName, ClimateZones,"
                                 " TypicalHeight, MaximumHeight, Favorites, ChangedFlag, IncludeInQuote,"
                                 " IncludeInPlantList, IncludeInSupplyForm)"
                                 " values (1, @Common, @Botanical, @Zones, @Typical, @Maximum, 0, 0, 1, 1, 1)");
                cmd.AddParameter("@Common", o.common);
                cmd.AddParameter("@Botanical", o.botanical);
                cmd.AddParameter("@Zones", o.zones);
                cmd.AddParameter("@Typical", o.typical);
                cmd.AddParameter("@Maximum", o.maximum);
                cmd.ExecuteNonQuery();
                o.id = cmd.GetIdentity();
                cmd.SetStatement("insert into Prices (ObjectID, SKU, SizeOrUnit, DefaultSizeOrUnit, EnglishOrMetric,"
                                 " ListPrice, NetPrice, Cost, Taxable, ChangedFlag, Availability)"
                                 " values (@ObjectID, @SKU, '1 Gal.', 1, 1, 5, 5, 0, 1, 0, 1)");
                cmd.AddParameter("@ObjectID", o.id);
                cmd.AddParameter("@SKU", o.botanical);
                cmd.ExecuteNonQuery();
                objects.push_back(std::move(o));
            } else if (l[0] == 'F' && l.size() >= 2) {
                cmd.SetStatement("insert into Favorites (ParentID, Name) values (NULL, @Name)");
                cmd.AddParameter("@Name", l.substr(2));
                cmd.ExecuteNonQuery();
                folders.push_back(cmd.GetIdentity());
                parents.push_back(static_cast<unsigned char>(l[1]));
            } else if (l[0] == 'D' && l.size() >= 3 && !folders.empty() && !objects.empty()) {
                cmd.SetStatement("insert into FavoritesDetail (FolderID, ObjectID) values (@FolderID, @ObjectID)");
                cmd.AddParameter("@FolderID", folders[static_cast<unsigned char>(l[1]) % folders.size()]);
                cmd.AddParameter("@ObjectID", objects[static_cast<unsigned char>(l[2]) % objects.size()].id);
                cmd.ExecuteNonQuery();
            }
        }
        // Parents by index among all the folders, so that any folder may be
        // another's parent, itself included (cycles); 0xff: a top folder.
        for (size_t i = 0; i < folders.size(); ++i) {
            if (parents[i] == 0xff)
                continue;
            cmd.SetStatement("update Favorites set ParentID = @ParentID where FolderID = @FolderID");
            cmd.AddParameter("@ParentID", folders[parents[i] % folders.size()]);
            cmd.AddParameter("@FolderID", folders[i]);
            cmd.ExecuteNonQuery();
        }
        tx.Commit();
    }

    // The search with every criterion "All" and the name of the input.
    std::vector<std::string> common;
    std::string statement;
    HvIntArray ids;
    CSearch search(nullptr, CSearch::kSearchObjects, 1, &common, nullptr, nullptr, &statement, &ids);
    search.OnInitDialog();
    search.OnClicked(CSearch::kIdcSelectAll);
    const int radio[] = {CSearch::kIdcContains, CSearch::kIdcBeginsWith, CSearch::kIdcEndsWith, CSearch::kIdcMatchExact};
    search.At(radio[comparison]).checked = true;
    search.OnClicked(radio[comparison]);
    search.m_name = name;
    const std::optional<int> answer = search.OnOK();
    if (name.empty()) {
        Check(!answer); // the question's default answer is No
    } else {
        Check(answer == std::optional<int>(CSearch::IDOK));
        std::map<int, const Object*> byId;
        for (const Object& o : objects)
            byId[o.id] = &o;
        std::set<int> found;
        for (int i = 0; i < ids.GetSize(); ++i) {
            Check(byId.count(ids[i]) == 1);
            found.insert(ids[i]);
        }
        // The names are compared as the rows are read, never put into the statement.
        Check(statement.find("@Name") == std::string::npos);
        if (plainAscii(name)) {
            const std::string n = lower(name);
            for (const Object& o : objects) {
                if (!plainAscii(o.common) || !plainAscii(o.botanical))
                    continue;
                auto matches = [&](const std::string& text) {
                    const std::string t = lower(text);
                    switch (comparison) {
                    case 0: return t.find(n) != std::string::npos;
                    case 1: return t.compare(0, n.size(), n) == 0;
                    case 2: return t.size() >= n.size() && t.compare(t.size() - n.size(), n.size(), n) == 0;
                    default: return t == n;
                    }
                };
                const std::vector<int> zones = CSearch::Parse(o.zones);
                const bool zoned = std::any_of(zones.begin(), zones.end(), [](int z) { return z >= 1 && z <= 10; });
                Check(found.count(o.id) == ((matches(o.common) || matches(o.botanical)) && zoned ? 1u : 0u));
            }
        }
    }

    // The favourites tree: each folder once, a parent before its children.
    CFavoritesTree tree;
    tree.LoadChildren(c, true, 0);
    std::set<int> shown;
    for (size_t i = 0; i < tree.m_nodes.size(); ++i) {
        const CFavoritesNode& node = tree.m_nodes[i];
        Check(node.parent < static_cast<int>(i));
        Check(node.parent == -1 || tree.m_nodes[node.parent].IsFolder());
        if (node.IsFolder())
            Check(shown.insert(node.item.GetFolderID()).second);
    }
    Check(shown.size() <= folders.size());

    // The price rows of the first object and of one that does not exist.
    CPriceEditorAll prices(nullptr);
    prices.OnInitDialog();
    prices.SetObject(objects.empty() ? -1 : objects.front().id);
    prices.SetObject(-1);
    return 0;
}
