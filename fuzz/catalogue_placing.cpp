// Placing catalogue objects and their information tip over a small SQLite
// catalogue filled from the input: objects with any names (10,000
// characters, not UTF-8), climate zones and contributors, price rows with
// any sizes ("", "abc", "NaN", "1e300") and list prices (NULL, "abc"), read
// for ids that are there and ids that are not (0, -1, 2^31 - 1) with any
// picture index (0, 2^31 - 1, negative). Nothing may crash or hang; the
// tip's text is its fixed lines each ended by "\r\n" with the id and, for
// an index of 1 to 6, the picture index; an absent object reads empty; a
// placed object lies with its bottom centre on the drop point, keeps the
// size text it was given and has sides of at least one pixel.
#include "fuzz/support/FuzzCatalogue.h"
#include "fuzz/support/FuzzFolder.h"
#include "fuzz/support/FuzzSeeds.h"
#include "photo/catalogue/CCatalogueReads.h"
#include "photo/catalogue/CDbLandscape_ex.h"
#include "photo/catalogue/ContentPlacing.h"
#include "photo/commands/CInsertServices.h"
#include "photo/commands/InsertObjects.h"
#include "photo/view/CDocView.h"
#include "platform/PfBitmap.h"
#include "platform/PfImageEncoder.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

unsigned char ByteAt(const std::string& s, size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0; }

bool EndsWith(const std::string& s, const std::string& end)
{
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The catalogue as the insert commands read it.
class CatalogueServices : public CInsertServices {
public:
    explicit CatalogueServices(pictavo::CCatalogueReads& reads) : m_reads(reads) {}
    std::string GetObjectData(int objectId, CObjectData& record, int pictureIndex) override
    {
        return m_reads.GetObjectData(objectId, record, pictureIndex);
    }
    int GetPlantSizes(int objectId, std::vector<std::string>& sizes, std::string& defaultSize) override
    {
        PfArray<std::string> list;
        const int n = m_reads.GetPlantSizes(objectId, list, defaultSize);
        for (int i = 0; i < list.GetSize(); ++i)
            sizes.push_back(list[i]);
        return n;
    }

private:
    pictavo::CCatalogueReads& m_reads;
};

struct World {
    std::unique_ptr<pictavo::CDbLandscape_ex> db;
    std::unique_ptr<pictavo::CCatalogueReads> reads;
    std::unique_ptr<CatalogueServices> services;
    std::string picture;
};

World& TheWorld()
{
    static World* world = [] {
        auto* w = new World;
        FuzzCatalogue();
        const std::string file = (std::filesystem::path(CRegistry().GetDatabasePath()) /
                                  HvDbSchema::FileName(HvDbSchema::eDatabase::Object))
                                     .string();
        w->db = std::make_unique<pictavo::CDbLandscape_ex>(file);
        w->reads = std::make_unique<pictavo::CCatalogueReads>(w->db.get());
        w->services = std::make_unique<CatalogueServices>(*w->reads);
        CInsertServices::Install(w->services.get());
        // A small opaque picture of a plant.
        std::unique_ptr<PfBitmap> b = PfBitmap::Create(6, 10, PfPixelFormat::Rgb24);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 6; ++x)
                b->SetPixel(x, y, PfColor::Rgb(20, 120, 40));
        std::vector<uint8_t> png;
        Check(PfEncodeBitmap(*b, PfImageFormat::Png, png));
        w->picture = (FuzzFolder() / "plant.png").string();
        std::ofstream(w->picture, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        return w;
    }();
    return *world;
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    using namespace std::string_literals;
    return {
        "\1\0\nOMaple|Acer rubrum|Arce|3,4,5|J. Smith|www.example.org\nP\0\1\00015 gal\n"
        "P\0\0\0015 gal|10\nI\0\1\nI\0\7\nI\1\0\nI\2\2\nI\3\1\n"s,
        "\0\1\nOa|b|c|||\nP\0\1\0abc|abc\nP\0\0\0NaN|NULL\nI\0\1\n"s,
        "\2\2\nOBig|B|S|z|c|w\nP\0\1\0001e300|1e300\nP\0\1\0|\nI\0\3\nI\4\4\n"s,
        "\3\0\nO\xff\xfe\x80|\xc3|\xe2\x82|zones|\x80|\x81\nP\0\1\0\"12\"|5\nI\0\6\nI\0\5\n"s,
        "\0\0\nO"s + std::string(10000, 'N') + "|x|y|z||\nP\0\1\0" + std::string(300, '9') + "|12\nI\0\1\n"s,
        "\1\3\nOTwo prices|b|s|z||\nP\0\1\0005 gal|1\nP\0\1\0005 gal|2\nI\0\1\nI\1\1\n"s,
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    World& w = TheWorld();
    CSqlConnection& c = FuzzCatalogue();
    const std::vector<std::string> lines = FuzzSplit(std::string(reinterpret_cast<const char*>(data), size), '\n');
    if (lines.empty())
        return 0;
    std::vector<int> objects;
    std::vector<std::string> commons;
    struct Read {
        int objectIndex; // -1: 0, -2: -1, -3: 2^31 - 1 (never there)
        int pictureIndex;
    };
    std::vector<Read> reads;
    {
        CSqlTransaction tx(c);
        CSqlCommand cmd(c);
        for (const char* table : {"Prices", "Objects"})
            cmd.ExecuteNonQuery(std::string("delete from ") + table);
        // Every input numbers its objects from 1 again, so that its reads ask
        // the queries earlier inputs asked: the connections keep the
        // statements they prepared, while new ids in each input would add
        // statements every time and so make each input look like a leak.
        cmd.ExecuteNonQuery("delete from sqlite_sequence");
        for (size_t i = 1; i < lines.size() && i < 48; ++i) {
            const std::string& l = lines[i];
            if (l.empty())
                continue;
            if (l[0] == 'O') {
                std::vector<std::string> f = FuzzSplit(l.substr(1), '|');
                f.resize(6);
                cmd.SetStatement("insert into Objects (SubcategoryID, CommonName, BotanicalName, SpanishName,"
                                 " ClimateZones, ImageContributor, ContributorWebSite, Updateable)"
                                 " values (1, @Common, @Botanical, @Spanish, @Zones, @Who, @Site, 1)");
                cmd.AddParameter("@Common", f[0]);
                cmd.AddParameter("@Botanical", f[1]);
                cmd.AddParameter("@Spanish", f[2]);
                cmd.AddParameter("@Zones", f[3]);
                cmd.AddParameter("@Who", f[4]);
                cmd.AddParameter("@Site", f[5]);
                cmd.ExecuteNonQuery();
                objects.push_back(cmd.GetIdentity());
                commons.push_back(f[0]);
            } else if (l[0] == 'P' && l.size() >= 4 && !objects.empty()) {
                std::vector<std::string> f = FuzzSplit(l.substr(4), '|');
                f.resize(2);
                cmd.SetStatement("insert into Prices (ObjectID, SizeOrUnit, DefaultSizeOrUnit, ListPrice)"
                                 " values (@Object, @Size, @Default, @Price)");
                cmd.AddParameter("@Object", objects[ByteAt(l, 1) % objects.size()]);
                cmd.AddParameter("@Size", f[0]);
                cmd.AddParameter("@Default", ByteAt(l, 2) & 1);
                if (f[1] == "NULL")
                    cmd.AddNullParameter("@Price");
                else
                    cmd.AddParameter("@Price", f[1]);
                cmd.ExecuteNonQuery();
            } else if (l[0] == 'I' && l.size() >= 3) {
                const int which = ByteAt(l, 1);
                const int kinds[] = {-1, -2, -3};
                const int objectIndex = which < 200 && !objects.empty() ? static_cast<int>(which % objects.size())
                                                                        : kinds[which % 3];
                const int indexes[] = {0, 1, 2, 3, 4, 5, 6, 7, -1, INT32_MAX, INT32_MIN};
                reads.push_back(Read{objectIndex, indexes[ByteAt(l, 2) % 11]});
            }
        }
        tx.Commit();
    }

    CLumoraEngineDoc doc;
    CDocView view(&doc);
    view.m_autoScale = ByteAt(lines[0], 0) & 1;
    view.m_projectDimension = (ByteAt(lines[0], 1) % 4) * 10;
    for (size_t r = 0; r < reads.size() && r < 16; ++r) {
        const Read& read = reads[r];
        const int id = read.objectIndex >= 0 ? objects[static_cast<size_t>(read.objectIndex)]
                       : read.objectIndex == -1 ? 0
                       : read.objectIndex == -2 ? -1
                                                : INT32_MAX;
        const pictavo::CInfoTipFields fields = pictavo::ReadInfoTipFields(*w.reads, id, read.pictureIndex);
        const std::string text = pictavo::InfoTipText(fields, "Common");
        Check(text.rfind("Common: ", 0) == 0);
        Check(EndsWith(text, "\r\n"));
        Check(text.find("\r\nPrice: ") != std::string::npos);
        const std::string idLine = "Object ID: " + std::to_string(id) + "\r\n";
        const bool indexed = read.pictureIndex >= 1 && read.pictureIndex <= 6;
        Check(indexed ? text.find(idLine + "PictureIndex: " + std::to_string(read.pictureIndex) + "\r\n") !=
                            std::string::npos
                      : EndsWith(text, idLine));
        if (read.objectIndex < 0)
            Check(fields.common.empty() && fields.price.empty() && fields.defaultSize.empty());
        else
            Check(fields.common == commons[static_cast<size_t>(read.objectIndex)]);

        // Placed as an assembly member would be: at the page point, with the
        // given size text, else the catalogue's default.
        const std::string sizeText = (r & 1) ? std::string() : fields.defaultSize;
        const tagPOINT at{static_cast<std::int32_t>(r * 7), 100};
        CLumoraImage* image = view.AddImageObject(w.picture, &at, kInsertAssemblyMember, fields.common, id, sizeText,
                                                  read.pictureIndex, tagRECT{0, 0, 0, 0}, 0);
        Check(image != nullptr);
        const std::int64_t width = std::int64_t{image->m_rect.right} - image->m_rect.left;
        const std::int64_t height = std::int64_t{image->m_rect.bottom} - image->m_rect.top;
        Check(width >= 1 && height >= 1);
        Check(image->m_rect.bottom == at.y || height >= INT32_MAX / 2);
        if (!sizeText.empty())
            Check(image->m_objectData.PlantSizes == sizeText);
    }
    return 0;
}
