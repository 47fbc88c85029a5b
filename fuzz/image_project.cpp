// The image project file under any bytes, its thumbnail read as a preview
// reads it and the whole read as opening reads it into a document with its
// view. A file is either read whole, and then written and read again gives
// the same bytes, or refused with the archive's error with nothing taken
// into the document's list.
#include "fuzz/support/FuzzFolder.h"
#include "fuzz/support/FuzzSeeds.h"
#include "photo/view/CDocView.h"
#include "tests/support/platform/PfHexFixture.h"
#include "tests/support/platform/PfTestFlatPng.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#define VERDIGO_PROJECT_SEED(name)                                                                                     \
    extern const unsigned char name[];                                                                                 \
    extern const unsigned long name##_size;
VERDIGO_PROJECT_SEED(g_imageProjectSeed_9_0)
VERDIGO_PROJECT_SEED(g_imageProjectSeed_10_0)
VERDIGO_PROJECT_SEED(g_imageProjectSeed_11_5)
VERDIGO_PROJECT_SEED(g_imageProjectSeed_12_0)
VERDIGO_PROJECT_SEED(g_imageProjectSeed_12_2)
VERDIGO_PROJECT_SEED(g_imageProjectSeed_14_25)
VERDIGO_PROJECT_SEED(g_imageProjectSeed_15_1)
#undef VERDIGO_PROJECT_SEED

namespace {

std::string Seed(const unsigned char* text, unsigned long size)
{
    const std::vector<std::uint8_t> bytes =
        PfParseHexFixture(std::string(reinterpret_cast<const char*>(text), size));
    return std::string(bytes.begin(), bytes.end());
}

struct Project {
    CLumoraEngineDoc doc;
    CDocView view{&doc};
};

// Reads the bytes into the project; false when they were refused.
bool Read(Project& p, std::span<const std::uint8_t> data)
{
    CLumoraEngineDoc::SetPreviewMode(false);
    CLumoraArchiveReader ar(data, kLumoraVersionCurrent, &p.doc, &p.view);
    try {
        p.doc.Serialize(ar);
        return true;
    } catch (const PfArchiveError&) {
        return false;
    }
}

std::vector<std::uint8_t> Written(Project& p)
{
    CLumoraArchiveWriter ar;
    p.doc.Serialize(ar);
    return ar.TakeBuffer();
}

void PutLong(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::vector<std::string> ViewBodySeeds()
{
    Project p;
    std::unique_ptr<PfBitmap> picture = PfBitmap::Create(3, 2, PfPixelFormat::Rgb24);
    if (!picture)
        return {};
    picture->SetPixel(1, 1, PfColor::Rgb(200, 30, 30));
    p.view.m_imageCache.AddImage(42, picture.get(), 2);
    p.view.m_imageCache.AddImage(7, picture.get(), 1);
    p.view.m_itemNames = {"Mulch", "Pavers"};
    p.view.m_itemQuantities = {1.5, 2.25};
    p.view.m_itemSizes = {"cu yd", "sq ft"};
    std::vector<std::uint8_t> v151 = Written(p);
    CLumoraArchiveWriter bodyWriter;
    p.view.Serialize(bodyWriter);
    const std::vector<std::uint8_t> body = bodyWriter.TakeBuffer();
    std::uint32_t thumbnail = 0;
    for (int i = 0; i < 4; ++i)
        thumbnail |= std::uint32_t(v151[4 + static_cast<std::size_t>(i)]) << (8 * i);
    const std::size_t bodyAt = 8 + thumbnail, bodyEnd = bodyAt + body.size();
    if (bodyEnd > v151.size())
        return {};
    std::vector<std::string> seeds;
    seeds.emplace_back(v151.begin(), v151.end());

    // The lists close the body: 17 + 20 + 16 bytes; the ids and indexes are
    // the 16 bytes before them.
    const std::size_t listsAt = bodyEnd - (4 + 6 + 7) - (4 + 16) - (4 + 6 + 6);
    const std::size_t idsAt = listsAt - 16;
    // The second picture as the marker of a picture that was not encoded,
    // its key made the first's: the reader keeps both entries.
    auto longAt = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= std::uint32_t(v151[at + static_cast<std::size_t>(i)]) << (8 * i);
        return v;
    };
    const std::size_t firstBlob = bodyAt + 4 + longAt(bodyAt) + 13 * 4 + 4;
    const std::size_t secondBlob = firstBlob + 4 + longAt(firstBlob);
    if (secondBlob >= idsAt)
        return seeds;
    std::vector<std::uint8_t> marked(v151.begin(), v151.begin() + static_cast<long>(secondBlob));
    marked.insert(marked.end(), {1, 0, 0, 0, 1});
    marked.insert(marked.end(), v151.begin() + static_cast<long>(idsAt), v151.end());
    const std::size_t markedIds = secondBlob + 5;
    PutLong(marked, markedIds + 4, 42);
    PutLong(marked, markedIds + 12, 2);
    seeds.emplace_back(marked.begin(), marked.end());

    // 12.2: the same without the lists.
    std::vector<std::uint8_t> v122(v151.begin(), v151.begin() + static_cast<long>(listsAt));
    v122.insert(v122.end(), v151.begin() + static_cast<long>(bodyEnd), v151.end());
    const float version = 12.2f;
    std::uint32_t bits;
    std::memcpy(&bits, &version, 4);
    PutLong(v122, 0, bits);
    seeds.emplace_back(v122.begin(), v122.end());
    return seeds;
}

// Projects holding every kind of component: a group of a rectangle and a
// polygon, groups nested a few hundred deep, groups that name each other or
// themselves, and a group table in the list.
std::vector<std::string> ComponentSeeds()
{
    std::vector<std::string> seeds;
    const auto written = [&](Project& p) {
        const std::vector<std::uint8_t> b = Written(p);
        seeds.emplace_back(b.begin(), b.end());
        return b;
    };
    {
        Project p;
        auto* rect = new CLumoraRect(tagRECT{10, 10, 60, 40});
        rect->m_nShape = CLumoraRect::kEllipse;
        p.doc.AddComponent(rect);
        auto* image = new CLumoraImage(tagRECT{70, 10, 90, 40});
        image->m_objectData.ObjectID = 42;
        p.doc.AddComponent(image);
        p.doc.AddComponent(new CLumoraLight(tagRECT{100, 10, 200, 210}));
        p.doc.AddComponent(new CLumoraText(tagRECT{10, 50, 90, 80}));
        auto* poly = new CLumoraPoly(tagRECT{0, 0, 0, 0});
        for (const tagPOINT& pt : {tagPOINT{20, 100}, tagPOINT{80, 90}, tagPOINT{70, 150}, tagPOINT{15, 140}})
            poly->AddPoint(pt, nullptr);
        p.doc.AddComponent(poly);
        auto* line = new CLumoraPoly(tagRECT{0, 0, 0, 0});
        line->m_nStyle = CLumoraPoly::kStyleCurve;
        line->m_nKind = 11;
        for (const tagPOINT& pt : {tagPOINT{5, 5}, tagPOINT{50, 30}, tagPOINT{90, 5}})
            line->AddPoint(pt, nullptr);
        p.doc.AddComponent(line);
        auto* group = new CLumoraGroup();
        group->AddMember(rect);
        group->AddMember(poly);
        group->RecalcGroupBounds(nullptr);
        p.doc.AddComponent(group);
        written(p);
    }
    {
        Project p;
        CLumoraComponent* inner = new CLumoraRect(tagRECT{10, 10, 20, 20});
        p.doc.AddComponent(inner);
        for (int depth = 0; depth < 300; ++depth) {
            auto* group = new CLumoraGroup();
            group->AddMember(inner);
            group->RecalcGroupBounds(nullptr);
            p.doc.AddComponent(group);
            inner = group;
        }
        written(p);
    }
    {
        // The same depth listed outermost first: each group names the one
        // after it, the rectangle last.
        Project p;
        std::vector<CLumoraGroup*> groups;
        for (int depth = 0; depth < 300; ++depth) {
            groups.push_back(new CLumoraGroup());
            p.doc.AddComponent(groups.back());
        }
        CLumoraComponent* inner = new CLumoraRect(tagRECT{10, 10, 20, 20});
        p.doc.AddComponent(inner);
        for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
            (*it)->AddMember(inner);
            (*it)->RecalcGroupBounds(nullptr);
            inner = *it;
        }
        written(p);
    }
    {
        // The list: a rectangle (1), a group of the last group (2), the last
        // group (3) of the rectangle. Its member then becomes 2, and after
        // that 3: groups naming each other, and a group naming itself.
        Project p;
        auto* rect = new CLumoraRect(tagRECT{10, 10, 20, 20});
        auto* outer = new CLumoraGroup();
        auto* last = new CLumoraGroup();
        p.doc.AddComponent(rect);
        p.doc.AddComponent(outer);
        last->AddMember(rect);
        last->RecalcGroupBounds(nullptr);
        outer->AddMember(last);
        outer->RecalcGroupBounds(nullptr);
        p.doc.AddComponent(last);
        std::vector<std::uint8_t> b = written(p);
        // The last group's member position closes the list, before the page
        // count and the current page.
        if (b.size() >= 12) {
            for (std::uint32_t position : {2u, 3u}) {
                PutLong(b, b.size() - 12, position);
                seeds.emplace_back(b.begin(), b.end());
            }
        }
    }
    {
        // A group table among the components, once beside a rectangle and
        // once alone: the archive knows its class and reads it, and the list
        // refuses it for not being a component. A class met for the first
        // time is written whole, so its bytes fit anywhere in the list.
        Project p;
        p.doc.AddComponent(new CLumoraRect(tagRECT{10, 10, 20, 20}));
        const std::vector<std::uint8_t> b = Written(p);
        CLumoraGroupTable table;
        for (const auto& [entry, position] : {std::pair{0, 1}, std::pair{0, 2}, std::pair{1, 3}})
            table.Append(entry, position);
        CLumoraArchiveWriter tableWriter;
        tableWriter.WriteObject(&table);
        const std::vector<std::uint8_t> tableBytes = tableWriter.TakeBuffer();
        CLumoraArchiveWriter rectWriter;
        rectWriter.WriteObject(p.doc.GetComponents()[0]);
        const std::vector<std::uint8_t> rectBytes = rectWriter.TakeBuffer();
        // The rectangle is the list's only object: its count just before it,
        // the page count and the current page after it.
        const auto at = std::search(b.begin(), b.end(), rectBytes.begin(), rectBytes.end());
        if (at != b.end() && at - b.begin() >= 2 && std::size_t(b.end() - at) == rectBytes.size() + 8 &&
            at[-2] == 1 && at[-1] == 0) {
            const std::size_t rectAt = std::size_t(at - b.begin());
            std::vector<std::uint8_t> beside(b.begin(), b.end() - 8);
            beside.insert(beside.end(), tableBytes.begin(), tableBytes.end());
            beside.insert(beside.end(), b.end() - 8, b.end());
            beside[rectAt - 2] = 2;
            seeds.emplace_back(beside.begin(), beside.end());
            std::vector<std::uint8_t> alone(b.begin(), b.begin() + static_cast<long>(rectAt));
            alone.insert(alone.end(), tableBytes.begin(), tableBytes.end());
            alone.insert(alone.end(), b.end() - 8, b.end());
            seeds.emplace_back(alone.begin(), alone.end());
        }
    }
    return seeds;
}

// The 15.1 project with photos the program does not decode, which it holds
// as read: the head of a 9000 x 8000 photo (beyond the pixel limit, its data
// cut after a few bytes) with no stored page size, so that the page takes
// the size the photo's header states; and the project's own photo cut short.
std::vector<std::string> HeldBackgroundSeeds(const std::string& v151)
{
    const std::vector<std::uint8_t> project(v151.begin(), v151.end());
    const auto longAt = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= std::uint32_t(project[at + static_cast<std::size_t>(i)]) << (8 * i);
        return v;
    };
    if (project.size() < 8)
        return {};
    const std::size_t bodyAt = 8 + longAt(4);
    if (bodyAt + 4 > project.size())
        return {};
    const std::size_t fieldsAt = bodyAt + 4 + longAt(bodyAt);
    if (fieldsAt + 8 > project.size())
        return {};
    const std::vector<std::uint8_t> large = PfTestFlatPng(9000, 8000, 0x6A);
    // Signature 8, IHDR 25, the IDAT's length and type 8, then its data.
    constexpr std::size_t kLargeHead = 8 + 25 + 8 + 16;
    std::vector<std::string> seeds;
    const auto with = [&](std::vector<std::uint8_t> photo, std::uint32_t width, std::uint32_t height) {
        std::vector<std::uint8_t> b(project.begin(), project.begin() + static_cast<long>(bodyAt));
        b.resize(bodyAt + 4);
        PutLong(b, bodyAt, static_cast<std::uint32_t>(photo.size()));
        b.insert(b.end(), photo.begin(), photo.end());
        const std::size_t at = b.size();
        b.insert(b.end(), project.begin() + static_cast<long>(fieldsAt), project.end());
        PutLong(b, at, width);
        PutLong(b, at + 4, height);
        seeds.emplace_back(b.begin(), b.end());
    };
    if (large.size() > kLargeHead)
        with(std::vector<std::uint8_t>(large.begin(), large.begin() + static_cast<long>(kLargeHead)), 0, 0);
    const std::size_t photo = longAt(bodyAt);
    if (photo > 40)
        with(std::vector<std::uint8_t>(project.begin() + static_cast<long>(bodyAt + 4),
                                       project.begin() + static_cast<long>(bodyAt + 4 + photo / 2)),
             longAt(fieldsAt), longAt(fieldsAt + 4));
    return seeds;
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    std::vector<std::string> seeds = {
        Seed(g_imageProjectSeed_9_0, g_imageProjectSeed_9_0_size),
        Seed(g_imageProjectSeed_10_0, g_imageProjectSeed_10_0_size),
        Seed(g_imageProjectSeed_11_5, g_imageProjectSeed_11_5_size),
        Seed(g_imageProjectSeed_12_0, g_imageProjectSeed_12_0_size),
        Seed(g_imageProjectSeed_12_2, g_imageProjectSeed_12_2_size),
        Seed(g_imageProjectSeed_14_25, g_imageProjectSeed_14_25_size),
        Seed(g_imageProjectSeed_15_1, g_imageProjectSeed_15_1_size),
    };
    // An empty project as the program writes it.
    Project p;
    const std::vector<std::uint8_t> empty = Written(p);
    seeds.emplace_back(empty.begin(), empty.end());
    // View bodies of 15.1 and 12.2: a cache of a picture, of an entry whose
    // picture could not be encoded and of a key twice; the quantity lists.
    for (const std::string& body : ViewBodySeeds())
        seeds.push_back(body);
    for (const std::string& project : ComponentSeeds())
        seeds.push_back(project);
    for (const std::string& project : HeldBackgroundSeeds(seeds[6]))
        seeds.push_back(project);
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The thumbnail, as a preview and the first look of an open read it.
    const std::filesystem::path file = FuzzFolder() / "input.vdp";
    if (FuzzWriteFile(file, std::string_view(reinterpret_cast<const char*>(data), size)))
        CLumoraEngineDoc::ReadThumbnail(file.string());
    Project p;
    if (!Read(p, std::span<const std::uint8_t>(data, size))) {
        if (!p.doc.GetComponents().empty())
            std::abort(); // a refused file left components in the document
        return 0;
    }
    const std::vector<std::uint8_t> once = Written(p);
    Project again;
    if (!Read(again, once))
        std::abort(); // what was written cannot be read back
    if (Written(again) != once)
        std::abort();
    return 0;
}
