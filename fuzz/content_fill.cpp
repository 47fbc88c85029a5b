// The content list's fills over a small SQLite catalogue whose cells come
// from the input: objects of one subcategory with any names and zone lists,
// picture rows with any index, file name and stored thumbnail bytes, and
// favourites rows naming any object and picture. The input's fourth byte
// picks what is filled: the subcategory, the favourites folder or an
// assembly of the rows; every thumbnail is made. Nothing may crash or hang;
// every entry stands for an object of the rows with a picture index 1 to 6,
// each object of the subcategory at most once per picture index.
#include "fuzz/support/FuzzCatalogue.h"
#include "fuzz/support/FuzzFolder.h"
#include "fuzz/support/FuzzSeeds.h"
#include "photo/catalogue/CDbLandscape_ex.h"
#include "photo/cataloguewx/CContentCore.h"
#include "photo/document/CObjectData.h"
#include "platform/PfImageCodec.h"
#include "util/db/HvDbSchema.h"
#include "util/sql/CRegistry.h"
#include "util/sql/CSql.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

unsigned char byteAt(const std::string& s, size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0; }

class Host : public pictavo::CContentHost {
public:
    void ShowList(bool) override {}
    bool OpenProgress(const std::string&) override { return true; }
    void SetProgress(const std::string&, int position) override { Check(position >= 0 && position <= 100); }
    void CloseProgress() override {}
    void CaptureMouse(bool) override {}
    void PumpPaint() override {}
    bool HasTitleButton() const override { return true; }
    void SetTitle(const std::string&) override {}
    void RedrawItems() override {}
    void ShowMessage(const std::string&) override {}
    void ThumbnailsWaiting() override {}
    void WaitCursor(bool) override {}
    int ReadThumbnailSize() override { return size; }
    int ClimateZoneMask() override { return mask; }
    bool HasCategoryDisplayNames() override { return false; }
    void LogError(int, const char*) override {}
    std::string PlaceholderPath() override { return {}; }
    bool IsQuickDesign() const override { return quick; }
    int size = 50;
    int mask = 0x7FE;
    bool quick = false;
};

// A few picture files the rows may name, made once.
const std::filesystem::path& Pictures()
{
    static const std::filesystem::path folder = [] {
        std::filesystem::path f = FuzzFolder() / "pictures";
        std::filesystem::create_directories(f / "folder.png");
        PfImage image(8, 6, PfRgba::Opaque(10, 200, 30));
        std::vector<uint8_t> png;
        PfEncodePng(image, png);
        FILE* out = std::fopen((f / "a.png").string().c_str(), "wb");
        if (out) {
            std::fwrite(png.data(), 1, png.size(), out);
            std::fclose(out);
        }
        return f;
    }();
    return folder;
}

void Drain(pictavo::CContentCore& core)
{
    core.SetVisibleRange(0, core.GetItemCount() - 1);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (core.ThumbnailsPending(0, core.GetItemCount() - 1)) {
        Check(std::chrono::steady_clock::now() < end);
        if (core.DeliverThumbnails() == 0)
            std::this_thread::yield();
    }
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    using namespace std::string_literals;
    const std::vector<std::string> rows = {
        // Line 0: thumbnail size, zone mask, quick design, the fill. O: object cells
        // common|botanical|spanish|zones; P: picture of object byte 1 with
        // index|file|thumbnail bytes; F: favourite of object byte 1 with a picture id.
        "\x32\x08\0\nOOak|Quercus|Roble|3,5\nOElm|Ulmus||\nP\0" "1|a.png|\nP\0" "2|missing.png|\nP\1" "7|a.png|\n"
        "F\0" "1\nF\1" "999\n"s,
        "\x14\xff\1\nOPalm|||1,,2\nP\0" "0|a.png|\nP\0" "2147483647|a.png|\nP\0" "-1|..\\..\\x.jpg|\n"
        "P\0" "3|folder.png|\x89PNG\r\x1a\0\0\0\rIHDR\0\1\0\0\0\1\0\0\x08\x02\0\0\0\n"s,
        "\x50\x01\0\nO\xff\xfe\x80|\xc3|\xe4|abc\nP\0" "1||\nP\0" "abc|a.png|\nF\0" "-5\n"s,
        [] {
            std::string s = "\x32\x08\0\nOMany|||"s;
            s += std::string(10000, ',');
            s += "\nP\0" "1|a.png|\n"s;
            return s;
        }(),
    };
    // Each set of rows under each of the three fills.
    std::vector<std::string> seeds;
    for (const std::string& r : rows)
        for (char fill : {'\0', '\1', '\2'}) {
            std::string seed = r;
            seed.insert(seed.begin() + 3, fill);
            seeds.push_back(std::move(seed));
        }
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CSqlConnection& c = FuzzCatalogue();
    const std::vector<std::string> lines = FuzzSplit(std::string(reinterpret_cast<const char*>(data), size), '\n');
    if (lines.empty())
        return 0;
    Host host;
    host.size = byteAt(lines[0], 0);
    host.mask = byteAt(lines[0], 1) << 1;
    host.quick = byteAt(lines[0], 2) & 1;

    int subcategory = 0;
    std::vector<int> objects;
    {
        CSqlTransaction tx(c);
        CSqlCommand cmd(c);
        for (const char* table : {"FavoritesDetail", "Pictures", "Objects", "Subcategories"})
            cmd.ExecuteNonQuery(std::string("delete from ") + table);
        // Row ids restart with each input: the fills name them in their
        // statements, and new statement texts at every input would be kept
        // as new cached statements, which libFuzzer takes for leaks.
        cmd.ExecuteNonQuery("delete from sqlite_sequence");
        cmd.SetStatement("insert into Subcategories (CategoryID, Subcategory, SubcategoryDiscount, ImagePath,"
                         " PlannerSLB) values (1, 'Fuzz', 0, @Path, '')");
        cmd.AddParameter("@Path", Pictures().string() + "/");
        cmd.ExecuteNonQuery();
        subcategory = cmd.GetIdentity();
        for (size_t i = 1; i < lines.size() && i < 64; ++i) {
            const std::string& l = lines[i];
            if (l.empty())
                continue;
            if (l[0] == 'O') {
                std::vector<std::string> f = FuzzSplit(l.substr(1), '|');
                f.resize(4);
                cmd.SetStatement("insert into Objects (SubcategoryID, CommonName, BotanicalName, SpanishName,"
                                 " ClimateZones) values (@Sub, @Common, @Botanical, @Spanish, @Zones)");
                cmd.AddParameter("@Sub", subcategory);
                cmd.AddParameter("@Common", f[0]);
                cmd.AddParameter("@Botanical", f[1]);
                cmd.AddParameter("@Spanish", f[2]);
                cmd.AddParameter("@Zones", f[3]);
                cmd.ExecuteNonQuery();
                objects.push_back(cmd.GetIdentity());
            } else if (l[0] == 'P' && l.size() >= 2 && !objects.empty()) {
                std::vector<std::string> f = FuzzSplit(l.substr(2), '|');
                f.resize(3);
                // The index cell as text: SQLite keeps what is no number as it is.
                cmd.SetStatement("insert into Pictures (ObjectID, PictureFileName, PictureIndex, Thumbnail)"
                                 " values (@Object, @File, @Index, @Thumbnail)");
                cmd.AddParameter("@Object", objects[byteAt(l, 1) % objects.size()]);
                cmd.AddParameter("@File", f[1]);
                cmd.AddParameter("@Index", f[0]);
                cmd.AddParameter("@Thumbnail", std::vector<uint8_t>(f[2].begin(), f[2].end()));
                cmd.ExecuteNonQuery();
            } else if (l[0] == 'F' && l.size() >= 2 && !objects.empty()) {
                cmd.SetStatement("insert into FavoritesDetail (FolderID, ObjectID, PictureID) values (1, @Object, @Picture)");
                cmd.AddParameter("@Object", objects[byteAt(l, 1) % objects.size()]);
                cmd.AddParameter("@Picture", l.substr(2));
                cmd.ExecuteNonQuery();
            }
        }
        tx.Commit();
    }

    static std::unique_ptr<pictavo::CDbLandscape_ex> db;
    if (!db)
        db = std::make_unique<pictavo::CDbLandscape_ex>(
            (FuzzFolder() / "catalogue" / HvDbSchema::FileName(HvDbSchema::eDatabase::Object)).string());
    pictavo::CContentCore core(pictavo::CContentCore::kPlants, db.get(), &host);
    const std::set<int> known(objects.begin(), objects.end());
    auto checkEntries = [&] {
        std::set<std::pair<int, uint32_t>> seen;
        for (int i = 0; i < core.GetItemCount(); ++i) {
            const pictavo::CContentEntry* e = core.Entry(i);
            Check(e != nullptr);
            Check(e->m_data.m_nPicture >= 1 && e->m_data.m_nPicture <= 6);
            Check(known.count(e->m_data.m_nID) == 1);
            Check(seen.insert({e->m_data.m_nID, e->m_data.m_nPicture}).second);
        }
    };
    const int fill = byteAt(lines[0], 3) % 3;
    if (fill == 0) {
        core.FillSubcategory(subcategory);
        Drain(core);
        checkEntries();
    } else if (fill == 1) {
        core.FillFavorites(false, 1);
        Drain(core);
        for (int i = 0; i < core.GetItemCount(); ++i)
            Check(known.count(core.Entry(i)->m_data.m_nID) == 1);
    } else if (!objects.empty()) {
        CAssemblyArray members;
        for (int id : objects)
            members.Add(CAssemblyObject(id, tagPOINT{0, 0}, 1, ""));
        core.FillUnderProgress("", "%d of %d", 1, [&](int) { core.AddAssemblyItem(7, "A", members, host.size); });
        Drain(core);
        Check(core.GetItemCount() == 1);
    }
    return 0;
}
