// The native drawing file: the version rules, the layout of a new drawing's
// file and of a drawing with entities against bytes composed from the
// layouts, reopening, the header items and the preview, damaged records,
// cancellation, UIDs, and the filter through the document workers.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/hv/Hv.h"
#include "core/document/KtDwg.h"
#include "core/document/KtDwgEntityHost.h"
#include "core/document/KtDwgFile.h"
#include "core/document/KtDwgHost.h"
#include "core/document/KtFilterCAD.h"
#include "core/document/KtFilters.h"
#include "core/document/KtPreview.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbEllipse.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/render/KtLight.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/stream/KtCFile.h"
#include "core/stream/KtFileException.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtNullFile.h"
#include "core/stream/KtSaveContext.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblEntList.h"
#include "core/tables/KtRpt.h"
#include "core/tables/KtTblLayer.h"
#include "core/tables/KtTblScene.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Str.h"
#include "core/util/KtAppCommands.h"
#include "core/util/KtNumberSettings.h"
#include "geometry/primitives/KtGeBox.h"
#include "platform/PfFile.h"
#include "platform/PfImage.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/kt2/KtTestRecords.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The entity host of these tests' drawings: the drawing's own, with the
// user's cancel button.
class FileHost : public KtDwgEntityHost {
public:
    using KtDwgEntityHost::KtDwgEntityHost;
    bool ProgressCancelled(double) override { return cancel; }
    bool cancel = false;
};

class FileDwg : public KtDwg {
public:
    ~FileDwg() override
    {
        // The entities go while the host they know is still there.
        if (KtTbl_ENTLIST* lists = GetEntListPtr())
            for (int row = 0; row < lists->GetCount(); ++row)
                if (KtDbList* list = lists->GetList(row))
                    list->Clear();
    }
    KtDbDrawing* EntityHost() override
    {
        if (!m_fileHost)
            m_fileHost = std::make_unique<FileHost>(*this);
        return m_fileHost.get();
    }
    FileHost& Host() { return static_cast<FileHost&>(*EntityHost()); }

private:
    std::unique_ptr<FileHost> m_fileHost;
};

// Little-endian pieces of a file, written by hand.
void PutU32(Bytes& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}

void PutStr(Bytes& b, const std::string& s)
{
    EXPECT_LT(s.size(), 255u);
    b.push_back(uint8_t(s.size()));
    b.insert(b.end(), s.begin(), s.end());
}

std::string Text(unsigned id)
{
    char buffer[1024] = "";
    CAD_MsgLoadString(nullptr, id, buffer, sizeof buffer);
    return buffer;
}

// Items 1 to 7 for a version text; the three texts when asked.
Bytes HeaderBytes(const std::string& version, bool texts)
{
    Bytes b{0x0A, 0, 0, 0, 0, 0x0B};
    PutStr(b, version);
    if (texts) {
        PutStr(b, "18.0");
        PutStr(b, Hv::GetBuild());
        PutStr(b, Hv::GetBuildDate());
    }
    return b;
}

uint32_t U32At(const Bytes& b, size_t at)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | b[at + size_t(i)];
    return v;
}

// One table record of the file: where it starts, its class, its body.
struct Record {
    size_t at = 0;
    std::string cls;
    Bytes body;
};

// The records after the header items, walked by their lengths; the offset
// behind the zero length in end.
std::vector<Record> Records(const Bytes& file, size_t& end)
{
    size_t p = HeaderBytes("415", true).size();
    while (U32At(file, p) != 0) {
        p += 4;
        p += 4 + U32At(file, p);
    }
    p += 4;
    std::vector<Record> out;
    for (;;) {
        const uint32_t length = U32At(file, p);
        if (length == 0)
            break;
        Record r;
        r.at = p;
        const size_t n = file[p + 4];
        r.cls.assign(file.begin() + long(p + 5), file.begin() + long(p + 5 + n));
        r.body.assign(file.begin() + long(p + 5 + n), file.begin() + long(p + 5 + n + length));
        out.push_back(r);
        p += 5 + n + length;
    }
    end = p + 4;
    return out;
}

// The place of the last record of class cls; records.size() when there is none.
size_t RecordOf(const std::vector<Record>& records, const std::string& cls)
{
    size_t found = records.size();
    for (size_t i = 0; i < records.size(); ++i)
        if (records[i].cls == cls)
            found = i;
    return found;
}

class KtDwgFileTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        m_previousNumbers = KtSetNumberSettingSource(&m_numbers);
        m_previousApp = KtSetAppCommands(&m_flags);
        m_previousHost = KtDwgSetHost(&m_host);
        m_tables = KtTablesInitTables();
        m_folder = std::filesystem::temp_directory_path() / ("kt2-file-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override
    {
        std::filesystem::remove_all(m_folder);
        m_tables.reset();
        KtDwgSetHost(m_previousHost);
        KtSetAppCommands(m_previousApp);
        KtSetNumberSettingSource(m_previousNumbers);
        KtUtilTest::TearDown();
    }
    std::unique_ptr<FileDwg> NewDrawing()
    {
        auto dwg = std::make_unique<FileDwg>();
        EXPECT_TRUE(dwg->Create());
        return dwg;
    }
    // A drawing with a line, an arc, a circle on the layer "Beds", an ellipse
    // and a group of a line, the layers "Beds" (described) and "Paths"
    // (background) besides "1", the field "Species", the scene "Front bed",
    // a palette colour changed, a variable, a light and two guides.
    std::unique_ptr<FileDwg> Garden()
    {
        auto dwg = NewDrawing();
        auto* layers = static_cast<KtTbl_LAYER*>(dwg->GetLayerPtr());
        const int beds = layers->AddLAY("Beds", "Roses and herbs", KtLayer::kEditable, 3, 1, 0, 2);
        EXPECT_NE(beds, Hv::kidNotInTable);
        EXPECT_NE(layers->AddLAY("Paths", nullptr, KtLayer::kBackground, 5, 0, 0, 1), Hv::kidNotInTable);
        KtField species;
        species.type[0] = 1; // a string of at most 40 characters
        species.type[1] = 40;
        EXPECT_NE(static_cast<KtTbl_FIELD*>(dwg->GetFieldPtr())->AddFLD("Species", &species), Hv::kidNotInTable);
        const KtGeBox2d front(0, 0, 40, 30);
        static_cast<KtTbl_SCENE*>(dwg->GetScenePtr())->AddScene("Front bed",
            std::make_unique<KtScene>(1, &front, nullptr));
        KtDbList* main = dwg->GetListMain();
        main->Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(40, 30, 0)));
        main->Add(new KtDbArc(KtGePoint3d(10, 10, 0), 5, KtGeAngle(0.25), KtGeAngle(2.5)));
        auto* circle = new KtDbCircle(KtGePoint3d(30, 10, 0), 4);
        circle->SetLayer(beds);
        main->Add(circle);
        main->Add(new KtDbEllipse(KtGePoint3d(20, 20, 0), 0.5, AcGeVector3d(6, 0, 0), AcGeVector3d::kZAxis,
            KtGeAngle(0), KtGeAngle(6.283185307179586), 0));
        auto* group = new KtDbGroup;
        main->Add(group);
        group->GetEntList()->Add(new KtDbLine(KtGePoint3d(1, 2, 0), KtGePoint3d(3, 4, 0)));
        dwg->SetProjectTitle("Rose garden");
        dwg->GetLightPtr()->GetLight(1)->SetColor(0x102030);
        dwg->Guides()->AddLine(AcGePoint3d(0, 5, 0), AcGeVector3d(1, 0, 0));
        dwg->Guides()->AddCircle(AcGePoint3d(2, 2, 0), 3);
        return dwg;
    }
    // Opens bytes as the drawing file at path, as a document hands it a
    // file; the message boxes recorded are those of this opening. 1 when it
    // opened.
    int OpenBytes(KtDwg& dwg, const Bytes& bytes, const std::string& path)
    {
        KtMemFile mem(bytes);
        mem.SetFilePath(path);
        KtDwgFileInfo info;
        info.file = &mem;
        info.path = path;
        info.filter = 0;
        m_out.Clear();
        return dwg.Open(&info);
    }
    Bytes Save(KtDwg& dwg, uint32_t flags = 0)
    {
        PfMemFile file;
        {
            KtSaveContext save(dwg.EntityHost(), &file, flags);
            dwg.Save_CAD3D(save);
            save.Flush();
        }
        return file.GetData();
    }
    bool Load(KtDwg& dwg, const Bytes& bytes, uint32_t flags = 0)
    {
        KtMemFile file(bytes);
        KtLoad load(dwg.EntityHost(), &file, flags);
        return dwg.Load_CAD3D(load);
    }
    // A changed file that still reads as file did: whole, without a message,
    // and saved again to file's own bytes.
    void ExpectReadsAs(const Bytes& changed, const Bytes& file, const std::string& what = {})
    {
        auto again = NewDrawing();
        m_out.Clear();
        ASSERT_TRUE(Load(*again, changed)) << what;
        EXPECT_TRUE(m_out.boxes.empty()) << what << ": " << m_out.boxes.front().text;
        EXPECT_FALSE(again->ReadIncomplete()) << what;
        EXPECT_EQ(Save(*again), file) << what;
    }
    std::string Write(const std::string& name, const Bytes& bytes)
    {
        const std::string path = (m_folder / name).string();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
        return path;
    }
    // The body a table writes on its own.
    Bytes Body(KtDwg& dwg, int id)
    {
        PfMemFile file;
        {
            KtSaveContext save(dwg.EntityHost(), &file, 0);
            dwg.GetTablePtr(id)->Save_CAD3D(save);
            save.Flush();
        }
        return file.GetData();
    }

    KtTestNumberSettings m_numbers;
    KtNumberSettingSource* m_previousNumbers = nullptr;
    KtTestAppFlags m_flags;
    KtAppCommands* m_previousApp = nullptr;
    KtDwgHost m_host;
    KtDwgHost* m_previousHost = nullptr;
    std::unique_ptr<KtTables> m_tables;
    std::filesystem::path m_folder;
};

// ---- Versions ----------------------------------------------------------------------

struct VersionCase {
    const char* text;
    bool texts;
    bool read;
    bool newer; // message 10564
};

class KtDwgFileVersion : public KtDwgFileTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(KtDwgFileVersion, ReadsRefusesOrHandsOn)
{
    const VersionCase& c = GetParam();
    Bytes bytes = HeaderBytes(c.text, c.texts);
    PutU32(bytes, 0); // no header items
    PutU32(bytes, 0); // no tables
    auto dwg = NewDrawing();
    m_out.Clear();
    EXPECT_EQ(Load(*dwg, bytes), c.read) << c.text;
    {
        KtMemFile file(bytes);
        KtLoad load(nullptr, &file);
        EXPECT_EQ(KtDwg::Load_CAD3D_Header(load), c.read ? 1 : 0);
        if (c.read) {
            EXPECT_EQ(load.Version(), uint16_t(std::stoi(c.text)));
            EXPECT_EQ(load.ProductVersionText(), c.texts ? "18.0" : "");
        }
    }
    if (c.newer) {
        ASSERT_EQ(m_out.boxes.size(), 1u);
        const std::string expected = "This file's (Untitled) version (" + std::string(c.text)
            + ") is newer than that supported by this version of Vozuruz!";
        EXPECT_EQ(m_out.boxes[0].text, expected);
    } else {
        EXPECT_TRUE(m_out.boxes.empty()) << c.text;
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, KtDwgFileVersion,
    ::testing::Values(VersionCase{"401", false, true, false}, VersionCase{"402", true, true, false},
        VersionCase{"403", true, false, false}, VersionCase{"405", true, false, false},
        VersionCase{"408", true, false, false}, VersionCase{"409", true, true, false},
        VersionCase{"415", true, true, false}, VersionCase{"416", true, false, true},
        VersionCase{"2000000000", true, false, true}, VersionCase{"400", true, false, false},
        VersionCase{"0", true, false, false}, VersionCase{"4150000000000", true, false, false},
        VersionCase{"-415", true, false, false}, VersionCase{"41a", true, false, false},
        VersionCase{"", true, false, false}, VersionCase{" 415", true, false, false}));

TEST_F(KtDwgFileTest, RecognisesTheTwoMagicBytesAndKeepsThePosition)
{
    struct Case {
        Bytes bytes;
        uint32_t answer;
    } cases[] = {
        {{0x0A, 1, 2, 3, 4, 0x0B, 9}, kDwgRecognised},
        {{0x0A, 0, 0, 0, 0, 0x0B}, kDwgRecognised},
        {{0x0B, 0, 0, 0, 0, 0x0A}, kDwgNotRecognised},
        {{0x0A, 0, 0, 0, 0}, kDwgNotRecognised},
        {{}, kDwgNotRecognised},
    };
    for (const Case& c : cases) {
        Bytes data = c.bytes;
        data.insert(data.begin(), 7); // one byte before: the test starts where the file stands
        PfMemFile file(data);
        file.Seek(1, PfSeekFrom::Begin);
        EXPECT_EQ(KtDwgRecogniseFile(file), c.answer);
        EXPECT_EQ(file.GetPosition(), 1u);
        KtFilter_CAD filter;
        EXPECT_EQ(filter.IsValid(file, "x.vdn"), c.answer == kDwgRecognised ? kFilterValid : 0x20000u);
    }
}

// ---- Layout ------------------------------------------------------------------------

TEST_F(KtDwgFileTest, ANewDrawingWritesTheEmptyExtentNoPreviewAndItsTablesInIdOrder)
{
    auto dwg = NewDrawing();
    const Bytes file = Save(*dwg);

    Bytes expected = HeaderBytes("415", true);
    PutU32(expected, 1);
    PutU32(expected, 56);
    expected.insert(expected.end(), 48, 0);
    PutU32(expected, 1); // the empty flag
    PutU32(expected, 0);
    PutU32(expected, 0); // no preview without an extent
    ASSERT_GE(file.size(), expected.size());
    EXPECT_EQ(Bytes(file.begin(), file.begin() + long(expected.size())), expected);

    size_t end = 0;
    const std::vector<Record> records = Records(file, end);
    EXPECT_EQ(end, file.size());
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records[0].cls, "Drawing Variables");
    // Each record is the body its table writes, in ascending table id, and
    // only tables with a body have one.
    size_t next = 0;
    char cls[256];
    for (int id = 0; id < m_tables->GetCount(); ++id) {
        KtTbl* table = dwg->GetTablePtr(id);
        if (!table || !m_tables->GetTableClass(id, cls, sizeof cls))
            continue;
        const Bytes body = Body(*dwg, id);
        if (body.empty())
            continue;
        ASSERT_LT(next, records.size()) << cls;
        EXPECT_EQ(records[next].cls, cls);
        EXPECT_EQ(records[next].body, body) << cls;
        ++next;
    }
    EXPECT_EQ(next, records.size());
}

TEST_F(KtDwgFileTest, AGardenSavesToTheComposedBytesAndReopensEqual)
{
    auto dwg = Garden();
    const Bytes file = Save(*dwg);

    // The file composed from the layouts: the header, the extent of the
    // entities, the preview item, then each table's own body framed by its
    // length and class.
    Bytes composed = HeaderBytes("415", true);
    PutU32(composed, 1);
    PutU32(composed, 56);
    KtGeExtent extent;
    ASSERT_TRUE(dwg->GetExtent(extent, false));
    const double corners[6] = {extent.Min().x, extent.Min().y, extent.Min().z, extent.Max().x, extent.Max().y,
        extent.Max().z};
    const auto* raw = reinterpret_cast<const uint8_t*>(corners);
    composed.insert(composed.end(), raw, raw + sizeof corners);
    PutU32(composed, 0); // not empty
    PutU32(composed, 0);
    PutU32(composed, 2);
    PutU32(composed, 24182);
    const size_t preview = composed.size();
    ASSERT_GT(file.size(), preview + 24182);
    composed.insert(composed.end(), file.begin() + long(preview), file.begin() + long(preview + 24182));
    PutU32(composed, 0);
    // The layers in name order: name, description, state word, colour,
    // width, style and paint order; the field: name, type, size, decimals
    // and flags; the scene: name, flags, its rectangle's corners and no view.
    // Each list ends with an empty name. The pens have no record.
    KtTestBytes layers, fields, scenes;
    layers.str("1").str("").u32(KtLayer::kCurrent).i32(0).i32(0).i32(0).i32(0);
    layers.str("Beds").str("Roses and herbs").u32(0).i32(3).i32(1).i32(0).i32(2);
    layers.str("Paths").str("").u32(2).i32(5).i32(0).i32(0).i32(1).str("");
    fields.str("Species").u8(1).u8(40).u8(0).u32(0).str("");
    scenes.str("Front bed").u32(1).f64(0).f64(0).f64(40).f64(30).i32(0).str("");
    const std::map<int, Bytes> byHand{
        {kTblIdLayers, layers.data}, {kTblIdFields, fields.data}, {kTblIdScenes, scenes.data}};
    std::set<std::string> classes;
    char cls[256];
    for (int id = 0; id < m_tables->GetCount(); ++id) {
        KtTbl* table = dwg->GetTablePtr(id);
        if (!table || !m_tables->GetTableClass(id, cls, sizeof cls))
            continue;
        const auto hand = byHand.find(id);
        const Bytes body = hand != byHand.end() ? hand->second : Body(*dwg, id);
        if (body.empty())
            continue;
        classes.insert(cls);
        PutU32(composed, uint32_t(body.size()));
        PutStr(composed, cls);
        composed.insert(composed.end(), body.begin(), body.end());
    }
    PutU32(composed, 0);
    EXPECT_TRUE(classes.count("Layer") && classes.count("Field") && classes.count("Scene"));
    EXPECT_EQ(file, composed);

    // The main list's records: each its type code from the entity-type
    // table and its body length, the body starting with its flags and the
    // name of its layer.
    size_t end = 0;
    Bytes lists;
    for (const Record& r : Records(file, end))
        if (r.cls == "Entity List")
            lists = r.body;
    ASSERT_GT(lists.size(), 13u);
    ASSERT_EQ(Bytes(lists.begin(), lists.begin() + 5), (Bytes{4, 'M', 'a', 'i', 'n'}));
    ASSERT_EQ(U32At(lists, 9), 5u);
    std::vector<uint32_t> types;
    std::vector<std::string> layerNames;
    for (size_t at = 13; types.size() < 5;) {
        ASSERT_LE(at + 13, lists.size());
        types.push_back(U32At(lists, at));
        const uint32_t length = U32At(lists, at + 4);
        const size_t name = at + 12;
        layerNames.emplace_back(lists.begin() + long(name + 1), lists.begin() + long(name + 1 + lists[name]));
        at += 8 + length;
    }
    EXPECT_EQ(types, (std::vector<uint32_t>{1, 2, 3, 18, 19}));
    EXPECT_EQ(layerNames, (std::vector<std::string>{"1", "1", "Beds", "1", "1"}));
    EXPECT_EQ(file[preview], 'B');
    EXPECT_EQ(file[preview + 1], 'M');

    auto again = NewDrawing();
    ASSERT_TRUE(Load(*again, file));
    EXPECT_EQ(again->GetListMain()->GetCount(), 5u);
    std::vector<std::string> kinds;
    for (KtDbEntity* e : again->GetListMain()->Entities())
        kinds.push_back(e->GetRuntimeClass().name);
    EXPECT_EQ(kinds, (std::vector<std::string>{"KtDbLine", "KtDbArc", "KtDbCircle", "KtDbEllipse", "KtDbGroup"}));
    EXPECT_EQ(again->ProjectTitle(), "Rose garden");
    EXPECT_EQ(again->GetLightPtr()->GetLight(1)->GetColor(), 0x102030u);
    EXPECT_EQ(again->Guides()->LineCount(), 1);
    EXPECT_EQ(again->Guides()->CircleCount(), 1);
    // The layers, the field and the scene as they were made.
    auto* layersBack = static_cast<KtTbl_LAYER*>(again->GetLayerPtr());
    ASSERT_EQ(layersBack->GetCount(), 3);
    int beds = Hv::kidNotInTable;
    ASSERT_TRUE(layersBack->Search(kStrCmpCase, "Beds", &beds));
    KtLayer bed;
    ASSERT_TRUE(layersBack->GetLayer(beds, bed));
    EXPECT_STREQ(bed.description, "Roses and herbs");
    EXPECT_EQ(bed.state, 0u);
    EXPECT_EQ(bed.colour, 3);
    EXPECT_EQ(bed.order, 2);
    EXPECT_EQ(again->EntityHost()->LayerName(again->CurrentLayer()), "1");
    EXPECT_EQ(again->EntityHost()->LayerName((*std::next(again->GetListMain()->Entities().begin(), 2))->Layer()),
        "Beds");
    int species = Hv::kidNotInTable;
    ASSERT_TRUE(again->GetFieldPtr()->Search(kStrCmpCase, "Species", &species));
    const KtField field = again->EntityHost()->FieldDefinition(species);
    EXPECT_EQ(field.type[0], 1);
    EXPECT_EQ(field.type[1], 40);
    auto* scenesBack = static_cast<KtTbl_SCENE*>(again->GetScenePtr());
    ASSERT_EQ(scenesBack->GetCount(), 1);
    KtGeBox2d rect;
    ASSERT_EQ(scenesBack->GetRowRect(0, rect), 1);
    EXPECT_EQ(rect.Max().x, 40.0);
    EXPECT_EQ(rect.Max().y, 30.0);
    EXPECT_EQ(Save(*again), file);

    // One undo of a change of the reopened drawing gives the same bytes.
    again->UndoOpen("Move");
    auto* line = static_cast<KtDbLine*>(*again->GetListMain()->Entities().begin());
    line->setEndPoint(KtGePoint3d(60, 45, 0));
    ASSERT_NE(Save(*again), file);
    EXPECT_EQ(again->Undo(), 1);
    EXPECT_EQ(Save(*again), file);
}

TEST_F(KtDwgFileTest, ASelectionOnlySaveWithNothingSelectedWritesEmptyListsAndNoPreview)
{
    auto dwg = Garden();
    const Bytes file = Save(*dwg, KtSaveContext::kSaveSelectionOnly);
    const size_t items = HeaderBytes("415", true).size();
    EXPECT_EQ(U32At(file, items), 1u);
    EXPECT_EQ(U32At(file, items + 4 + 4 + 48), 1u); // the empty flag
    EXPECT_EQ(U32At(file, items + 8 + 56), 0u);     // the items end: no preview
    auto again = NewDrawing();
    ASSERT_TRUE(Load(*again, file));
    EXPECT_EQ(again->GetListMain()->GetCount(), 0u);
}

// ---- Header items and preview ---------------------------------------------------------

TEST_F(KtDwgFileTest, HeaderDataCopiesThePartOfAnItemAndKeepsThePosition)
{
    auto dwg = Garden();
    Bytes file = Save(*dwg);
    file.insert(file.begin(), {1, 2, 3}); // the drawing stands behind other bytes
    KtMemFile mem(file);
    mem.Seek(3, PfSeekFrom::Begin);
    KtLoad load(nullptr, &mem);
    uint8_t buffer[100] = {};
    EXPECT_EQ(KtDwg::Load_CAD3D_HeaderData(load, 2, buffer, sizeof buffer), 1);
    EXPECT_EQ(load.GetPosition(), 3u);
    EXPECT_EQ(buffer[0], 'B');
    EXPECT_EQ(buffer[1], 'M');
    EXPECT_EQ(U32At(Bytes(buffer, buffer + 100), 2), 24182u); // the file size
    EXPECT_EQ(U32At(Bytes(buffer, buffer + 100), 10), 118u);  // the pixels' offset
    EXPECT_EQ(U32At(Bytes(buffer, buffer + 100), 14), 40u);
    EXPECT_EQ(KtDwg::Load_CAD3D_HeaderData(load, 3, buffer, sizeof buffer), 0);
    EXPECT_EQ(load.GetPosition(), 3u);

    double extent[7] = {};
    EXPECT_EQ(KtDwg::Load_CAD3D_HeaderData(load, 1, extent, 56), 1);
    KtGeExtent own;
    ASSERT_TRUE(dwg->GetExtent(own, false));
    EXPECT_DOUBLE_EQ(extent[0], own.Min().x);
    EXPECT_DOUBLE_EQ(extent[4], own.Max().y);
    EXPECT_EQ(load.GetPosition(), 3u);
}

TEST_F(KtDwgFileTest, ThePreviewIsAFourBitPictureOfTheDrawingAndTheSheetColourStays)
{
    KtIni::SetIndex(kSheetColor, 3, false);
    auto dwg = Garden();
    const std::string path = Write("garden.vdn", Save(*dwg));
    EXPECT_EQ(KtIni::GetIndex(kSheetColor), 3);

    char message[256] = "unchanged";
    PfImage image = KtDwg::Load_CAD3D_Preview(path.c_str(), message, sizeof message);
    ASSERT_EQ(image.Width(), 256);
    ASSERT_EQ(image.Height(), 188);
    EXPECT_STREQ(message, "unchanged");
    int white = 0, dark = 0;
    for (int y = 0; y < 188; ++y)
        for (int x = 0; x < 256; ++x) {
            const PfRgba p = image.Pixel(x, y);
            white += p.r == 255 && p.g == 255 && p.b == 255;
            dark += p.r == 0 && p.g == 0 && p.b == 0;
        }
    // White paper with the black lines of the entities on it.
    EXPECT_GT(white, 256 * 188 / 2);
    EXPECT_GT(dark, 100);
    EXPECT_EQ(white + dark, 256 * 188);
}

TEST_F(KtDwgFileTest, ThePreviewReaderSaysWhyThereIsNone)
{
    auto empty = NewDrawing();
    Bytes bad = HeaderBytes("41a", true);
    PutU32(bad, 0);
    struct Case {
        std::string path;
        unsigned id;
    } cases[] = {
        {(m_folder / "missing.vdn").string(), 8703},
        {Write("empty.vdn", Save(*empty)), 9875},
        {Write("old.vdn", bad), 9877},
        {Write("text.txt", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w'}), 9878},
    };
    for (const Case& c : cases) {
        char message[256] = "";
        EXPECT_TRUE(KtDwg::Load_CAD3D_Preview(c.path.c_str(), message, sizeof message).IsEmpty());
        EXPECT_EQ(message, Text(c.id)) << c.path;
    }
    EXPECT_EQ(Text(8703), "Can't open file!");
    EXPECT_EQ(Text(9875), "No preview available.");
    EXPECT_EQ(Text(9877), "Old file version, no preview available.");
    EXPECT_EQ(Text(9878), "Preview not supported for this file type.");
}

// What the filter catalogue's native descriptors are given: this file's
// filter, and its preview reader with the reason when there is none.
TEST_F(KtDwgFileTest, TheCatalogueIsGivenThisFilterAndItsPreview)
{
    KtNativeFile native = KtFilterCADNativeFile();
    ASSERT_TRUE(native.makeFilter && native.preview);
    std::unique_ptr<KtDocFilter> filter = native.makeFilter();
    ASSERT_NE(dynamic_cast<KtFilter_CAD*>(filter.get()), nullptr);

    auto dwg = Garden();
    const std::string garden = Write("garden.vdn", Save(*dwg));
    std::string message = "unchanged";
    std::unique_ptr<PfImage> image = native.preview(garden.c_str(), message);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Width(), 256);
    EXPECT_EQ(image->Height(), 188);
    EXPECT_EQ(message, "unchanged");

    const std::string text = Write("text.txt", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w'});
    EXPECT_EQ(native.preview(text.c_str(), message), nullptr);
    EXPECT_EQ(message, "Preview not supported for this file type.");
}

TEST_F(KtDwgFileTest, TheBmpWriterKeepsEachPaletteColourWhereItWasDrawn)
{
    // Three by two pixels: each of the 16 colours decodes back to itself.
    for (int base = 0; base < kPreviewColours; base += 6) {
        uint32_t words[2][4] = {};
        for (int i = 0; i < 6; ++i)
            words[i / 3][i % 3] = kPreviewPalette[(base + i) % kPreviewColours];
        const Bytes bmp = KtPreviewWriteBmp(reinterpret_cast<const uint8_t*>(words), 16, 3, 2);
        EXPECT_EQ(bmp.size(), 14u + 40 + 64 + 2 * 4);
        PfImage image;
        ASSERT_EQ(image.LoadBmp(bmp), PfBmpStatus::Ok);
        for (int i = 0; i < 6; ++i) {
            const uint32_t rgb = kPreviewPalette[(base + i) % kPreviewColours];
            const PfRgba p = image.Pixel(i % 3, i / 3);
            EXPECT_EQ(p.r, (rgb >> 16) & 0xFF);
            EXPECT_EQ(p.g, (rgb >> 8) & 0xFF);
            EXPECT_EQ(p.b, rgb & 0xFF);
        }
    }
    // Other colours go to the nearest entry.
    EXPECT_EQ(KtPreviewNearest(0xFEFEFE), 15);
    EXPECT_EQ(KtPreviewNearest(0x101010), 0);
    EXPECT_EQ(KtPreviewNearest(0xB0B0B0), 7);
    EXPECT_EQ(KtPreviewNearest(0xE00010), 9);
    std::vector<uint32_t> page(256 * 188, 0xFFFFFF);
    EXPECT_EQ(KtPreviewWriteBmp(reinterpret_cast<const uint8_t*>(page.data()), 1024, 256, 188).size(), 24182u);
}

TEST_F(KtDwgFileTest, ThePreviewGoesToAFileAsTheSameImageAndTheSheetColourStaysOnFailure)
{
    KtIni::SetIndex(kSheetColor, 5, false);
    auto dwg = Garden();
    const Bytes file = Save(*dwg);
    const size_t item = HeaderBytes("415", true).size() + 8 + 56;
    ASSERT_EQ(U32At(file, item), 2u);
    const Bytes inFile(file.begin() + long(item + 8), file.begin() + long(item + 8 + 24182));

    PfMemFile image;
    ASSERT_TRUE(dwg->SavePreviewBitmap(nullptr, &image, 256, 188, nullptr));
    EXPECT_EQ(image.GetData(), inFile);
    EXPECT_EQ(KtIni::GetIndex(kSheetColor), 5);

    // No picture of a size that cannot be made, and nothing written.
    PfMemFile none;
    EXPECT_FALSE(dwg->SavePreviewBitmap(nullptr, &none, 0, 188, nullptr));
    EXPECT_TRUE(none.GetData().empty());
    EXPECT_EQ(KtIni::GetIndex(kSheetColor), 5);
    // A drawing without an extent and no box: nothing either.
    auto empty = NewDrawing();
    EXPECT_FALSE(empty->SavePreviewBitmap(nullptr, &none, 256, 188, nullptr));
    // With a box of its own an empty drawing is white paper.
    const KtGeBox2d box(0, 0, 10, 10);
    ASSERT_TRUE(empty->SavePreviewBitmap(nullptr, &none, 256, 188, &box));
    PfImage paper;
    ASSERT_EQ(paper.LoadBmp(none.GetData()), PfBmpStatus::Ok);
    EXPECT_EQ(paper, PfImage(256, 188, PfRgba{255, 255, 255, 255}));
}

TEST_F(KtDwgFileTest, MergingAddsTheEntitiesAndKeepsTheDrawingsOwnVariables)
{
    auto garden = Garden();
    const Bytes file = Save(*garden);
    auto dwg = NewDrawing();
    dwg->SetProjectTitle("Courtyard");
    dwg->GetListMain()->Add(new KtDbLine(KtGePoint3d(5, 5, 0), KtGePoint3d(6, 6, 0)));
    const uint32_t before = dwg->GetListMain()->Head()->GetUID();
    ASSERT_TRUE(Load(*dwg, file, KtLoad::kLoadMerge));
    EXPECT_EQ(dwg->GetListMain()->GetCount(), 6u);
    EXPECT_EQ(dwg->ProjectTitle(), "Courtyard");
    EXPECT_EQ(dwg->GetListMain()->Head()->GetUID(), before);
    std::set<uint32_t> uids;
    for (KtDbEntity* e : dwg->GetListMain()->Entities())
        uids.insert(e->GetUID());
    EXPECT_EQ(uids.size(), 6u);
    EXPECT_FALSE(uids.count(0));
}

// ---- Damaged files ---------------------------------------------------------------------

TEST_F(KtDwgFileTest, ATableOfAnUnknownClassIsSkippedByItsLength)
{
    auto dwg = Garden();
    const Bytes file = Save(*dwg);
    size_t end = 0;
    const std::vector<Record> records = Records(file, end);
    ASSERT_GE(records.size(), 2u);
    Bytes spliced(file.begin(), file.begin() + long(records[1].at));
    PutU32(spliced, 12);
    PutStr(spliced, "Planting Plan");
    spliced.insert(spliced.end(), 12, 0xEE);
    spliced.insert(spliced.end(), file.begin() + long(records[1].at), file.end());

    ExpectReadsAs(spliced, file);
}

TEST_F(KtDwgFileTest, ARecordLongerThanItsBodyIsLeftAtItsEnd)
{
    auto dwg = Garden();
    const Bytes file = Save(*dwg);
    size_t end = 0;
    const std::vector<Record> records = Records(file, end);
    // Four bytes behind the light record's body, counted in its length.
    const size_t light = RecordOf(records, "Light Sources");
    ASSERT_LT(light, records.size());
    ASSERT_LT(light + 1, records.size());
    Bytes padded(file.begin(), file.begin() + long(records[light + 1].at));
    padded.insert(padded.end(), {0xDE, 0xAD, 0xBE, 0xEF});
    padded.insert(padded.end(), file.begin() + long(records[light + 1].at), file.end());
    const uint32_t length = U32At(file, records[light].at) + 4;
    std::memcpy(&padded[records[light].at], &length, 4);

    ExpectReadsAs(padded, file);
}

TEST_F(KtDwgFileTest, AWrongLengthOnABodyReadWholeLosesNoTable)
{
    // Every record of the garden, its length made 0xFFFFFFFF, 3 too short
    // or 7 too long: each body reads itself to its own end, the reader goes
    // on where the next record begins, and the drawing is the file's.
    auto dwg = Garden();
    const Bytes file = Save(*dwg);
    size_t end = 0;
    const std::vector<Record> records = Records(file, end);
    ASSERT_GE(records.size(), 8u);
    for (const Record& r : records) {
        for (const int64_t change : {int64_t(-1), int64_t(-3), int64_t(7)}) {
            Bytes damaged = file;
            const uint32_t length = change == -1 ? 0xFFFFFFFFu : uint32_t(int64_t(r.body.size()) + change);
            std::memcpy(&damaged[r.at], &length, 4);
            ASSERT_NO_FATAL_FAILURE(ExpectReadsAs(damaged, file, r.cls + " " + std::to_string(change)));
        }
    }
}

TEST_F(KtDwgFileTest, ALengthOfZeroBeforeARecordEndsNothing)
{
    // A record's length damaged to 0 reads as the end of the records; but a
    // table's class follows it, and the records after it are still there.
    // The body is read to its own end as for any wrong length, and the
    // drawing is the file's.
    auto dwg = Garden();
    const Bytes file = Save(*dwg);
    size_t end = 0;
    const std::vector<Record> records = Records(file, end);
    for (const Record& r : records) {
        Bytes damaged = file;
        const uint32_t zero = 0;
        std::memcpy(&damaged[r.at], &zero, 4);
        auto again = NewDrawing();
        m_out.Clear();
        ASSERT_TRUE(Load(*again, damaged)) << r.cls;
        EXPECT_TRUE(m_out.boxes.empty()) << r.cls;
        EXPECT_FALSE(again->ReadIncomplete()) << r.cls;
        EXPECT_EQ(again->GetListMain()->GetCount(), 5u) << r.cls;
        EXPECT_EQ(Save(*again), file) << r.cls;
    }
    // Bytes behind the end of the records that begin no record are no
    // drawing's: they are left unread.
    Bytes padded = file;
    padded.insert(padded.end(), 16, 0);
    ExpectReadsAs(padded, file);
}

TEST_F(KtDwgFileTest, ABodyThatRunsPastItsRecordIsReportedAndTheNextRecordIsReadFromItsStart)
{
    // The layers claim one byte less and the byte behind them is not where
    // a record begins: the next record is read from its own start.
    auto dwg = Garden();
    Bytes file = Save(*dwg);
    size_t end = 0;
    const std::vector<Record> records = Records(file, end);
    const size_t layer = RecordOf(records, "Layer");
    ASSERT_LT(layer + 1, records.size());
    Bytes spliced(file.begin(), file.begin() + long(records[layer + 1].at));
    spliced.push_back(0xEE); // read by no one: the layers' length counts it
    spliced.insert(spliced.end(), file.begin() + long(records[layer + 1].at), file.end());
    const uint32_t longer = uint32_t(records[layer].body.size()) + 1;
    std::memcpy(&spliced[records[layer].at], &longer, 4);
    ASSERT_NO_FATAL_FAILURE(ExpectReadsAs(spliced, file, "an unread byte before the record's end is passed over"));
    // Now the fields claim 2 bytes less than their body: their body takes
    // the next record's first bytes, then the reader goes back to where the
    // record's length says the next one begins, which is no record.
    const size_t field = RecordOf(records, "Field");
    ASSERT_LT(field + 1, records.size());
    Bytes overrun(file.begin(), file.begin() + long(records[field].at));
    PutU32(overrun, uint32_t(records[field].body.size()) - 2);
    PutStr(overrun, "Field");
    overrun.insert(overrun.end(), records[field].body.begin(), records[field].body.end() - 2);
    overrun.insert(overrun.end(), file.begin() + long(records[field + 1].at), file.end());
    auto again = NewDrawing();
    m_out.Clear();
    ASSERT_TRUE(Load(*again, overrun));
    ASSERT_EQ(m_out.boxes.size(), 1u);
    EXPECT_NE(m_out.boxes[0].text.find("Unexpected end-of-file reading Untitled."), std::string::npos)
        << m_out.boxes[0].text;
    EXPECT_TRUE(again->ReadIncomplete());
}

// The records of the user line styles and hatches, the user coordinate
// systems and the report definitions, written by hand from their layouts.
std::map<std::string, Bytes> KeptRecordsByHand()
{
    KtTestBytes style, hatch, ucs, report;
    // Name; file name, description, origin, delta, loop length, segments.
    auto lineStyle = [](KtTestBytes& b, const std::string& file, const std::string& description) {
        b.str(file).str(description).f64(0).f64(0).f64(0).f64(0.5).f64(1.5).i32(3).f64(1).f64(-0.25).f64(0.25);
    };
    style.str("Garden edge");
    lineStyle(style, "garden.lin", "Long dash, dot");
    style.str("");
    // The row's name; the pattern's name, description, file name, flag, one
    // hatch line (a line style and its angle); then a picture pattern: no
    // lines, six bytes of picture.
    hatch.str("Brick").str("Brick").str("Brick courses").str("garden.pat").i32(1).i32(1);
    lineStyle(hatch, "", "course");
    hatch.f64(0.7853981633974483);
    hatch.str("Gravel").str("Gravel").str("Loose gravel").str("").i32(0).i32(0).u32(6);
    hatch.u8(1).u8(2).u8(3).u8(4).u8(5).u8(6);
    hatch.str("");
    // Name, a reserved word, the matrix row after row.
    ucs.str("Terrace").i32(0);
    for (int i = 0; i < 16; ++i)
        ucs.f64(i % 5 == 0 ? 1.0 : i == 3 ? 12.5 : 0.0);
    ucs.str("");
    // One definition: title, footer, selection, type, two columns of kind,
    // field name, title, width and edit.
    report.u32(1).str("Plants").str("Spring").str("type=shrub").u32(0).u32(2);
    report.u32(1).str("").str("Name").u32(120).u32(0);
    report.u32(6).str("Species").str("Species").u32(80).u32(1);
    return {{"Style", style.data}, {"Hatch Style", hatch.data}, {"User Coordinate System", ucs.data},
        {"Report", report.data}};
}

TEST_F(KtDwgFileTest, StylesHatchesCoordinateSystemsAndReportsAreReadAndWrittenBackWhole)
{
    // The garden with the four records put in at their table's place: it
    // opens without a word; the coordinate systems and reports save to the
    // same bytes, the styles and hatches once entities use them.
    auto dwg = Garden();
    const Bytes file = Save(*dwg);
    size_t end = 0;
    const std::vector<Record> records = Records(file, end);
    auto idOf = [&](const std::string& cls) {
        char text[256];
        for (int id = 0; id < m_tables->GetCount(); ++id)
            if (m_tables->GetTableClass(id, text, sizeof text) && cls == text)
                return id;
        return -1;
    };
    std::map<int, std::pair<std::string, Bytes>> byId;
    for (const Record& r : records)
        byId[idOf(r.cls)] = {r.cls, r.body};
    ASSERT_EQ(byId.count(idOf("Report")), 1u) << "a new drawing writes its report record";
    EXPECT_EQ(byId[idOf("Report")].second, (Bytes{0, 0, 0, 0}));
    for (const auto& [cls, body] : KeptRecordsByHand())
        byId[idOf(cls)] = {cls, body};
    Bytes spliced(file.begin(), file.begin() + long(records.front().at));
    for (const auto& [id, record] : byId) {
        ASSERT_GE(id, 0) << record.first;
        PutU32(spliced, uint32_t(record.second.size()));
        PutStr(spliced, record.first);
        spliced.insert(spliced.end(), record.second.begin(), record.second.end());
    }
    PutU32(spliced, 0);

    auto again = NewDrawing();
    m_out.Clear();
    ASSERT_TRUE(Load(*again, spliced));
    EXPECT_TRUE(m_out.boxes.empty()) << m_out.boxes.front().text;
    EXPECT_FALSE(again->ReadIncomplete());
    EXPECT_EQ(again->GetListMain()->GetCount(), 5u);
    // Nothing uses the user style and hatches yet: their records are left
    // out, every other record is the one given.
    auto expectRecords = [&](const Bytes& saved, const std::set<std::string>& leftOut) {
        std::vector<Record> given;
        for (const Record& r : Records(spliced, end))
            if (!leftOut.count(r.cls))
                given.push_back(r);
        const std::vector<Record> back = Records(saved, end);
        std::string backClasses, givenClasses;
        for (const Record& r : back)
            backClasses += r.cls + "; ";
        for (const Record& r : given)
            givenClasses += r.cls + "; ";
        ASSERT_EQ(backClasses, givenClasses);
        for (size_t i = 0; i < back.size(); ++i)
            EXPECT_EQ(back[i].body, given[i].body) << given[i].cls;
    };
    expectRecords(Save(*again), {"Style", "Hatch Style"});
    // A line in the style, with the line hatch, and a second line with the
    // picture hatch: both records are written as they were given.
    int edge = 0, brick = 0, gravel = 0;
    ASSERT_TRUE(again->GetTablePtr(kTblIdStyle)->ParseName("garden EDGE", &edge));
    ASSERT_TRUE(again->GetTablePtr(kTblIdHatchStyle)->ParseName("Brick", &brick));
    ASSERT_TRUE(again->GetTablePtr(kTblIdHatchStyle)->ParseName("Gravel", &gravel));
    std::vector<KtDbEntity*> entities;
    for (KtDbEntity* e : again->GetListMain()->Entities())
        entities.push_back(e);
    ASSERT_GE(entities.size(), 2u);
    entities[0]->SetPen(again->EntityHost()->Merge(0, 0, edge), false);
    entities[0]->SetPattern(2, brick);
    entities[1]->SetPattern(2, gravel);
    const Bytes saved = Save(*again);
    std::map<std::string, Bytes> savedBodies;
    for (const Record& r : Records(saved, end))
        savedBodies[r.cls] = r.body;
    for (const auto& [cls, body] : KeptRecordsByHand())
        EXPECT_EQ(savedBodies[cls], body) << cls;
    auto used = NewDrawing();
    ASSERT_TRUE(Load(*used, saved));
    EXPECT_EQ(Save(*used), saved);

    // A selection-only save writes the report record as the count 0 alone.
    const Bytes selection = Save(*again, KtSaveContext::kSaveSelectionOnly);
    bool report = false;
    for (const Record& r : Records(selection, end))
        if (r.cls == "Report") {
            report = true;
            EXPECT_EQ(r.body, (Bytes{0, 0, 0, 0}));
        }
    EXPECT_TRUE(report);

    // Merged into a drawing that has them, the names it holds (case
    // ignored) keep their own definitions and the new ones are added.
    KtTestBytes more;
    more.u32(2).str("PLANTS").str("Other").str("").u32(1).u32(0).str("Trees").str("").str("").u32(0).u32(0);
    Bytes merged(file.begin(), file.begin() + long(records.front().at));
    PutU32(merged, uint32_t(more.data.size()));
    PutStr(merged, "Report");
    merged.insert(merged.end(), more.data.begin(), more.data.end());
    PutU32(merged, 0);
    ASSERT_TRUE(Load(*again, merged, KtLoad::kLoadMerge));
    KtTbl* reports = again->GetTablePtr(kTblIdReport);
    ASSERT_EQ(reports->GetCount(), 2);
    EXPECT_EQ(reports->GetRowName(0), "Plants");
    EXPECT_EQ(reports->GetRowName(1), "Trees");
}

TEST_F(KtDwgFileTest, ATableThatCannotReadItsRecordIsToldWithTheFilesName)
{
    // The width table keeps no record of its own: a record of its class is
    // told once, with the file's name before the table's words, and passed
    // over.
    auto dwg = Garden();
    const Bytes file = Save(*dwg);
    size_t end = 0;
    const std::vector<Record> records = Records(file, end);
    Bytes spliced(file.begin(), file.begin() + long(records.back().at));
    PutU32(spliced, 3);
    PutStr(spliced, "Width");
    spliced.insert(spliced.end(), {1, 2, 3});
    spliced.insert(spliced.end(), file.begin() + long(records.back().at), file.end());
    KtMemFile mem(spliced);
    mem.SetFilePath((m_folder / "Pond.vdn").string());
    auto again = NewDrawing();
    m_out.Clear();
    KtLoad load(again->EntityHost(), &mem, 0);
    ASSERT_TRUE(again->Load_CAD3D(load));
    ASSERT_EQ(m_out.boxes.size(), 1u);
    EXPECT_EQ(m_out.boxes[0].text.rfind("Pond.vdn: Invalid Table Type\n", 0), 0u) << m_out.boxes[0].text;
    EXPECT_NE(m_out.boxes[0].text.find("The record \"Width\" is read only in part."), std::string::npos);
    EXPECT_EQ(again->Guides()->LineCount(), 1) << "the record after it is read";
}

TEST_F(KtDwgFileTest, AnImageRecordIsPassedOverWithoutAWord)
{
    // The image block, written by hand: the count, then a linked picture
    // (its name, embedded 0) and an embedded one (its name, embedded 1, the
    // size and that many bytes of picture). Nothing writes it; a file that
    // holds it opens whole and saves without it.
    auto dwg = Garden();
    const Bytes file = Save(*dwg);
    size_t end = 0;
    Records(file, end);
    const size_t last = end - 4; // the zero length that ends the records
    KtTestBytes images;
    images.u32(2).str("/nowhere/pond.bmp").u8(0).str("roses.bmp").u8(1).u32(6);
    images.u8(0x42).u8(0x4D).u8(3).u8(4).u8(5).u8(6);
    for (const int64_t change : {int64_t(0), int64_t(-1), int64_t(-3), int64_t(7)}) {
        Bytes spliced(file.begin(), file.begin() + long(last));
        const uint32_t length = change == -1 ? 0xFFFFFFFFu : uint32_t(int64_t(images.data.size()) + change);
        PutU32(spliced, length);
        PutStr(spliced, "Image");
        spliced.insert(spliced.end(), images.data.begin(), images.data.end());
        spliced.insert(spliced.end(), file.begin() + long(last), file.end());
        ASSERT_NO_FATAL_FAILURE(ExpectReadsAs(spliced, file, std::to_string(change)));
    }
    // Cut inside the pixels, the file is damaged.
    Bytes cut(file.begin(), file.begin() + long(last));
    PutU32(cut, uint32_t(images.data.size()));
    PutStr(cut, "Image");
    cut.insert(cut.end(), images.data.begin(), images.data.end() - 3);
    auto again = NewDrawing();
    m_out.Clear();
    ASSERT_TRUE(Load(*again, cut));
    EXPECT_EQ(m_out.boxes.size(), 1u);
    EXPECT_TRUE(again->ReadIncomplete());
}

TEST_F(KtDwgFileTest, AHeaderItemPastTheEndRefusesTheFile)
{
    Bytes file = HeaderBytes("415", true);
    PutU32(file, 7);
    PutU32(file, 0xFFFFFFFFu);
    PutU32(file, 0);
    auto dwg = NewDrawing();
    EXPECT_THROW(Load(*dwg, file), KtFileException);
    KtMemFile mem(file);
    KtLoad load(nullptr, &mem);
    uint8_t buffer[8];
    EXPECT_EQ(KtDwg::Load_CAD3D_HeaderData(load, 7, buffer, sizeof buffer), 0);
    EXPECT_EQ(load.GetPosition(), 0u);
}

TEST_F(KtDwgFileTest, AnEntityCountBeyondTheRecordIsReportedOnceAndTheTablesAfterItAreRead)
{
    auto dwg = Garden();
    Bytes file = Save(*dwg);
    size_t end = 0;
    const std::vector<Record> records = Records(file, end);
    const size_t lists = RecordOf(records, "Entity List");
    ASSERT_LT(lists, records.size());
    // The body: "Main", its kind, then its count.
    const size_t count = records[lists].at + 4 + 1 + std::string("Entity List").size() + 5 + 4;
    ASSERT_EQ(U32At(file, count), 5u);
    const uint32_t huge = 0x80000000u;
    std::memcpy(&file[count], &huge, 4);

    auto again = NewDrawing();
    m_out.Clear();
    ASSERT_TRUE(Load(*again, file));
    ASSERT_EQ(m_out.boxes.size(), 1u);
    // The user's words, naming the file, not the stream's.
    EXPECT_EQ(m_out.boxes[0].text.rfind("Unexpected end-of-file reading Untitled.\n", 0), 0u) << m_out.boxes[0].text;
    EXPECT_EQ(m_out.boxes[0].text.find("stream"), std::string::npos) << m_out.boxes[0].text;
    EXPECT_TRUE(again->ReadIncomplete());
    EXPECT_TRUE(again->GetListMain()->IsEmpty());
    bool guidesAfter = false;
    for (size_t i = lists + 1; i < records.size(); ++i)
        guidesAfter = guidesAfter || records[i].cls == "Guidelines";
    ASSERT_TRUE(guidesAfter);
    EXPECT_EQ(again->Guides()->LineCount(), 1);
}

TEST_F(KtDwgFileTest, APreviewItemShorterThanItsPictureIsNoPreviewAndTheFileStillOpens)
{
    auto dwg = Garden();
    const Bytes file = Save(*dwg);
    const size_t item = HeaderBytes("415", true).size() + 8 + 56;
    ASSERT_EQ(U32At(file, item), 2u);
    Bytes cut(file.begin(), file.begin() + long(item + 4));
    PutU32(cut, 100);
    cut.insert(cut.end(), file.begin() + long(item + 8), file.begin() + long(item + 8 + 100));
    cut.insert(cut.end(), file.begin() + long(item + 8 + 24182), file.end());

    char message[256] = "";
    EXPECT_TRUE(KtDwg::Load_CAD3D_Preview(Write("cut.vdn", cut).c_str(), message, sizeof message).IsEmpty());
    EXPECT_EQ(std::string(message), "No preview available.");
    auto again = NewDrawing();
    ASSERT_TRUE(Load(*again, cut));
    EXPECT_EQ(again->GetListMain()->GetCount(), 5u);
}

TEST_F(KtDwgFileTest, CancellingStopsTheReadWithTheMessageNamingTheFile)
{
    auto dwg = Garden();
    const Bytes file = Save(*dwg);
    auto again = NewDrawing();
    again->Host().cancel = true;
    try {
        Load(*again, file);
        FAIL() << "not cancelled";
    } catch (const KtFileException& e) {
        EXPECT_EQ(std::string(e.what()), "User cancelled File Open of Untitled.");
    }
    // The same from the progress window, which shows the percentage read.
    auto third = NewDrawing();
    m_out.Clear();
    m_out.cancelAtStep = 1;
    EXPECT_THROW(Load(*third, file), KtFileException);
    ASSERT_GE(m_out.progress.size(), 2u);
    EXPECT_EQ(m_out.progress[0], "step 0");
    m_out.cancelAtStep = -1;
}

TEST_F(KtDwgFileTest, EntitiesReadWithoutAUidOrWithOneTakenGetFreshOnes)
{
    auto dwg = Garden();
    int i = 0;
    for (KtDbEntity* e : dwg->GetListMain()->Entities())
        e->SetUID(i++ < 2 ? 7 : 0);
    auto again = NewDrawing();
    ASSERT_TRUE(Load(*again, Save(*dwg)));
    std::set<uint32_t> uids;
    for (KtDbEntity* e : again->GetListMain()->Entities()) {
        EXPECT_NE(e->GetUID(), 0u);
        uids.insert(e->GetUID());
        EXPECT_LE(e->GetUID(), again->DBLastUID());
    }
    EXPECT_EQ(uids.size(), 5u);
    EXPECT_TRUE(uids.count(7));
}

// ---- Through the document workers ----------------------------------------------------

class NativeHost : public KtDocHost {
public:
    KtDocFilter* Filter(int32_t index) override { return index == 0 ? &filter : nullptr; }
    int32_t NativeFilter() override { return 0; }
    KtFilter_CAD filter;
};

TEST_F(KtDwgFileTest, TheNativeFilterSavesSafelyAndOpensThroughTheWorkers)
{
    NativeHost host;
    KtDocHost* before = KtSetDocHost(&host);
    const std::string path = (m_folder / "plan.vdn").string();
    auto dwg = Garden();
    {
        KtCFile file;
        ASSERT_TRUE(file.Open(path, PfFile::kModeWrite | PfFile::kModeCreate));
        KtDwgFileInfo info;
        info.file = &file;
        info.path = path;
        info.filter = 0;
        EXPECT_EQ(dwg->Save(&info), 1);
        file.Close();
    }
    {
        KtCFile file;
        ASSERT_TRUE(file.Open(path, PfFile::kModeRead));
        KtDwgFileInfo info;
        info.file = &file;
        info.path = path;
        info.filter = 0;
        auto again = NewDrawing();
        EXPECT_EQ(again->Open(&info), 1);
        EXPECT_EQ(again->GetListMain()->GetCount(), 5u);
    }

    // A newer file: 10564 once, then the open fails with a message, and the
    // file stays as it was.
    Bytes newer = HeaderBytes("416", true);
    PutU32(newer, 0);
    PutU32(newer, 0);
    const std::string future = Write("future.vdn", newer);
    {
        KtCFile file;
        ASSERT_TRUE(file.Open(future, PfFile::kModeRead));
        KtDwgFileInfo info;
        info.file = &file;
        info.path = future;
        info.filter = 0;
        auto again = NewDrawing();
        m_out.Clear();
        EXPECT_EQ(again->Open(&info), 0);
        int newerBoxes = 0;
        for (const PfMessageRequest& box : m_out.boxes)
            newerBoxes += box.text.find("newer than that supported by this version of Vozuruz") != std::string::npos;
        EXPECT_EQ(newerBoxes, 1);
        EXPECT_EQ(m_out.boxes.size(), 1u); // and nothing more for the failed open
        EXPECT_TRUE(again->GetListMain()->IsEmpty());
    }
    KtSetDocHost(before);
}

TEST_F(KtDwgFileTest, ADrawingCutAnywhereInItsEntityListOpensReadOnlyWithTheEntitiesBeforeTheCut)
{
    NativeHost host;
    KtDocHost* before = KtSetDocHost(&host);
    auto dwg = Garden();
    const Bytes file = Save(*dwg);
    size_t end = 0;
    const Record* lists = nullptr;
    const std::vector<Record> records = Records(file, end);
    for (const Record& r : records)
        if (r.cls == "Entity List")
            lists = &r;
    ASSERT_NE(lists, nullptr);
    // The main list's entity records, walked by their lengths: where each
    // one ends in the file.
    const size_t body = lists->at + 4 + 1 + lists->cls.size();
    ASSERT_EQ(U32At(file, body + 9), 5u);
    std::vector<size_t> ends;
    for (size_t at = body + 13; ends.size() < 5;) {
        at += 8 + U32At(file, at + 4);
        ends.push_back(at);
    }
    const std::vector<std::string> kinds{"KtDbLine", "KtDbArc", "KtDbCircle", "KtDbEllipse", "KtDbGroup"};
    const std::string path = (m_folder / "Rose garden.vdn").string();
    for (size_t cut = lists->at; cut <= body + lists->body.size(); ++cut) {
        auto again = NewDrawing();
        ASSERT_EQ(OpenBytes(*again, Bytes(file.begin(), file.begin() + long(cut)), path), 1) << cut;
        size_t whole = 0;
        while (whole < ends.size() && ends[whole] <= cut)
            ++whole;
        std::vector<std::string> read;
        for (KtDbEntity* e : again->GetListMain()->Entities())
            read.push_back(e->GetRuntimeClass().name);
        EXPECT_EQ(read, std::vector<std::string>(kinds.begin(), kinds.begin() + long(whole))) << cut;
        EXPECT_EQ(again->IsReadOnly(), 1) << cut;
        ASSERT_EQ(m_out.boxes.size(), 1u) << cut;
        EXPECT_NE(m_out.boxes[0].text.find("Rose garden.vdn"), std::string::npos) << m_out.boxes[0].text;
        EXPECT_NE(m_out.boxes[0].text.find("opened read-only"), std::string::npos) << m_out.boxes[0].text;
    }
    // The whole file opens as it is, writable, without a word.
    auto whole = NewDrawing();
    ASSERT_EQ(OpenBytes(*whole, file, path), 1);
    EXPECT_EQ(whole->IsReadOnly(), 0);
    EXPECT_TRUE(m_out.boxes.empty());
    KtSetDocHost(before);
}

TEST_F(KtDwgFileTest, EntitiesOfKindsThisBuildDoesNotKnowAreToldOnceAndTheDrawingIsReadOnly)
{
    NativeHost host;
    KtDocHost* before = KtSetDocHost(&host);
    auto dwg = Garden();
    Bytes file = Save(*dwg);
    size_t end = 0;
    for (const Record& r : Records(file, end))
        if (r.cls == "Entity List") {
            // The arc and the ellipse become kinds 21 and 30, which no class
            // reads; the rest of the list is read behind them.
            const size_t first = r.at + 4 + 1 + r.cls.size() + 13;
            const size_t arc = first + 8 + U32At(file, first + 4);
            const size_t circle = arc + 8 + U32At(file, arc + 4);
            const size_t ellipse = circle + 8 + U32At(file, circle + 4);
            const uint32_t k21 = 21, k30 = 30;
            std::memcpy(&file[arc], &k21, 4);
            std::memcpy(&file[ellipse], &k30, 4);
        }
    const std::string path = (m_folder / "Later.vdn").string();
    auto again = NewDrawing();
    ASSERT_EQ(OpenBytes(*again, file, path), 1);
    std::vector<std::string> read;
    for (KtDbEntity* e : again->GetListMain()->Entities())
        read.push_back(e->GetRuntimeClass().name);
    EXPECT_EQ(read, (std::vector<std::string>{"KtDbLine", "KtDbCircle", "KtDbGroup"}));
    EXPECT_EQ(again->IsReadOnly(), 1);
    ASSERT_EQ(m_out.boxes.size(), 1u);
    EXPECT_NE(m_out.boxes[0].text.find("Later.vdn"), std::string::npos) << m_out.boxes[0].text;
    EXPECT_NE(m_out.boxes[0].text.find("Objects of kinds this program does not know are left out: 2."),
        std::string::npos)
        << m_out.boxes[0].text;
    KtSetDocHost(before);
}

// An entity read whole whose geometry no drawing holds (a coordinate far
// out of range, no size) is left out of its list; the drawing then holds
// less than its file and opens as a damaged one does: read-only, with one
// message naming the file and the loss, so that no save drops the entity
// for good. The lists here are written through the entities, which keep
// any coordinate.
TEST_F(KtDwgFileTest, EntitiesWhoseGeometryNoDrawingHoldsAreToldAndTheDrawingOpensReadOnly)
{
    NativeHost host;
    KtDocHost* before = KtSetDocHost(&host);
    struct Case {
        const char* name;
        KtGePoint3d from, to; // the second of three lines, or of a group's two
        bool inGroup;
        size_t kept;          // entities of the main list read
        size_t members;       // of the group, when there is one
    };
    const Case cases[] = {
        {"a line at y 1e20", {0, 1e20, 0}, {10, 1e20, 0}, false, 2, 0},
        {"a line of no length", {4, 4, 0}, {4, 4, 0}, false, 2, 0},
        {"a group's line at x -1e20", {-1e20, 0, 0}, {-1e20, 5, 0}, true, 3, 1},
    };
    for (const Case& c : cases) {
        auto dwg = NewDrawing();
        KtDbList* main = dwg->GetListMain();
        main->Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0)));
        if (c.inGroup) {
            auto* group = new KtDbGroup;
            main->Add(group);
            group->GetEntList()->Add(new KtDbLine(KtGePoint3d(1, 1, 0), KtGePoint3d(2, 2, 0)));
            group->GetEntList()->Add(new KtDbLine(c.from, c.to));
        } else {
            main->Add(new KtDbLine(c.from, c.to));
        }
        main->Add(new KtDbLine(KtGePoint3d(0, 5, 0), KtGePoint3d(10, 5, 0)));
        const Bytes file = Save(*dwg);
        const std::string path = (m_folder / "Far line.vdn").string();
        auto again = NewDrawing();
        ASSERT_EQ(OpenBytes(*again, file, path), 1) << c.name;
        EXPECT_EQ(again->GetListMain()->GetCount(), c.kept) << c.name;
        if (c.inGroup) {
            KtDbEntity* group = again->GetListMain()->Next(again->GetListMain()->Head());
            ASSERT_NE(group, nullptr) << c.name;
            ASSERT_NE(group->GetEntList(0), nullptr) << c.name;
            EXPECT_EQ(group->GetEntList(0)->GetCount(), c.members) << c.name;
        }
        EXPECT_TRUE(again->ReadIncomplete()) << c.name;
        EXPECT_EQ(again->IsReadOnly(), 1) << c.name;
        ASSERT_EQ(m_out.boxes.size(), 1u) << c.name;
        const std::string& text = m_out.boxes[0].text;
        EXPECT_NE(text.find("Far line.vdn"), std::string::npos) << text;
        EXPECT_NE(text.find("Objects whose geometry is out of range or has no size are left out: 1."),
            std::string::npos)
            << text;
        EXPECT_NE(text.find("opened read-only"), std::string::npos) << text;
    }
    KtSetDocHost(before);
}

// Random single-byte changes of a small drawing's entity records: a drawing
// that opens writable and without a word holds, in its lists, as many
// entities as its file stores; whatever is read short of that opens
// read-only with a message.
TEST_F(KtDwgFileTest, AByteChangedInTheEntityRecordsNeverLosesAnEntityWithoutAWord)
{
    NativeHost host;
    KtDocHost* before = KtSetDocHost(&host);
    auto dwg = NewDrawing();
    KtDbList* main = dwg->GetListMain();
    main->Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0)));
    main->Add(new KtDbLine(KtGePoint3d(0, 2, 0), KtGePoint3d(10, 2, 0)));
    main->Add(new KtDbLine(KtGePoint3d(0, 5, 0), KtGePoint3d(10, 5, 0)));
    const Bytes file = Save(*dwg);
    size_t end = 0;
    const std::vector<Record> records = Records(file, end);
    const size_t lists = RecordOf(records, "Entity List");
    ASSERT_LT(lists, records.size());
    const size_t body = records[lists].at + 4 + 1 + records[lists].cls.size();
    const size_t bodyEnd = body + records[lists].body.size();
    const std::string path = (m_folder / "Flipped.vdn").string();
    uint32_t seed = 94;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    int readOnly = 0;
    for (int trial = 0; trial < 300; ++trial) {
        Bytes changed = file;
        const size_t at = body + next() % (bodyEnd - body);
        const uint8_t value = uint8_t(next());
        if (changed[at] == value)
            continue;
        changed[at] = value;
        auto again = NewDrawing();
        if (OpenBytes(*again, changed, path) != 1)
            continue; // refused, with its message
        if (again->IsReadOnly()) {
            ++readOnly;
            EXPECT_FALSE(m_out.boxes.empty()) << "byte " << at << " = " << int(value);
            continue;
        }
        // A list's name changed keeps its entities in a list of that name.
        size_t held = 0;
        KtTbl_ENTLIST* lists = again->GetEntListPtr();
        for (int row = 0; lists && row < lists->GetCount(); ++row)
            if (KtDbList* list = lists->GetList(row))
                held += list->GetCount();
        EXPECT_EQ(held, 3u) << "byte " << at << " = " << int(value);
    }
    EXPECT_GT(readOnly, 0) << "no change was found damaging";
    KtSetDocHost(before);
}

} // namespace
