// The drawing core's services as a program installs them: a saved text
// reopens in its font and is measured by it (Liberation Mono, whose advances
// are read from the font file itself, not through the font engine), its width
// factor widens it, its palette colour travels by name and RGB, and the
// marker table answers the marker entities.
#include <gtest/gtest.h>

#include <unistd.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BBOX_H

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/draw/KtDrawTextEditHost.h"
#include "core/commands/KtSnapEngine.h"
#include "core/edit/KtEditSnapFinders.h"
#include "core/document/KtDwgTextServices.h"
#include "core/edit/KtSnapFindEngine.h"
#include "core/document/tests/KtDwgFileFixture.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbMarker.h"
#include "core/entities/KtDbText.h"
#include "core/render/KtBitmap.h"
#include "core/render/KtDC.h"
#include "core/app/KtApp.h"
#include "core/app/KtAppResources.h"
#include "core/commands/KtGrips.h"
#include "core/controls/CAD_DlgPaletteColor.h"
#include "core/dialogs/CAD_Dlg.h"
#include "core/dialogs/KtDlgPictureName.h"
#include "core/entities/KtPaletteColorPicker.h"
#include "core/services/KtServices.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTblFontSource.h"
#include "core/tables/KtTblFonts.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTblPalette.h"
#include "core/util/KtCmdFlags.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/records/KtGeFont.h"
#include "geometry/records/KtGeFontRecord.h"
#include "platform/PfDrawTarget.h"
#include "tests/support/kt2/KtTestRecords.h"
#include "tests/support/platform/PfLibraryCaches.h"
#include "tests/support/render/KtRenderFakes.h"

namespace {

using F = KtTextFragment;

const std::filesystem::path kData = KT_SERVICES_TEST_DATA;

// Every test of this program reads the pinned fonts, whichever starts the
// font configuration first.
const bool kPinnedFonts = [] {
    ::setenv("FONTCONFIG_FILE", (kData / "fonts.conf").c_str(), 1);
    return true;
}();

constexpr const char* kMono = "Liberation Mono";

std::uint32_t BigEndian(const std::string& d, std::size_t at, int bytes)
{
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | static_cast<unsigned char>(d.at(at + static_cast<std::size_t>(i)));
    return v;
}

// The monospaced face's numbers from its own tables: the advance of a
// letter over the em (the last advance of 'hmtx', which every glyph past the
// metrics count takes, over the em square of 'head'), and the em of a text
// of height 1. A text's height is the face's typographic ascent (OS/2), and
// its cell, the Windows ascent and descent, the em and its internal leading,
// so the em stands em square / typographic ascent to the height.
struct MonoNumbers {
    double advanceInEms = 0;
    double emOfHeight = 0;
};

MonoNumbers ReadMono()
{
    std::ifstream in(kData / "fonts" / "LiberationMono-Regular.ttf", std::ios::binary);
    const std::string d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::uint32_t head = 0, hhea = 0, hmtx = 0, os2 = 0;
    const std::uint32_t tables = BigEndian(d, 4, 2);
    for (std::uint32_t i = 0; i < tables; ++i) {
        const std::string tag = d.substr(12 + 16 * i, 4);
        const std::uint32_t offset = BigEndian(d, 12 + 16 * i + 8, 4);
        if (tag == "head")
            head = offset;
        else if (tag == "hhea")
            hhea = offset;
        else if (tag == "hmtx")
            hmtx = offset;
        else if (tag == "OS/2")
            os2 = offset;
    }
    const double em = BigEndian(d, head + 18, 2);
    const std::uint32_t metrics = BigEndian(d, hhea + 34, 2);
    const std::uint32_t advance = BigEndian(d, hmtx + 4 * (metrics - 1), 2);
    const double typoAscent = static_cast<std::int16_t>(BigEndian(d, os2 + 68, 2));
    return {double(advance) / em, em / typoAscent};
}

class KtServicesTest : public KtDwgFileFixture {
protected:
    void SetUp() override
    {
        KtDwgFileFixture::SetUp();
        KtInstallServices();
    }
    void TearDown() override
    {
        KtRemoveServices();
        KtDwgFileFixture::TearDown();
    }
    static KtTbl& FontTable() { return *KtTables::Active()->GetTablePtr(kTblIdFont, nullptr); }
    static int FontRow(const char* name)
    {
        int row = -1;
        EXPECT_TRUE(FontTable().ParseName(name, &row)) << name;
        return row;
    }
    static KtDbText* Place(KtDwg& dwg, const char* text, const F& format, double widthFactor)
    {
        auto* t = new KtDbText;
        t->AddToDwg(dwg.EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        t->setWidthFactor(widthFactor);
        F run = format;
        t->SetTextString(text, run);
        return t;
    }
    static std::vector<KtDbText*> Texts(KtDwg& dwg)
    {
        std::vector<KtDbText*> out;
        for (KtDbEntity* e : dwg.GetListMain()->Entities())
            out.push_back(dynamic_cast<KtDbText*>(e));
        return out;
    }
    static bool Holds(const Bytes& file, const std::string& text)
    {
        const Bytes bytes(text.begin(), text.end());
        return std::search(file.begin(), file.end(), bytes.begin(), bytes.end()) != file.end();
    }
};

// A text in a named font saves the font's name, reopens on the font's row
// and measures by that face: n letters of height h are n * advance * em wide,
// em being the face's em for that height, at the width factor that gives the
// face its own width (the row's width ratio), and twice that at twice the
// factor.
// The entities learn from the installed host whether the program works in
// 3D: a line opens the 3D edit dialog (2182) in a program with CAF_3D and
// the plan one (2181) otherwise, and the plan one with no program at all.
TEST_F(KtServicesTest, TheEntitiesAskTheProgramWhetherItWorksIn3D)
{
    struct Case {
        const char* what;
        bool program;
        uint32_t flags;
        int dialog;
    } const cases[] = {
        {"a program that works in 3D", true, CAF_3D, 2182},
        {"a program that works in plan", true, 0, 2181},
        {"no program", false, 0, 2181},
    };
    for (const Case& c : cases) {
        KtTestAppFlags app;
        app.flags = c.flags;
        KtAppCommands* before = KtSetAppCommands(c.program ? &app : nullptr);
        KtDbLine line(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
        EXPECT_EQ(line.EditDlgID(), c.dialog) << c.what;
        KtSetAppCommands(before);
    }
}

TEST_F(KtServicesTest, ASavedTextReopensInItsFontMeasuredByIt)
{
    const int mono = FontRow(kMono);
    ASSERT_GE(mono, 0);
    auto& fonts = dynamic_cast<KtTbl_FONT&>(FontTable());
    ASSERT_NE(mono, fonts.GetDefaultFont()) << "the fixture's default font is Liberation Sans, so a lost font shows";
    KtGeFontRecord record;
    ASSERT_TRUE(fonts.GetFontRecord(mono, record));
    const double natural = record.widthFactor;

    const std::string text = "Rose bed";
    const double height = 0.25;
    auto dwg = NewDrawing();
    F format;
    format.SetHeight(height);
    format.SetFont(static_cast<std::uint32_t>(mono));
    Place(*dwg, text.c_str(), format, natural);
    Place(*dwg, text.c_str(), format, 2 * natural);
    const Bytes file = Save(*dwg);
    EXPECT_TRUE(Holds(file, std::string(1, char(15)) + kMono)) << "the run record names its font";

    auto again = NewDrawing();
    ASSERT_TRUE(Load(*again, file));
    const std::vector<KtDbText*> texts = Texts(*again);
    ASSERT_EQ(texts.size(), 2u);
    const MonoNumbers face = ReadMono();
    ASSERT_GT(face.emOfHeight, 0) << "the fixture font cannot be read";
    const double expected = double(text.size()) * face.advanceInEms * face.emOfHeight * height;
    for (int k = 0; k < 2; ++k) {
        ASSERT_NE(texts[k], nullptr);
        ASSERT_EQ(texts[k]->fragments().GetSize(), 1);
        F& run = texts[k]->fragments()[0];
        EXPECT_EQ(run.Font(), static_cast<std::uint32_t>(mono)) << k;
        EXPECT_EQ(run.TextString(), text);
        EXPECT_NEAR(run.Width(), expected * (k + 1), expected * 1e-4) << "width factor " << k + 1;
    }
    // A character the face cannot place takes the average width the row
    // lists, widened as the face is.
    KtDwgTextServices services;
    EXPECT_DOUBLE_EQ(services.AverageAdvance(static_cast<std::uint32_t>(mono), natural), natural);
    EXPECT_DOUBLE_EQ(services.AverageAdvance(static_cast<std::uint32_t>(mono), 2 * natural), 2 * natural);
}

// The outline box and advance of "H" in a font file, read by FreeType, in
// design units.
struct LetterH {
    double inkWidth = 0, advance = 0;
};

LetterH ReadH(const std::filesystem::path& file)
{
    LetterH h;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return h;
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.string().c_str(), 0, &face) == 0) {
        if (FT_Load_Char(face, 'H', FT_LOAD_NO_SCALE) == 0) {
            FT_BBox box;
            FT_Outline_Get_BBox(&face->glyph->outline, &box);
            h.inkWidth = double(box.xMax - box.xMin);
            h.advance = double(face->glyph->metrics.horiAdvance);
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return h;
}

// A drawn text is as wide as it measures: "H", drawn by the 2D renderer at
// the advance its run measures, inks its outline's share of that advance
// (outline width over advance, from the font file), at the face's own width
// factor, wider and narrower, so glyphs neither overlap nor stand apart from
// the places the layout gives them. In the face standing in for Arial and in
// the monospaced one, whose own average width is not the row's.
TEST_F(KtServicesTest, ADrawnTextIsAsWideAsItMeasures)
{
    auto& fonts = dynamic_cast<KtTbl_FONT&>(FontTable());
    const struct {
        int row;
        std::filesystem::path file;
    } faces[] = {
        {fonts.GetDefaultFont(), kData / ".." / ".." / ".." / "text" / "tests" / "data" / "fonts" /
                                     "LiberationSans-Regular.ttf"},
        {FontRow(kMono), kData / "fonts" / "LiberationMono-Regular.ttf"},
    };
    KtFakeDCApp app;
    const double height = 6.0;
    for (const auto& face : faces) {
        const LetterH letter = ReadH(face.file);
        ASSERT_GT(letter.advance, 0) << face.file << " cannot be read";
        ASSERT_GE(face.row, 0);
        KtGeFontRecord record;
        ASSERT_TRUE(fonts.GetFontRecord(face.row, record));
        for (const double factor : {record.widthFactor, 2.0 * record.widthFactor, 0.5 * record.widthFactor}) {
            auto dwg = NewDrawing();
            F format;
            format.SetHeight(height);
            format.SetFont(static_cast<std::uint32_t>(face.row));
            KtDbText* text = Place(*dwg, "H", format, factor);
            std::vector<float> widths;
            text->fragments()[0].CharWidths(0, widths);
            ASSERT_EQ(widths.size(), 1u);

            // Ten pixels to the unit.
            KtPlanFixture plan(600, 300, KtGeBox2d(0, 0, 60, 30));
            ASSERT_TRUE(plan.Attach());
            plan.drawing.fonts[face.row] = record;
            plan.dc->SetPen(plan.drawing.AddPen(0, 1), 0, 0);
            KtGeFont font;
            font.SetHeight(height).SetWidthFactor(factor).SetFaceRow(face.row);
            plan.dc->SetFont(font);
            HvFloatArray advances;
            advances.Add(widths[0]);
            plan.dc->DrawTextA("H", KtGePoint3d(20, 8, 0), &advances, 0, -1, -1);

            int left = plan.image->Width(), right = -1;
            for (int y = 0; y < plan.image->Height(); ++y)
                for (int x = 0; x < plan.image->Width(); ++x)
                    if (plan.image->GetPixel(x, y) != 0xFFFFFFu) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
            ASSERT_GE(right, left) << record.faceName << " at " << factor << ": nothing drawn";
            // The ink holds the pixels whose centres lie inside the outline.
            const double expected = widths[0] * 10.0 * letter.inkWidth / letter.advance;
            EXPECT_NEAR(right - left + 1, expected, 1.5) << record.faceName << " at width factor " << factor;
        }
    }
}

// A text in a font of the Cyrillic character set is written in that font's
// code page, Windows-1251 (the bytes of its table), and reads back whole.
TEST_F(KtServicesTest, ATextInACyrillicFontIsWrittenInItsCodePage)
{
    KtFontFamily cyrillic;
    cyrillic.faceName = "Liberation Mono Cyrillic";
    cyrillic.fontType = kFontTypeTrueType;
    cyrillic.charSet = 204;
    cyrillic.file = (kData / "fonts" / "LiberationMono-Regular.ttf").string();
    KtFontScan scan;
    scan.table = &FontTable();
    ASSERT_EQ(CAD_TblAddFontProc(cyrillic, scan), 1);
    const int row = FontRow("Liberation Mono Cyrillic");
    ASSERT_GE(row, 0);

    const std::string hello = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"; // Привет
    auto dwg = NewDrawing();
    F format;
    format.SetHeight(0.25);
    format.SetFont(static_cast<std::uint32_t>(row));
    Place(*dwg, hello.c_str(), format, 0.6);
    const Bytes file = Save(*dwg);
    EXPECT_TRUE(Holds(file, "\x06\xCF\xF0\xE8\xE2\xE5\xF2")) << "six bytes of Windows-1251";

    auto again = NewDrawing();
    ASSERT_TRUE(Load(*again, file));
    const std::vector<KtDbText*> texts = Texts(*again);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->fragments()[0].TextString(), hello);
    EXPECT_EQ(texts[0]->fragments()[0].Font(), static_cast<std::uint32_t>(row));
    EXPECT_EQ(texts[0]->fragments()[0].GetCodePage(), 1251);
}

// A colour from 16 on is a palette entry: its name and RGB are written and the
// reopened run takes the entry of that name.
TEST_F(KtServicesTest, APaletteColourTravelsByNameAndRgb)
{
    auto dwg = NewDrawing();
    KtTbl_PALETTE* palette = KtTblPaletteOf(dwg.get());
    ASSERT_NE(palette, nullptr);
    const std::int32_t colour = 40;
    const int row = KtTbl_COLOR::COLORtoPAL(colour);
    const std::string name = palette->GetRowName(row);
    const PfColorRef rgb = palette->GetRGB(row);
    ASSERT_FALSE(name.empty());
    F format;
    format.SetHeight(0.25);
    format.SetColor(colour);
    Place(*dwg, "Moss", format, 0.6);
    const Bytes file = Save(*dwg);
    std::string record(1, char(name.size()));
    record += name;
    for (int i = 0; i < 4; ++i)
        record += char((rgb >> (8 * i)) & 0xFF);
    EXPECT_TRUE(Holds(file, record)) << "the palette entry's name, then its RGB";

    auto again = NewDrawing();
    ASSERT_TRUE(Load(*again, file));
    const std::vector<KtDbText*> texts = Texts(*again);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->fragments()[0].Color(), colour);
}

// The marker entity finds its name and the unit box of its shape in the
// application's marker table.
TEST_F(KtServicesTest, MarkersReadTheMarkerTable)
{
    const struct {
        std::int32_t type;
        const char* name;
        KtGeBox2d box;
    } rows[] = {
        {3, "Diamond", KtGeBox2d(-0.5, -0.5, 0.5, 0.5)},
        {8, "Omega", KtGeBox2d(-0.625, 0, 0.625, 1)},
        {12, "Closed Long Arrow", KtGeBox2d(0, -0.25, 2, 0.25)},
        {23, "Point", KtGeBox2d(-1e-6, -1e-6, 1e-6, 1e-6)},
    };
    for (const auto& row : rows) {
        KtDbMarker m;
        KtGeMarker r;
        r.SetPosition(10, 20, 0);
        r.SetScaleFactors(2, 4, 1);
        r.m_type = row.type;
        m.SetMKR(r);
        EXPECT_EQ(m.Name(), row.name);
        KtGeExtent e;
        ASSERT_TRUE(m.GetExtent(e)) << row.name;
        EXPECT_NEAR(e.Min().x, 10 + 2 * row.box.Min().x, 1e-9) << row.name;
        EXPECT_NEAR(e.Max().y, 20 + 4 * row.box.Max().y, 1e-9) << row.name;
    }
    KtDbMarker m;
    m.setName("di");
    EXPECT_EQ(m.MarkerType(), 3) << "the row's keyword";
    m.setMarkerType(24);
    EXPECT_EQ(m.Name(), "") << "no row 24";
}

// The commands snap through the object snap engine of the edit folder from
// the start on, and not after the end.
TEST_F(KtServicesTest, TheObjectSnapEngineIsInstalledFromTheStartToTheEnd)
{
    EXPECT_NE(dynamic_cast<KtSnapFindEngine*>(KtGetSnapEngine()), nullptr);
    KtRemoveServices();
    EXPECT_EQ(KtGetSnapEngine(), nullptr);
    KtInstallServices();
    EXPECT_NE(dynamic_cast<KtSnapFindEngine*>(KtGetSnapEngine()), nullptr);
}

// The text controls reach the drawing commands' editor and the active
// drawing's text defaults from the start on, and the no-drawing answers after
// the end.
TEST_F(KtServicesTest, TheTextEditHostIsInstalledFromTheStartToTheEnd)
{
    EXPECT_EQ(&KtGetTextEditHost(), &KtTheDrawTextEditHost());
    KtRemoveServices();
    EXPECT_EQ(dynamic_cast<KtDrawTextEditHost*>(&KtGetTextEditHost()), nullptr);
    KtInstallServices();
    EXPECT_EQ(&KtGetTextEditHost(), &KtTheDrawTextEditHost());
}

// The entities snap to their points through the edit folder's finders from
// the start on, and to none after the end.
TEST_F(KtServicesTest, TheEntitySnapFindersAreInstalledFromTheStartToTheEnd)
{
    EXPECT_EQ(&KtGetSnapFinders(), &KtTheEditSnapFinders());
    KtRemoveServices();
    EXPECT_EQ(dynamic_cast<KtEditSnapFinders*>(&KtGetSnapFinders()), nullptr);
    KtInstallServices();
    EXPECT_EQ(&KtGetSnapFinders(), &KtTheEditSnapFinders());
}

// Colour controls and the colour list's "Other..." row open the palette
// colour dialog from the start on, and none after the end.
TEST_F(KtServicesTest, ThePaletteColourDialogIsInstalledFromTheStartToTheEnd)
{
    EXPECT_TRUE(KtDlgPaletteColorInstalled());
    KtRemoveServices();
    EXPECT_EQ(KtGetPaletteColorPicker(), nullptr);
    KtInstallServices();
    EXPECT_TRUE(KtDlgPaletteColorInstalled());
}

// A dialog opening over the drawing, through whatever dialog host the program
// has, switches the active drawing's grips off from the start on; after the
// end nothing is installed to do it.
TEST_F(KtServicesTest, ADialogOpeningSwitchesTheActiveDrawingsGripsOff)
{
    {
        std::unique_ptr<KtDwg> dwg = NewDrawing();
        std::unique_ptr<KtDwg> other = NewDrawing();
        KtTblDrawing* before = KtTblDrawing::Active();
        KtTblDrawing::SetActive(dwg.get());
        KtGrips* grips = KtDwgGrips(dwg.get());
        KtGrips* otherGrips = KtDwgGrips(other.get());
        ASSERT_NE(grips, nullptr);
        ASSERT_NE(otherGrips, nullptr);
        grips->SetEnabled(1);
        otherGrips->SetEnabled(1);
        KtGetDlgHost().GripsOff();
        EXPECT_EQ(grips->IsEnabled(), 0);
        EXPECT_EQ(otherGrips->IsEnabled(), 1) << "only the active drawing's";
        // Without an active drawing there is nothing to switch off.
        KtTblDrawing::SetActive(nullptr);
        KtGetDlgHost().GripsOff();
        KtGetDlgHost().HideTip();
        EXPECT_EQ(otherGrips->IsEnabled(), 1);
        KtTblDrawing::SetActive(before);
    }
    KtRemoveServices();
    const KtDlgDrawingCalls removed = KtDlgSetDrawingCalls({});
    EXPECT_EQ(removed.gripsOff, nullptr);
    EXPECT_EQ(removed.hideTip, nullptr);
    KtInstallServices();
    const KtDlgDrawingCalls installed = KtDlgSetDrawingCalls({});
    KtDlgSetDrawingCalls(installed);
    EXPECT_NE(installed.gripsOff, nullptr);
    EXPECT_NE(installed.hideTip, nullptr);
}

// The DIB painter recolours button images to the bars' colours from the
// application's start on.
TEST_F(KtServicesTest, ThePainterTakesTheBarColoursAtTheStart)
{
    class StartApp : public KtApp {};
    KtBitmap::PaintColours sentinel;
    sentinel.barFace = 0x123456;
    sentinel.accent1 = 0x123456;
    KtBitmap::SetPaintColours(sentinel);
    StartApp app;
    ASSERT_TRUE(app.InitApplication());
    const KtBarMetrics& bars = KtAppBarMetrics();
    EXPECT_EQ(KtBitmap::GetPaintColours().barFace, bars.faceColor);
    EXPECT_EQ(KtBitmap::GetPaintColours().accent1, bars.selectionColor);
    EXPECT_NE(KtBitmap::GetPaintColours().barFace, 0x123456u);
    KtBitmap::SetPaintColours(KtBitmap::PaintColours());
}

// The services make the application's tables before the program reads its
// settings: the files of the property folder the settings name come into
// them at the application's start.
TEST_F(KtServicesTest, ThePropertyFoldersFilesComeInAtTheApplicationsStart)
{
    namespace fs = std::filesystem;
    const std::string folder = std::string(testing::TempDir()) + "/kt_services_property_" + std::to_string(getpid());
    fs::create_directories(folder);
    std::ofstream(folder + "/Terrace.lin") << "*TERRACE,Terrace edge\nA,.5,-.25\n";
    std::ofstream(folder + "/Terrace.pat") << "*TERRACE,Terrace slabs\n0,0,0,0,.5\n";
    std::ofstream(folder + "/Terrace.bmp") << "BM";
    KtTbl* styles = KtTables::Active()->GetTablePtr(kTblIdStyle, nullptr);
    KtTbl* hatches = KtTables::Active()->GetTablePtr(kTblIdHatchStyle, nullptr);
    ASSERT_TRUE(styles && hatches);
    const char* names[][2] = {{"style", "TERRACE"}, {"hatch", "TERRACE"}, {"picture", "Terrace.bmp"}};
    auto known = [&](int k) { return (k == 0 ? styles : hatches)->ParseName(names[k][1], nullptr) != 0; };
    for (int k = 0; k < 3; ++k)
        ASSERT_FALSE(known(k)) << names[k][0];
    // The settings read at the start name the folder.
    ASSERT_EQ(KtIni::SetString(kPathProperty, folder.c_str()), KT_STATUS_OK);
    class StartApp : public KtApp {};
    StartApp app;
    ASSERT_TRUE(app.InitApplication());
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(known(k)) << names[k][0];
    KtIni::SetString(kPathProperty, "");
    fs::remove_all(folder);
}

// A picture saved without a name asks for one with the file dialog from the
// start on, and nobody after the end.
TEST_F(KtServicesTest, APictureSavedWithoutANameAsksTheFileDialogFromTheStartToTheEnd)
{
    auto held = [] {
        const KtBitmap::SaveNameAsker asker = KtBitmap::SetSaveNameAsker(nullptr);
        KtBitmap::SetSaveNameAsker(asker);
        return asker;
    };
    EXPECT_EQ(held(), &KtDlgAskSavePictureName);
    KtRemoveServices();
    EXPECT_EQ(held(), nullptr);
    KtInstallServices();
    EXPECT_EQ(held(), &KtDlgAskSavePictureName);
}

} // namespace
