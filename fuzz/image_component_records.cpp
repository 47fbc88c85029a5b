// The records of an image component under any bytes: the first byte picks
// the record (brush, plain brush, pen, catalogue object, display light, the
// component record itself, a polygon, a group, the group table, a rectangle,
// a light, a text), the rest
// is read as it. A record is either read whole, and then
// written and read again gives the same bytes, or refused with the archive's
// error, the record as it was.
#include "fuzz/support/FuzzSeeds.h"
#include "photo/document/CLumoraComponent.h"
#include "photo/document/CLumoraProperty.h"
#include "photo/document/CObjectData.h"
#include "photo/document/CLumoraShapes.h"

#include <cstdlib>
#include <memory>
#include <utility>

namespace {

constexpr int kKinds = 12;
constexpr int kComponent = 5;
constexpr int kPoly = 6, kGroup = 7, kGroupTable = 8, kRect = 9, kLight = 10, kText = 11;

std::unique_ptr<PfSerializable> Make(int kind)
{
    switch (kind) {
    case 0: return std::make_unique<CLumoraBrushProperty>();
    case 1: return std::make_unique<CLumoraBasicBrushProperty>();
    case 2: return std::make_unique<CLumoraPenProperty>(1);
    case 3: return std::make_unique<CObjectData>();
    case 4: return std::make_unique<CDisplayLightData>();
    case kPoly: return std::make_unique<CLumoraPoly>(tagRECT{0, 0, 10, 10});
    case kGroup: return std::make_unique<CLumoraGroup>(tagRECT{0, 0, 10, 10});
    case kGroupTable: return std::make_unique<CLumoraGroupTable>();
    case kRect: return std::make_unique<CLumoraRect>(tagRECT{0, 0, 10, 10});
    case kLight: return std::make_unique<CLumoraLight>(tagRECT{0, 0, 10, 10});
    case kText: return std::make_unique<CLumoraText>(tagRECT{0, 0, 10, 10});
    default: return std::make_unique<CLumoraComponent>(tagRECT{0, 0, 10, 10});
    }
}

std::vector<std::uint8_t> Stored(const PfSerializable& p, int kind)
{
    CLumoraArchiveWriter ar;
    if (kind == 3)
        ar.WriteObject(&p); // the object record goes with its class record
    else
        p.Store(ar);
    return ar.TakeBuffer();
}

// Reads the record into p; the bytes read, or false when it was refused.
bool Read(PfSerializable& p, int kind, std::span<const std::uint8_t> data, std::unique_ptr<PfSerializable>& object)
{
    CLumoraArchiveReader ar(data);
    try {
        if (kind == 3) {
            ar.AddClass(CObjectData::kClass);
            object = ar.ReadObject<CObjectData>();
        } else {
            p.Load(ar);
        }
        return true;
    } catch (const PfArchiveError&) {
        return false;
    }
}

std::string Seed(int kind, const PfSerializable& p)
{
    const std::vector<std::uint8_t> bytes = Stored(p, kind);
    // GCC 12's bug 105329 at -O2: it sees std::string copy over itself; a literal or another string is copied.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    return std::string(1, char(kind)) + std::string(bytes.begin(), bytes.end());
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    CLumoraBrushProperty brush;
    brush.SetBrushType(2);
    brush.SetPatternFile("G\xC3\xA4rten\\stone.png");
    CLumoraPenProperty fullPen(0);
    fullPen.SetWidth(7);
    CObjectData object;
    object.ObjectID = 42;
    object.CommonName = "Grass";
    object.SpanishName = "C\xC3\xA9sped";
    CDisplayLightData light;
    light.m_aPoints.Add(tagPOINT{50, 10});
    light.m_aColors.Add(PfRgb(255, 50, 50));
    light.m_aSizes.Add(tagSIZE{6, 6});
    CLumoraComponent component(tagRECT{10, 20, 31, 41});
    component.m_objectData = object;
    component.SetRotation(90);
    CLumoraComponent pictured(tagRECT{0, 0, 4, 2});
    if (std::unique_ptr<PfBitmap> picture = PfBitmap::Create(4, 2)) {
        picture->SetPixel(1, 1, PfColor::Rgb(255, 255, 255));
        pictured.SetPicture(std::move(picture));
    }
    CLumoraPoly poly(tagRECT{0, 0, 0, 0});
    poly.m_nStyle = CLumoraPoly::kStyleClosedCurve;
    for (const tagPOINT& pt : {tagPOINT{1, 2}, tagPOINT{40, 5}, tagPOINT{30, 60}})
        poly.AddPoint(pt, nullptr);
    poly.m_strLightName = "Icicle";
    CLumoraGroupTable table;
    for (const auto& [entry, position] : {std::pair{0, 3}, std::pair{0, 1}, std::pair{0, 2}, std::pair{1, 5},
                                          std::pair{1, 4}})
        table.Append(entry, position);
    // A group record with positions: the base body, two members, 2 and 1.
    std::string group = Seed(kComponent, CLumoraComponent(tagRECT{0, 0, 10, 10}));
    group[0] = char(kGroup);
    for (int v : {2, 2, 1})
        group += std::string{char(v), 0, 0, 0};
    CLumoraRect rounded(tagRECT{3, 4, 90, 60});
    rounded.m_nShape = CLumoraRect::kRoundRect;
    rounded.m_ptCorner = tagPOINT{20, 12};
    CLumoraLight beam(tagRECT{0, 0, 100, 200});
    beam.m_points = {tagPOINT{0, 180}, tagPOINT{100, 180}, tagPOINT{120, 260}, tagPOINT{-20, 260}};
    beam.m_nCapacity = 4;
    beam.m_ptBrightSpot = tagPOINT{50, 230};
    beam.m_displayLight.CopyFrom(&light);
    CLumoraText label(tagRECT{10, 10, 200, 40});
    label.m_strText = "Rose bed\nEast border";
    label.m_strFace = "Liberation Sans";
    std::string schema1 = Seed(3, object);
    schema1[3] = 1; // after the kind byte and the class tag: the schema
    return {Seed(0, brush), Seed(1, CLumoraBasicBrushProperty()), Seed(2, CLumoraPenProperty(1)), Seed(2, fullPen),
            Seed(3, object), schema1, Seed(4, light), Seed(4, CDisplayLightData()),
            Seed(kComponent, component), Seed(kComponent, pictured), Seed(kPoly, poly), group,
            Seed(kGroupTable, table), Seed(kGroupTable, CLumoraGroupTable()), Seed(kRect, rounded),
            Seed(kLight, beam), Seed(kLight, CLumoraLight()), Seed(kText, label)};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int kind = data[0] % kKinds;
    const std::span<const std::uint8_t> record(data + 1, size - 1);
    std::unique_ptr<PfSerializable> target = Make(kind);
    const std::vector<std::uint8_t> before = Stored(*target, kind);
    std::unique_ptr<PfSerializable> object;
    if (!Read(*target, kind, record, object)) {
        if (Stored(*target, kind) != before)
            std::abort(); // a refused record changed what was there
        return 0;
    }
    const PfSerializable& read = object ? *object : *target;
    const std::vector<std::uint8_t> once = Stored(read, kind);
    std::unique_ptr<PfSerializable> again = Make(kind);
    std::unique_ptr<PfSerializable> againObject;
    if (!Read(*again, kind, once, againObject))
        std::abort(); // what was written cannot be read back
    if (Stored(againObject ? *againObject : *again, kind) != once)
        std::abort();
    return 0;
}
