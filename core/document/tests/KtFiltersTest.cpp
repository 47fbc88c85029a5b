// The filter catalogue: the descriptors as listed for each filter id, the
// capabilities completed when the filter-type table is built, the lookups by
// id and by extension, the native descriptors handing the drawing to the
// native file's code, and the kinds that refuse with their reason.
#include "core/document/KtFilters.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/app/CAD_DocFile.h"
#include "core/app/KtApp.h"
#include "core/document/KtFilterHost.h"
#include "core/settings/CAD_File.h"
#include "core/settings/KtFileServices.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/stream/KtFileException.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtNullFile.h"
#include "core/stream/KtSaveContext.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/util/CAD_Buf.h"
#include "platform/PfImage.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

// The file classes by their names in the filter-class table, row n = bit n.
uint32_t ClassBits(const std::string& words)
{
    // The index in this array is the bit number, so the order has to match the filter-class table.
    // "Drawing" sits at 2 and "Native" at 3, which makes "All, Drawing, Native" 0x1 | 0x4 | 0x8 =
    // 0xD, the value TheFactoryAnswersTheCatalogue expects for id 29.
    static const char* const kNames[] = {"All", "Macro", "Drawing", "Native", "Bitmap", "Text", "Symbol Library",
        "Database", "Toolbar", "Print File", "Estimator File", "Inventory File", "Palette File", "Shape", "Publish",
        "Three Dimensional File"};
    uint32_t bits = 0;
    std::stringstream list(words);
    std::string word;
    // The comma is the one separator, so names with a space inside, such as "Symbol Library", stay
    // whole.
    while (std::getline(list, word, ',')) {
        // "All, Text" splits into "All" and " Text"; without dropping the leading space the second
        // name would match no entry.
        while (!word.empty() && word.front() == ' ')
            word.erase(0, 1);
        bool found = false;
        for (uint32_t n = 0; n < 16; ++n)
            if (word == kNames[n]) {
                bits |= 1u << n;
                found = true;
            }
        // A misspelt name fails the test here instead of quietly losing its bit. It has to be
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and this
        // function returns bits.
        EXPECT_TRUE(found) << word;
    }
    return bits;
}

// The catalogue as the file-type list gives it: id, class, classes,
// capabilities of the constructor, extensions, reads, writes, keywords.
struct Listed {
    int id;
    const char* className;
    const char* classes;
    // The word before the filter-type table is built. Building adds what the application allows
    // and the kind supports, so a row can show 0x18 here while the same id in the table answers
    // 0x1B.
    uint32_t capabilities;
    // The first extension stands bare and the following ones carry "*.", so putting "*." in front
    // of the whole string gives a dialog pattern: "BMP;*.DIB" becomes "*.BMP;*.DIB".
    const char* extensions;
    bool reads;
    bool writes;
    // Alternatives are separated by "|". A "*" inside a word marks how far an abbreviation must
    // reach: "TESSARYLAND*SCAPE" accepts "tessaryland" but not a shorter piece of it.
    const char* keywords;
};

// 44 rows in rising id order. Together with the 15 rows of kUnlisted they leave only ids 5 and 25
// of the range 0 to 60 unnamed. A new descriptor needs its row here, or
// EveryListedIdHasItsDescriptor fails on the ids it expects to be empty.
const Listed kListed[] = {
    {0, "KtFilter_ALL", "All, Print File", 0x1, "*", true, false, "*"},
    {1, "KtFilter_CAD", "Drawing, Native", 0x18, "CAD", true, true, "halvern"},
    {2, "KtFilter_PWP", "Publish", 0x1, "PWP", true, false, "pwp"},
    {8, "KtFilter_TEXT", "All, Text", 0, "TXT", true, true, "text|ansi|ansi text"},
    {9, "KtFilter_VIZ", "Macro", 0, "D", true, true, "viz|macro|d"}, // both flags allowed here
    {10, "KtFilter_XLS", "All, Database", 0, "XLS", false, true, "excel|xls"},
    {11, "KtFilter_CSV", "All, Database", 0, "CSV", true, true, "csv"},
    {12, "KtFilter_SDF", "All, Database", 0, "SDF", false, true, "sdf"},
    {13, "KtFilter_CAD", "Drawing, Native", 0x18, "CAD", true, true, "cad"},
    {15, "KtFilter_OEM", "All, Text", 0, "TXT", true, true, "oem|pc|oem text"},
    {17, "KtFilter_SLB", "All, Symbol Library", 0, "SLB", true, true, "slb|symbol lib*rary"},
    {18, "KtFilter_DXFImport", "All, Drawing", 0xC0, "DXF", true, false, "dxf"},
    {19, "KtFilter_DWGImport", "All, Drawing", 0xC0, "DWG", true, false, "dwg|acaddwg"},
    {20, "KtFilter_RTF", "All, Text", 0, "RTF", true, true, "rtf"},
    {21, "KtFilter_BMP", "All, Bitmap", 0x3, "BMP;*.DIB", true, true, "bmp|dib"},
    {22, "KtFilter_TBX", "All, Toolbar", 0x3, "TBX", true, true, "tool*bar"},
    {23, "KtFilter_PRINT", "All, Print File", 0x2, "PLT;*.PRN;*.EPS", false, true, "print"},
    {29, "KtFilter_VDN", "All, Drawing, Native", 0x18, "VDN", true, true, "planner|TESSARYLAND*SCAPE"},
    {31, "KtFilter_DAO", "All, Inventory File", 0, "MDB", true, true, "mdb"},
    {33, "KtFilter_PALETTE", "Palette File", 0, "PAL", true, true, "pal"},
    {34, "KtFilter_ZVF", "All, Drawing, Native", 0x18, "ZVF", true, true, "zvf"},
    {35, "KtFilter_DWF", "All, Drawing", 0x2, "DWF", false, true, "dwf"},
    {37, "KtFilter_SHX", "Shape", 0x1, "SHX", true, false, "shx"},
    {38, "KtFilter_JPG", "All, Bitmap", 0x3, "JPG;*.JPEG", true, true, "jpeg|jpg"},
    {39, "KtFilter_DWGR16Export", "All, Drawing", 0x1C0, "DWG", false, true, "dwg16"},
    {40, "KtFilter_DWGR15Export", "All, Drawing", 0x1C0, "DWG", false, true, "dwg15"},
    {41, "KtFilter_DXFR12Export", "All, Drawing", 0x1C0, "DXF", false, true, "dxf12"},
    {42, "KtFilter_DXFR16Export", "All, Drawing", 0x1C0, "DXF", false, true, "dxf16"},
    {43, "KtFilter_DXFR15Export", "All, Drawing", 0x1C0, "DXF", false, true, "dxf15"},
    {45, "KtFilter_JPGExport", "All, Drawing", 0x82, "JPG;*.JPEG", false, true, "jpegexport|jpgexport"},
    {46, "KtFilter_BMPExport", "All, Drawing", 0x82, "BMP;*.DIB", false, true, "bmpexport|dibexport"},
    {48, "KtFilter_PNGExport", "All, Drawing", 0x82, "PNG", false, true, "pngexport"},
    {49, "KtFilter_TIFFExport", "All, Drawing", 0x82, "TIF;*.TIFF", false, true, "tifexport|tiffexport"},
    {50, "KtFilter_GIFExport", "All, Drawing", 0x82, "GIF", false, true, "gifexport"},
    {51, "KtFilter_PNG", "All, Bitmap", 0x3, "PNG", true, true, "png"},
    {52, "KtFilter_TIFF", "All, Bitmap", 0x3, "TIF;*.TIFF", true, true, "tif|tiff"},
    {53, "KtFilter_GIF", "All, Bitmap", 0x3, "GIF", true, true, "gif"},
    {54, "KtFilter_PDF", "All, Bitmap", 0x1, "PDF", true, false, "pdf"},
    {55, "KtFilter_VDI", "All, Bitmap", 0x3, "VDI", true, false, "vdi"},
    {56, "KtFilter_AllRaster", "All, Bitmap", 0x1, "BMP;*.DIB;*.JPG;*.JPEG;*.PNG;*.TIF;*.TIFF;*.GIF;*.PDF;*.VDI",
        true, false, "allpicture"},
    {57, "KtFilter_VD3", "Three Dimensional File", 0x2, "VD3", false, true, "verdigo3d"},
    {58, "KtFilter_DWGR17Export", "All, Drawing", 0x1C0, "DWG", false, true, "dwg17"},
    {59, "KtFilter_DXFR17Export", "All, Drawing", 0x1C0, "DXF", false, true, "dxf17"},
    {60, "KtFilter_PDFtoDXF", "Drawing", 0x1, "PDF", true, false, "pdfdxf"},
};

// Ids of file types without a descriptor, with their names and keywords.
const struct {
    int id;
    const char* name;
    const char* keywords;
} kUnlisted[] = {{3, "Fixed ASCII IGES", "iges|igs"}, {4, "Windows Metafile", "metafile|wmf"},
    {6, "Halvern CAD PORt", "por*t"}, {7, "HP Graphics Language", "hp*gl"}, {14, "dBase III", "db3"},
    {16, "IGES Binary File", "igesbin*ary|igb"}, {24, "3D Studio", "studio"}, {26, "Tessary Home Designer", "TESSARYHOME"},
    {27, "Tessary Office", "TESSARYOFF*ICE"}, {28, "Tessary Remodeler", "TESSARYREM*ODEL"},
    {30, "Tessary Exterior Designer", "TESSARYEXT*ERIOR"}, {32, "Halvern CAD v3.x/v4.x", "cad4"},
    {36, "Penmark v2.x", "zvd"}, {44, "Penmark 3D", "zv3"}, {47, "Penmark v7/v8", "zvf7"}};

// Builds a fresh set of tables for each test, so a test may change the capabilities of a
// descriptor without the next one seeing it. What is set outside the tables, such as the native
// file's functions or the document host, has to be put back by the test that changed it.
class KtFiltersTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        ASSERT_EQ(CAD_BufInit(), KT_STATUS_OK); // the DXF recognition reads through a stream buffer
        // Must come before the tables are made: the descriptors are created through this factory
        // while the filter-type table is built, and a table built without it has rows but no
        // descriptors.
        m_previousFactory = KtApp::SetFilterFactory(KtFilterCreate);
        m_tables = KtTablesInitTables();
    }
    void TearDown() override
    {
        // The tables go first, while the factory and the stream buffers they were made with are
        // still in place; the rest is undone in the reverse order of SetUp.
        m_tables.reset();
        KtApp::SetFilterFactory(m_previousFactory);
        CAD_BufTerm();
        KtUtilTest::TearDown();
    }
    // The table belongs to m_tables, so a pointer from here, or a descriptor from Find, must not
    // be kept across m_tables.reset().
    KtTbl* Types() { return m_tables->GetTablePtr(kTblIdFilterType, nullptr); }
    KtFilterObject* Find(int id) { return KtFilterFind(Types(), id); }
    std::string LastBoxText() const { return m_out.boxes.empty() ? std::string() : m_out.boxes.back().text; }

    std::unique_ptr<KtTables> m_tables;
    KtApp::FilterFactory m_previousFactory = nullptr;
};

TEST_F(KtFiltersTest, EveryListedIdHasItsDescriptor)
{
    for (const Listed& listed : kListed) {
        SCOPED_TRACE(listed.id);
        // The factory hands over ownership, unlike Find, which answers a descriptor that the table
        // keeps.
        std::unique_ptr<KtFilterObject> made(KtFilterCreate(listed.id));
        ASSERT_NE(made, nullptr);
        EXPECT_STREQ(made->ClassName(), listed.className);
        EXPECT_EQ(made->GetFilterId(), listed.id);
        EXPECT_EQ(made->GetFileClasses(), ClassBits(listed.classes));
        EXPECT_EQ(made->GetCapabilities(), listed.capabilities);
        EXPECT_EQ(made->GetExtensions(), listed.extensions);
        // SupportImport answers an int, so it is compared with 0 first to give a bool that can be
        // matched with the listed flag.
        EXPECT_EQ(made->SupportImport() != 0, listed.reads);
        EXPECT_EQ(made->SupportExport() != 0, listed.writes);
        const KtFilterRow* row = KtFilterRowOf(listed.id);
        ASSERT_NE(row, nullptr);
        EXPECT_STREQ(row->keywords, listed.keywords);
    }
    // And only those: every other id of 0 to 60 has none.
    std::vector<bool> listedIds(kFilterIdCount, false);
    for (const Listed& listed : kListed)
        listedIds[size_t(listed.id)] = true;
    int without = 0;
    // The loop runs one step past the range at both ends, so -1 and kFilterIdCount are tried too
    // and have to answer null like the unlisted ids.
    for (int id = -1; id <= kFilterIdCount; ++id) {
        if (id >= 0 && id < kFilterIdCount && listedIds[size_t(id)])
            continue;
        // Held in a unique_ptr so that a descriptor made against expectation is freed as well as
        // reported.
        EXPECT_EQ(std::unique_ptr<KtFilterObject>(KtFilterCreate(id)), nullptr) << id;
        ++without;
    }
    // The 2 stands for the two ids outside the range. With ids 0 to 60 and 44 listed rows this is
    // 2 + 61 - 44 = 19, which proves that the loop really visited the empty ids.
    EXPECT_EQ(without, 2 + kFilterIdCount - int(std::size(kListed)));
}

TEST_F(KtFiltersTest, TheTableNamesEveryFileType)
{
    KtTbl* types = Types();
    ASSERT_EQ(types->GetCount(), kFilterIdCount);
    for (const auto& unlisted : kUnlisted) {
        SCOPED_TRACE(unlisted.id);
        EXPECT_EQ(types->GetRowName(unlisted.id), unlisted.name);
        char keywords[256] = {};
        types->GetRowParse(unlisted.id, keywords, sizeof keywords);
        EXPECT_STREQ(keywords, unlisted.keywords);
        // The row exists with its name and keywords although it has no descriptor, so callers must
        // check the result of Find even for an id inside the table.
        EXPECT_EQ(Find(unlisted.id), nullptr);
    }
    EXPECT_EQ(types->GetRowName(0), "All Files");
    EXPECT_EQ(types->GetRowName(1), "Halvern CAD v5.x/v6.x");
    int row = Hv::kidNotInTable;
    ASSERT_TRUE(types->ParseRow(0, nullptr, "symbol library", &row));
    EXPECT_EQ(row, 17);
    ASSERT_TRUE(types->ParseRow(0, nullptr, "planner", &row));
    EXPECT_EQ(row, 29);
    // The keyword index keeps 15 characters of a word, the "*" included.
    for (const char* word : {"TessaryLands", "tessarylands", "tessaryland"}) {
        // Set back before each word; otherwise the 29 found for the previous word would hide a
        // lookup that left row untouched.
        row = Hv::kidNotInTable;
        EXPECT_TRUE(types->ParseRow(0, nullptr, word, &row)) << word;
        // Of "TESSARYLAND*SCAPE" the index holds "TESSARYLAND*SCA". The word "tessaryland" ends
        // exactly at the "*", and "tessarylands" goes one letter beyond it; letter case plays no
        // part.
        EXPECT_EQ(row, 29) << word;
    }
}

TEST_F(KtFiltersTest, ATableMadeBeforeTheFactoryGetsItsDescriptorsAtTheInstall)
{
    // The fixture's tables were made with the factory in place, so they are dropped and made again
    // without one to get rows that lack descriptors.
    m_tables.reset();
    KtApp::SetFilterFactory(nullptr);
    m_tables = KtTablesInitTables();
    // Remembered to show that the install completes the existing rows and appends none.
    const int rows = Types()->GetCount();
    ASSERT_EQ(Find(29), nullptr) << "a table made without the factory";
    // The install also puts the native file and the native-filter step in
    // place; the test gives the ones before back.
    const KtNativeFile nativeBefore = KtFilterSetNativeFile(KtNativeFile());
    // Clears the step and keeps the earlier one. Both this and the native file are shared by the
    // whole test program, so leaving them changed would reach into later tests. The factory needs
    // no such care here because TearDown sets it back.
    const KtApp::NativeFilterStep stepBefore = KtApp::SetNativeFilterStep(nullptr);
    KtFiltersInstall();
    KtFilterObject* planner = Find(29);
    ASSERT_NE(planner, nullptr);
    EXPECT_STREQ(planner->ClassName(), "KtFilter_VDN");
    EXPECT_EQ(planner->GetExtensions(), "VDN");
    EXPECT_NE(Find(1), nullptr);
    EXPECT_EQ(Types()->GetCount(), rows);
    EXPECT_EQ(Types()->GetRowName(29), "Verdigo Vozuruz");
    int row = Hv::kidNotInTable;
    EXPECT_TRUE(Types()->ParseRow(0, nullptr, "planner", &row));
    EXPECT_EQ(row, 29);
    // A table that has them keeps them.
    KtFiltersInstall();
    // The pointer itself is compared: a second install must not replace a descriptor, or pointers
    // taken from the table before it would dangle.
    EXPECT_EQ(Find(29), planner);
    KtFilterSetNativeFile(nativeBefore);
    KtApp::SetNativeFilterStep(stepBefore);
}

TEST_F(KtFiltersTest, TheFactoryAnswersTheCatalogue)
{
    KtApp app;
    EXPECT_EQ(app.GetFilterObject(3), nullptr);
    // The application passes ownership to the caller, and the object comes as constructed: its
    // word is still 0x18. The 0x3 that GetFilterFlags answers below is what the table build adds
    // to reach 0x1B.
    std::unique_ptr<KtFilterObject> vdn(app.GetFilterObject(29));
    ASSERT_NE(vdn, nullptr);
    EXPECT_NE(dynamic_cast<KtFilter_VDN*>(vdn.get()), nullptr);
    EXPECT_NE(dynamic_cast<KtFilterNative*>(vdn.get()), nullptr); // the native file's descriptor
    // 0xD is bit 0 "All", bit 2 "Drawing" and bit 3 "Native" of the filter-class table.
    EXPECT_EQ(vdn->GetFileClasses(), 0xDu);
    EXPECT_EQ(vdn->GetCapabilities(), 0x18u);
    EXPECT_EQ(vdn->GetExtensions(), "VDN");
    EXPECT_EQ(app.GetFilterFlags(29, 0xD), 0x3u);
}

TEST_F(KtFiltersTest, ClassesMadeWithoutAnId)
{
    // Made by class name, the object gets the capabilities and extensions of its kind but no place
    // in the catalogue, hence kFilterNoId.
    std::unique_ptr<KtFilterObject> bmp(KtFilterCreateClass("KtFilter_BMP"));
    ASSERT_NE(bmp, nullptr);
    EXPECT_EQ(bmp->GetFilterId(), kFilterNoId);
    EXPECT_EQ(bmp->GetCapabilities(), 0x3u);
    EXPECT_EQ(bmp->GetExtensions(), "BMP;*.DIB");
    // An unknown name and a null name both answer null, so the caller needs just one check.
    EXPECT_EQ(KtFilterCreateClass("KtFilter_Nothing"), nullptr);
    EXPECT_EQ(KtFilterCreateClass(nullptr), nullptr);
    KtFilterObject base;
    EXPECT_EQ(base.GetFilterId(), kFilterNoId);
    EXPECT_EQ(base.SupportImport(), 0);
    EXPECT_EQ(base.GetImportName(), "");
    // The class tree: the DXF releases under the DXF export, the DWG ones
    // under the DWG export.
    std::unique_ptr<KtFilterObject> r12(KtFilterCreate(41));
    // Id 40 is a DWG release, while r12 above, id 41, is a DXF one. The pair therefore shows both
    // branches of the class tree and that they do not mix.
    std::unique_ptr<KtFilterObject> r15(KtFilterCreate(40));
    EXPECT_NE(dynamic_cast<KtFilter_DXFExport*>(r12.get()), nullptr);
    EXPECT_EQ(dynamic_cast<KtFilter_DXFExport*>(r15.get()), nullptr);
    EXPECT_NE(dynamic_cast<KtFilter_DWGExport*>(r15.get()), nullptr);
}

TEST_F(KtFiltersTest, BuildingTheTableCompletesTheCapabilities)
{
    // The text descriptor sets no capability itself; the application allows
    // import and export.
    KtFilterObject* text = Find(8);
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->CanImport());
    EXPECT_TRUE(text->CanExport());
    // The all-files descriptor reads but never writes.
    EXPECT_TRUE(Find(0)->CanImport());
    EXPECT_FALSE(Find(0)->CanExport());
    // The application allows 0x3 for this id, but the descriptor supports import alone, so the
    // export bit is held back and 0x1 remains.
    EXPECT_EQ(Find(0)->GetCapabilities(), 0x1u);
    // An export-only kind gains no import bit.
    EXPECT_EQ(Find(46)->GetCapabilities(), 0x82u);
    // The 0x18 set by the constructor is kept and the two allowed bits are added: 0x18 | 0x3 =
    // 0x1B.
    EXPECT_EQ(Find(29)->GetCapabilities(), 0x1Bu);
    // The read-only bit comes only when the application allows it.
    for (int id = 0; id < kFilterIdCount; ++id) {
        if (KtFilterObject* filter = Find(id)) {
            EXPECT_FALSE(filter->IsReadOnly()) << id;
        }
    }
}

// An application that opens DWG files read-only and lets no program save text.
class ReadOnlyDwgApp : public KtApp {
public:
    // The answer per id is 0x21 for 19, which is import plus the read-only bit 0x20, 0x1 for 8,
    // which is import alone, and 0x3 for the others, which is import and export.
    uint32_t GetFilterFlags(int id, uint32_t) override { return id == 19 ? 0x21 : id == 8 ? 0x1 : 0x3; }
};

TEST_F(KtFiltersTest, TheApplicationDecidesWhatIsAllowed)
{
    ReadOnlyDwgApp app;
    // Constructing an application makes it the current one. The table build below asks the current
    // application for its flags, so app has to exist before the table is filled.
    ASSERT_EQ(KtGetApp(), &app);
    // A separate set of tables is needed because the fixture's were completed in SetUp, before
    // this application could be asked.
    KtTables tables;
    const int id = tables.Register("Types", nullptr, nullptr, kTblAppWide, 0, 0, 0);
    KtTbl* types = tables.GetTablePtr(id, nullptr);
    // Fills the registered table with rows and descriptors; the descriptors come from the factory
    // that SetUp installed.
    ASSERT_EQ(CAD_TblInitFilterTypes(types), 1);
    EXPECT_TRUE(KtFilterFind(types, 19)->IsReadOnly());
    EXPECT_TRUE(KtFilterFind(types, 19)->CanImport());
    EXPECT_TRUE(KtFilterFind(types, 8)->CanImport());
    EXPECT_FALSE(KtFilterFind(types, 8)->CanExport());
}

TEST_F(KtFiltersTest, NamesOfTheExportReleases)
{
    KtFilterObject* r12 = Find(41);
    ASSERT_NE(r12, nullptr);
    EXPECT_EQ(r12->GetExportName(), "Devovodu RealDWG R12/LT2 DXF");
    // The two names of one descriptor can differ: the export name tells which library release
    // writes the file, the import name just the format.
    EXPECT_EQ(r12->GetImportName(), "AutoCAD R12/LT2 DXF");
    const struct {
        int id;
        const char* exportName;
    } releases[] = {{40, "Devovodu RealDWG 2000"}, {39, "Devovodu RealDWG 2004"}, {58, "Devovodu RealDWG 2009"},
        {43, "Devovodu RealDWG 2000 DXF"}, {42, "Devovodu RealDWG 2004 DXF"}, {59, "Devovodu RealDWG 2009 DXF"}};
    for (const auto& release : releases)
        EXPECT_EQ(Find(release.id)->GetExportName(), release.exportName) << release.id;
    EXPECT_EQ(Find(29)->GetExportName(), "Verdigo Vozuruz");
}

TEST_F(KtFiltersTest, LookupsByExtension)
{
    const struct {
        const char* extension;
        // The capability bits asked for; with two bits given, as for "vdn", the answer is a filter
        // that has both.
        uint32_t need;
        // A mask of file classes, where 0 accepts any class. It decides between filters sharing an
        // extension: "pdf" for import gives 60 among the drawings and 54 among the bitmaps.
        uint32_t classes;
        // Where several filters fit, the lowest id is expected: "dxf" for export fits 41, 42, 43
        // and 59 and gives 41, and "cad" gives 1 rather than 13.
        int32_t id;
    } cases[] = {
        {"dib", kFilterCanImport, 0, 21},
        {"DIB", kFilterCanImport, 0, 21},
        {"jpeg", kFilterCanImport, 0, 38},
        {"jpg", kFilterCanExport, kFileClassDrawing, 45},
        {"dxf", kFilterCanImport, 0, 18},
        {"dxf", kFilterCanExport, 0, 41},
        {"dwg", kFilterCanExport, 0, 39},
        {"vdn", kFilterCanImport | kFilterCanExport, 0, 29},
        {"cad", kFilterCanImport, 0, 1},
        {"tif", kFilterCanExport, kFileClassBitmap, 52},
        {"eps", kFilterCanExport, 0, 23},
        {"pdf", kFilterCanImport, kFileClassDrawing, 60},
        {"pdf", kFilterCanImport, kFileClassBitmap, 54},
        {"pdf", kFilterCanExport, 0, kNoFilter},
        {"vdi", kFilterCanExport, 0, kNoFilter}, // supports import only
        {"zzz", kFilterCanImport, 0, kNoFilter},
        {"", kFilterCanImport, 0, kNoFilter},
        {"dwg", kFilterNoLock, 0, 19},
        {"jp", kFilterCanImport, 0, kNoFilter},
    };
    // The extension must match as a whole and in either letter case, so "jp" finds nothing. The
    // "*" of the all-files filter is no catch-all either, or "zzz" would give 0. A capability bit
    // alone is not enough: "vdi" has 0x3 but does not support export.
    for (const auto& c : cases)
        EXPECT_EQ(KtFilterFindByExtension(Types(), c.extension, c.need, c.classes), c.id)
            << c.extension << " " << c.need << " " << c.classes;
    EXPECT_EQ(KtFilterFindByExtension(nullptr, "vdn", kFilterCanImport), kNoFilter);
    // A program that neither reads nor writes a type (its capability word
    // set to 0) is not offered it.
    Find(1)->SetCapabilities(0);
    // Ids 1 and 13 both list "CAD"; with just one of them cleared the lookup would fall through to
    // the other.
    Find(13)->SetCapabilities(0);
    EXPECT_EQ(KtFilterFindByExtension(Types(), "cad", kFilterCanImport), kNoFilter);
    EXPECT_EQ(KtFilterFind(Types(), -1), nullptr);
    // An id just past the end answers null, like the negative one, so callers may pass an
    // unchecked id.
    EXPECT_EQ(KtFilterFind(Types(), 61), nullptr);
}

TEST_F(KtFiltersTest, TheRowAsTheFileDialogsReadIt)
{
    KtFilter row;
    KtFilterFillRow(*Find(21), row);
    EXPECT_EQ(row.patterns, "*.BMP;*.DIB");
    EXPECT_EQ(row.name, "Bitmap");
    // Bit 0 is "All" and bit 4 "Bitmap", the same numbering that ClassBits uses.
    EXPECT_EQ(row.kindMask, (1u << 0) | (1u << 4));
    EXPECT_EQ(row.flags & (kFilterReads | kFilterWrites), kFilterReads | kFilterWrites);
    EXPECT_TRUE(row.canImport);
    EXPECT_TRUE(row.canExport);
    // The row is reused on purpose. It still holds the import flags of id 21, so filling it for
    // the export-only id 35 has to clear them and not merely add to them.
    KtFilterFillRow(*Find(35), row);
    EXPECT_FALSE(row.canImport);
    EXPECT_EQ(row.flags & kFilterReads, 0u);
}

// The preview control as the dialogs' picture shows it.
class RecordingPicture : public KtPicture {
public:
    void SetStyle(uint32_t s) override { style = s; }
    void SetBackgroundColor(uint32_t) override {}
    void SetPicture(const PfImage* i) override { image = i; }
    void SetMessage(const char* text) override { message = text; }
    uint32_t style = 0;
    // Starts as a non-null marker that is not to be dereferenced. Only then does a null image
    // after Preview prove that SetPicture(nullptr) was called and an earlier picture taken away.
    const PfImage* image = reinterpret_cast<const PfImage*>(1);
    std::string message;
};

TEST_F(KtFiltersTest, PreviewsOfTheBaseAndTheNativeFile)
{
    RecordingPicture base;
    EXPECT_EQ(Find(21)->Preview(&base, "/tmp/a.bmp"), 0);
    EXPECT_EQ(base.message, "Preview not supported for this file type.");
    EXPECT_EQ(base.image, nullptr);
    EXPECT_EQ(base.style, 1281u);
    EXPECT_EQ(Find(60)->Preview(&base, "/tmp/a.pdf"), 0);

    KtNativeFile native;
    // Stands in for the native file's preview: it answers a picture, or null with the reason in
    // message. The descriptor passes that reason on to the picture control and answers 0.
    native.preview = [](const char* path, std::string& message) -> std::unique_ptr<PfImage> {
        if (std::string(path).ends_with("old.vdn")) {
            message = "Old file version, no preview available.";
            return nullptr;
        }
        return std::make_unique<PfImage>(4, 3);
    };
    KtNativeFile before = KtFilterSetNativeFile(native);
    RecordingPicture shown;
    EXPECT_EQ(Find(29)->Preview(&shown, "/tmp/new.vdn"), 1);
    ASSERT_NE(shown.image, nullptr);
    // The control holds a bare pointer, so the image must outlive the Preview call that showed it.
    EXPECT_EQ(shown.image->Width(), 4);
    RecordingPicture old;
    EXPECT_EQ(Find(29)->Preview(&old, "/tmp/old.vdn"), 0);
    EXPECT_EQ(old.image, nullptr);
    EXPECT_EQ(old.message, "Old file version, no preview available.");
    // The native file's functions are shared by all native descriptors, so the earlier ones are
    // put back before the test ends.
    KtFilterSetNativeFile(before);
}

// The native file's reader and writer as the native descriptors drive it.
class NativeFile : public KtDocFilter {
public:
    // Keeps a reference to the caller's log, which therefore has to outlive the filter.
    explicit NativeFile(std::vector<std::string>& log) : m_log(log) {}
    uint32_t IsValid(PfFile& file, const char*) override
    {
        // Reads from the current position and does not rewind; that is why the test seeks to the
        // start before it asks IsValid.
        char magic[3] = {};
        file.Read(magic, 3);
        // 0x20000 is an answer apart from kFilterIsNotType. The test looks for exactly this value
        // to show that the descriptor passes the native code's own answer on unchanged.
        return std::string(magic, 3) == "VDN" ? kFilterValid : 0x20000;
    }
    bool ImportDrawing(KtLoad&) override
    {
        m_log.push_back("import");
        return true;
    }
    void ExportDrawing(KtSaveContext& save) override
    {
        m_log.push_back("export");
        save.WriteInt(415);
    }
    std::string Name() const override { return "native"; }
    uint32_t Flags() const override { return kFilterReads | kFilterWrites; }
    bool SupportExport() const override { return true; }

private:
    std::vector<std::string>& m_log;
};

TEST_F(KtFiltersTest, NativeDescriptorsHandTheDrawingToTheNativeFile)
{
    // The catalogue presents each descriptor of the table as a document filter; the 29 names the
    // row that NativeFilter answers.
    KtFilterCatalogue catalogue(Types(), 29);
    KtDocFilter* vdn = catalogue.Filter(29);
    ASSERT_NE(vdn, nullptr);
    // The same object comes back on the second request, so a pointer to a filter stays usable
    // while the catalogue lives.
    EXPECT_EQ(catalogue.Filter(29), vdn); // one per row
    EXPECT_EQ(catalogue.Filter(3), nullptr);
    EXPECT_EQ(catalogue.NativeFilter(), 29);
    EXPECT_EQ(vdn->Name(), "Verdigo Vozuruz");
    EXPECT_TRUE(vdn->SupportExport());

    KtMemFile file;
    file.Write("VDN", 3);
    // Without the native file's code nothing is recognised, read or written.
    file.Seek(0, PfSeekFrom::Begin);
    EXPECT_EQ(vdn->IsValid(file, "/tmp/a.vdn"), uint32_t(kFilterIsNotType));
    {
        KtLoad load(nullptr, &file);
        try {
            vdn->ImportDrawing(load);
            // Reached only when the import returned normally. Without the native code it has to
            // throw, because a plain return could pass for a drawing that was read.
            ADD_FAILURE() << "no refusal";
        } catch (const KtFileException& error) {
            EXPECT_NE(std::string(error.what()).find("not built yet"), std::string::npos) << error.what();
        }
    }

    std::vector<std::string> log;
    KtNativeFile native;
    // The lambda captures the local log by reference, so the earlier native file must be set again
    // before log goes out of scope.
    native.makeFilter = [&log]() -> std::unique_ptr<KtDocFilter> { return std::make_unique<NativeFile>(log); };
    KtNativeFile before = KtFilterSetNativeFile(native);
    file.Seek(0, PfSeekFrom::Begin);
    // The filter was obtained before the native code was set and recognises the file all the same:
    // the function is looked up at the call and not stored when the filter is made.
    EXPECT_EQ(vdn->IsValid(file, "/tmp/a.vdn"), uint32_t(kFilterValid));
    KtMemFile other;
    other.Write("DXF", 3);
    other.Seek(0, PfSeekFrom::Begin);
    EXPECT_EQ(vdn->IsValid(other, "/tmp/a.dxf"), 0x20000u);
    {
        KtLoad load(nullptr, &file);
        EXPECT_TRUE(vdn->ImportDrawing(load));
    }
    KtMemFile target;
    {
        KtSaveContext save(nullptr, &target);
        // Id 1 is a native kind as well, so its export reaches the same native code as id 29.
        catalogue.Filter(1)->ExportDrawing(save);
        // The context buffers what it is given; the size of the target is meaningful only after
        // the flush. The 4 bytes checked below are the single WriteInt of NativeFile.
        save.Flush();
    }
    EXPECT_EQ(target.GetData().size(), 4u);
    EXPECT_EQ(log, (std::vector<std::string>{"import", "export"}));
    KtFilterSetNativeFile(before);
}

// The drawing the document workers fill: no entities, only what it is told.
class EmptyDrawing : public KtDocDrawing {
public:
    KtDbDrawing* Db() override { return nullptr; }
    void SetModified(bool m) override { modified = m; }
    bool modified = false;
};

TEST_F(KtFiltersTest, KindsWithoutTheirCodeRefuseWithTheirReason)
{
    KtFilterCatalogue catalogue(Types(), 29);
    // The document functions find their filter through this host by the id in info.filter. The
    // catalogue is a local object, so the previous host has to be back in place before it is
    // destroyed.
    KtDocHost* previous = KtSetDocHost(&catalogue);
    const struct {
        int id;
        const char* extension;
        const char* words; // what the message must say
    } reads[] = {{19, "dwg", "DXF"}, {18, "dxf", "drawing exchange"}, {60, "pdf", "PDF-to-DXF converter"}};
    for (const auto& c : reads) {
        SCOPED_TRACE(c.id);
        KtMemFile file;
        // The opening of a DXF file, which kinds 18 and 60 recognise and kind 19 answers with
        // "must try". The read thus gets past recognition and arrives at the import, whose refusal
        // is what the test wants to see.
        const std::string head = "  0\nSECTION\n  2\nHEADER\n";
        file.Write(head.data(), head.size());
        file.Seek(0, PfSeekFrom::Begin);
        KtDocFileInfo info;
        info.path = m_folder + "/garden." + c.extension;
        info.file = &file;
        info.filter = c.id;
        EmptyDrawing drawing;
        // Emptied for each kind, because the checks look at the first box and would otherwise read
        // the message of the kind before.
        m_out.boxes.clear();
        // Reading reports a failure by its status and a message box, whereas writing, in the
        // second loop, lets the exception reach the caller.
        EXPECT_NE(CAD_DocReadFile(drawing, info), KT_STATUS_OK);
        ASSERT_FALSE(m_out.boxes.empty());
        EXPECT_NE(m_out.boxes.front().text.find(c.words), std::string::npos) << m_out.boxes.front().text;
    }
    const struct {
        int id;
        const char* words;
    } writes[] = {{39, "DXF instead"}, {40, "DWG library"}, {58, "DWG library"}, {41, "DXF"}, {59, "DXF"},
        {35, "DWF files are written by the drawing exchange"}, {45, "picture is not built yet"}, {46, "picture"}, {48, "picture"},
        {49, "picture"}, {50, "picture"}};
    for (const auto& c : writes) {
        SCOPED_TRACE(c.id);
        KtMemFile file;
        KtDocFileInfo info;
        info.path = m_folder + "/garden.out";
        info.file = &file;
        info.filter = c.id;
        EmptyDrawing drawing;
        m_out.boxes.clear();
        try {
            CAD_DocWriteFile(drawing, info);
            ADD_FAILURE() << "the write passed for a success";
        } catch (const PfFileException& error) {
            EXPECT_NE(std::string(error.what()).find(c.words), std::string::npos) << error.what();
        }
        // After the failed write the file information carries the read-only flag.
        EXPECT_NE(info.flags & kDocReadOnly, 0u);
    }
    KtSetDocHost(previous);
}

TEST_F(KtFiltersTest, AFailureWithoutAReasonIsNoSuccess)
{
    // A descriptor whose export answers failure: the worker never takes it for
    // a written file.
    KtFilterObject silent(5, *KtFilterRowOf(21));
    // Wraps a descriptor that has no reader or writer of its own. Its plain failure answer has to
    // become an exception on export, since ExportDrawing returns nothing that a caller could
    // check; on import false is enough.
    KtFilterDocFilter filter(silent);
    KtMemFile file;
    KtSaveContext save(nullptr, &file);
    EXPECT_THROW(filter.ExportDrawing(save), KtFileException);
    KtLoad load(nullptr, &file);
    EXPECT_FALSE(filter.ImportDrawing(load));
    EXPECT_EQ(filter.IsValid(file, "x"), uint32_t(kFilterIsNotType));
}

TEST_F(KtFiltersTest, RecognitionOfTheExchangeKinds)
{
    KtMemFile dxf;
    const std::string text = "  0\nSECTION\n  2\nHEADER\n";
    dxf.Write(text.data(), text.size());
    dxf.Seek(0, PfSeekFrom::Begin);
    KtDocFileInfo info;
    info.file = &dxf;
    EXPECT_EQ(Find(19)->IsValid(&info), uint32_t(kFilterMustTry));
    // Unlike kind 19 above, which leaves the decision to an attempt at reading, the DXF import
    // looks at the contents: the same call on "VDN" below answers kFilterIsNotType.
    EXPECT_EQ(Find(18)->IsValid(&info), uint32_t(kFilterIsType));
    KtMemFile notDxf;
    notDxf.Write("VDN", 3);
    notDxf.Seek(0, PfSeekFrom::Begin);
    KtDocFileInfo other;
    other.file = &notDxf;
    EXPECT_EQ(Find(18)->IsValid(&other), uint32_t(kFilterIsNotType));
    // The recognition above has read from this file, so it is set back to the start before the
    // next descriptors are asked.
    dxf.Seek(0, PfSeekFrom::Begin);
    EXPECT_EQ(Find(41)->IsValid(&info), uint32_t(kFilterIsType));
    EXPECT_EQ(Find(35)->IsValid(&info), uint32_t(kFilterIsType));
    EXPECT_EQ(Find(60)->IsValid(&info), uint32_t(kFilterIsType));
    // A missing file information is answered with "not this type" and does not have to be ruled
    // out by the caller.
    EXPECT_EQ(Find(18)->IsValid(nullptr), uint32_t(kFilterIsNotType));
    EXPECT_EQ(Find(21)->IsValid(&info), uint32_t(kFilterIsNotType));
    // Options: both kinds for the library's readers and writers, export only
    // for DWF and pictures.
    EXPECT_EQ(Find(19)->SupportOptions(1), 1);
    EXPECT_EQ(Find(41)->SupportOptions(0), 1);
    EXPECT_EQ(Find(35)->SupportOptions(0), 1);
    // The argument is 1 for import and 0 for export, so an export-only kind answers 0 here and 1
    // in the line above.
    EXPECT_EQ(Find(35)->SupportOptions(1), 0);
    EXPECT_EQ(Find(48)->SupportOptions(1), 0);
    EXPECT_EQ(dynamic_cast<KtFilterPictureExport*>(Find(48))->PictureType(), 4);
    EXPECT_EQ(dynamic_cast<KtFilterPictureExport*>(Find(50))->PictureType(), 2);
}

} // namespace

namespace {

TEST_F(KtFiltersTest, TheStartUpFindsTheNativeFilterBySetting)
{
    const struct {
        const char* keyword;
        // The extension setting before the call. An empty one is filled with the first extension
        // of the filter found, while one that is already set is kept, as "VDX" shows.
        const char* extensionBefore;
        int32_t native;
        const char* extensionAfter;
    } cases[] = {
        {"planner", "", 29, "VDN"},
        {"landscape", "", kNoFilter, ""}, // an abbreviation must reach the "*"
        {"TESSARYLAND", "", 29, "VDN"},
        {"tessaryland", "", 29, "VDN"},
        {"halvern", "", 1, "CAD"},
        {"planner", "VDX", 29, "VDX"}, // a set extension stays
        {"iges", "", kNoFilter, ""},   // a file type without a descriptor
        {"nothing", "", kNoFilter, ""},
        {"", "", kNoFilter, ""},
        {"bmp", "", 21, "BMP"}, // the first of "BMP;*.DIB"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyword);
        KtIni::SetString(kNativeFilter, c.keyword);
        KtIni::SetString(kNativeExtension, c.extensionBefore);
        // Reads the keyword from the settings, looks it up in the table and answers the row.
        // "iges" names an existing row, but one without a descriptor, so it counts as not found
        // and the extension stays empty.
        EXPECT_EQ(KtFiltersInitNative(Types()), c.native);
        EXPECT_EQ(KtIni::GetString(kNativeExtension), c.extensionAfter);
    }
    EXPECT_EQ(KtFiltersInitNative(nullptr), kNoFilter);
}

// An application whose tables are the test's.
class StartApp : public KtApp {};

TEST_F(KtFiltersTest, TheApplicationKeepsTheNativeFilterItFound)
{
    // Puts the native-filter step in place, which InitApplication runs. Install, settings and
    // start-up have to come in this order for the index to be found.
    KtFiltersInstall();
    KtIni::SetString(kNativeFilter, "planner");
    KtIni::SetString(kNativeExtension, "");
    StartApp app;
    ASSERT_TRUE(app.InitApplication());
    EXPECT_EQ(app.NativeFilterIndex(), 29);
    EXPECT_EQ(KtIni::GetString(kNativeExtension), "VDN");
    // Takes the step out again, so that applications started by later tests do not search for a
    // native filter.
    KtApp::SetNativeFilterStep(nullptr);
}

} // namespace

namespace {

// The file helpers over the catalogue's services.
class KtFilterServicesTest : public KtFiltersTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first because the services below are built on its tables.
        KtFiltersTest::SetUp();
        m_services = std::make_unique<KtFilterServices>(Types(), m_tables->GetTablePtr(kTblIdFilterClass, nullptr), 29);
        m_previousServices = KtSetFileServices(m_services.get());
    }
    void TearDown() override
    {
        // The services are withdrawn before they are destroyed, and destroyed before the base
        // fixture frees the tables they were given.
        KtSetFileServices(m_previousServices);
        m_services.reset();
        KtFiltersTest::TearDown();
    }
    std::unique_ptr<KtFilterServices> m_services;
    KtFileServices* m_previousServices = nullptr;
};

TEST_F(KtFilterServicesTest, TheFileHelpersFindFiltersByExtension)
{
    EXPECT_EQ(KtGetFileServices().FilterCount(), kFilterIdCount);
    EXPECT_EQ(KtGetFileServices().NativeFilter(), 29);
    EXPECT_EQ(CAD_FileFilterFromExtension(kFileKindDrawing, ".vdn"), 29);
    // The extension is accepted with a leading dot, as in the line above, or without one.
    EXPECT_EQ(CAD_FileFilterFromExtension(kFileKindDrawing, "zvf"), 34);
    EXPECT_EQ(CAD_FileFilterFromExtension(kFileKindDrawing, "cad"), 1);
    // Both this and the next line ask for "dib"; the file kind alone decides between the bitmap
    // filter 21 and the export of a drawing as a picture, 46.
    EXPECT_EQ(CAD_FileFilterFromExtension(4, "dib"), 21); // Bitmap
    EXPECT_EQ(CAD_FileFilterFromExtension(kFileKindDrawing, "dib"), 46); // the drawing as a picture
    KtFilter row;
    EXPECT_FALSE(KtGetFileServices().GetFilter(3, row)); // a file type without a descriptor
    // An index past the table is refused in the same way as a row without a descriptor, by false.
    EXPECT_FALSE(KtGetFileServices().GetFilter(99, row));
}

TEST_F(KtFilterServicesTest, TheAppCanWithdrawFileTypes)
{
    // As the planner does after start-up: the older native kinds are
    // offered neither for opening nor for saving.
    KtApp app;
    for (int id : {1, 13, 34})
        app.SetFileFilterFlags(id, 0);
    for (int id : {1, 13, 34}) {
        // The whole word is replaced and not masked, so the 0x18 these kinds had from their
        // constructors is gone too.
        EXPECT_EQ(Find(id)->GetCapabilities(), 0u) << id;
        EXPECT_FALSE(Find(id)->CanImport()) << id;
        EXPECT_FALSE(Find(id)->CanExport()) << id;
    }
    EXPECT_EQ(CAD_FileFilterFromExtension(kFileKindDrawing, "zvf"), kNoFilter);
    EXPECT_EQ(CAD_FileFilterFromExtension(kFileKindDrawing, "cad"), kNoFilter);
    EXPECT_EQ(CAD_FileFilterFromExtension(kFileKindDrawing, "vdn"), 29);
    // Import taken away, export kept.
    app.EnableFileFilter(29, false, true);
    // The two flags of EnableFileFilter are import and export, in that order.
    EXPECT_FALSE(Find(29)->CanImport());
    EXPECT_TRUE(Find(29)->CanExport());
}

TEST_F(KtFilterServicesTest, FileKindsFromTheFilterClasses)
{
    int32_t filter = 0;
    int32_t folder = 0;
    // Answers the default filter and the default folder of a file kind through its two reference
    // arguments.
    ASSERT_TRUE(KtGetFileServices().GetFileKind(kFileKindMacro, filter, folder));
    EXPECT_EQ(filter, 9);
    EXPECT_EQ(folder, 34); // PathMacro
    KtGetFileServices().SetFileKindDefault(kFileKindDrawing, 29);
    ASSERT_TRUE(KtGetFileServices().GetFileKind(kFileKindDrawing, filter, folder));
    EXPECT_EQ(filter, 29);
    // Setting the default filter leaves the folder of the kind alone.
    EXPECT_EQ(folder, 32);
    // The kinds are the 16 filter classes 0 to 15, so 16 is the first one out of range.
    EXPECT_FALSE(KtGetFileServices().GetFileKind(16, filter, folder));
    // The preview and options of a filter row.
    RecordingPicture picture;
    EXPECT_FALSE(KtGetFileServices().FilterPreview(21, picture, "/tmp/a.bmp"));
    EXPECT_EQ(picture.message, "Preview not supported for this file type.");
    EXPECT_TRUE(KtGetFileServices().SupportOptions(19, 1));
    EXPECT_FALSE(KtGetFileServices().SupportOptions(21, 0));
    // A row without a descriptor answers false here, so the caller need not look for the
    // descriptor first.
    EXPECT_FALSE(KtGetFileServices().SupportOptions(3, 0));
}

} // namespace
