// The project file: each version's fixture read with that version's fields,
// written back as 15.1, and damaged copies refused cleanly.
#include <cmath>

#include "photo/view/tests/ProjectFixtures.h"
#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"
#include "platform/PfStringTable.h"

// Builds project files from hex fixtures, opens them through CLumoraEngineDoc and its CDocView,
// and checks the resulting fields or the message boxes shown. The offsets rest on one layout: a
// four-byte version, a four-byte thumbnail length, the thumbnail from byte 8, then the project
// itself, with the page counters in the last 8 bytes. The plain tests open, save and reopen; those
// on DamagedProject patch a copy of the 15.1 fixture, write it to a temporary folder and open it
// with a prepared answer to the recovery question. A damaged head ends in message 1469 whatever
// the answer, while damage in the records after it asks message 1470.
extern const PfModule g_pictavoModule;

namespace {

// The limits are widened from float because the versions under test are too. 12.2f is about
// 12.1999998, so comparing it with the double literal 12.2 would put the 12.2 fixture below its
// own limit. 9.0, 10.0, 11.5, 12.0 and 14.25 are exact in binary and need no such constant.
const double k122 = double(12.2f);
const double k151 = double(15.1f);

struct VersionCase {
    const char* fixture;
    float version;
};

// The checks in ExpectProject place their limits between neighbours of this list: v > 10.0 holds
// from 11.5 on, v > 11.5 from 12.0 on, and v > 14.25 for 15.1 alone. A version added in between
// has to be checked against each of those conditions.
const VersionCase kVersions[] = {
    {"data/project-v9.0.hex", 9.0f},     {"data/project-v10.0.hex", 10.0f}, {"data/project-v11.5.hex", 11.5f},
    {"data/project-v12.0.hex", 12.0f},   {"data/project-v12.2.hex", 12.2f}, {"data/project-v14.25.hex", 14.25f},
    {"data/project-v15.1.hex", 15.1f},
};

// An id without a string gives an empty text, since building a std::string from a null pointer is
// undefined.
std::string Text(unsigned id) { return g_pictavoModule.Find(id) ? g_pictavoModule.Find(id) : ""; }

// Writes the bytes under the given name first, replacing a file left there by an earlier call, so
// one folder can serve a whole loop of cases.
bool Open(Project& p, const TempFolder& tmp, const Bytes& bytes, const std::string& name = "project.vdp")
{
    const std::string path = tmp.File(name);
    WriteFile(path, bytes);
    return p.doc.OnOpenDocument(path);
}

// Every field the fixtures hold, as the version of the file decides them.
void ExpectProject(Project& p, double v, const char* where)
{
    // The trace tells the reading of the fixture from the reading of the saved copy, as both run
    // through the same checks. A failed ASSERT below leaves this function but not the calling
    // test, which goes on with its next step.
    SCOPED_TRACE(where);
    CLumoraEngineDoc& doc = p.doc;
    const CDocView& view = p.view;
    EXPECT_EQ(doc.m_nPageCount, 3);
    EXPECT_EQ(doc.m_nCurrentPage, 1);
    EXPECT_EQ(doc.m_nReserved, 0x00FFFFFF);
    // The view part.
    ASSERT_NE(view.GetBackground(), nullptr);
    EXPECT_EQ(view.GetBackgroundSize().cx, 4);
    EXPECT_EQ(view.GetBackgroundSize().cy, 3);
    EXPECT_EQ(view.GetBackground()->GetPixel(0, 2), PfColor::Rgb(60, 100, 200));
    EXPECT_EQ(view.GetBackground()->GetPixel(1, 1), PfColor::Rgb(100, 150, 70));
    EXPECT_EQ(doc.m_sizePage.cx, 4);
    EXPECT_EQ(doc.m_sizePage.cy, 3);
    EXPECT_EQ(view.m_shadows, 1);
    EXPECT_EQ(view.m_projectDimension, 50);
    EXPECT_EQ(view.m_dimensionSetting, 0);
    EXPECT_EQ(view.m_growthSetting, 3);
    EXPECT_EQ(view.m_autoScale, 1);
    EXPECT_EQ(view.m_brushSize, 25);
    // A field that the file's version does not hold is expected at its default, not skipped, so a
    // reader that takes a field too early or too late fails here.
    EXPECT_EQ(view.m_showTimer, v > 9.0 ? 1 : 0);
    // -32767 is the value of a dimension that was never set; the unset points of the polygon and
    // the light further down carry it too.
    EXPECT_EQ(view.m_linkableDimension.measured, v >= 11.5 ? 120 : -32767);
    EXPECT_EQ(view.m_linkableDimension.length, v >= 11.5 ? 30 : -32767);
    EXPECT_EQ(view.m_linkableDimension.unit, v >= 11.5 ? 4001 : -32767);
    EXPECT_EQ(view.m_depthShadow, v >= 12.0 ? 1 : 0);
    // The entry is looked up by the pair 42 and 2, and its pixel is compared as well, so a cache
    // that has the right count but the wrong picture is noticed.
    EXPECT_EQ(view.m_imageCache.GetSize(), v >= k122 ? 1 : 0);
    if (v >= k122) {
        const PfBitmap* cached = view.m_imageCache.FindImage(42, 2);
        ASSERT_NE(cached, nullptr);
        EXPECT_EQ(cached->GetPixel(0, 0), PfColor::Rgb(200, 30, 30));
    }
    if (v >= k151) {
        EXPECT_EQ(view.m_itemNames, (std::vector<std::string>{"Mulch", "Pavers"}));
        EXPECT_EQ(view.m_itemQuantities, (std::vector<double>{1.5, 2.25}));
        EXPECT_EQ(view.m_itemSizes, (std::vector<std::string>{"cu yd", "sq ft"}));
    } else {
        EXPECT_TRUE(view.m_itemNames.empty());
        EXPECT_TRUE(view.m_itemQuantities.empty());
    }

    // The components, back to front.
    ASSERT_EQ(doc.GetComponents().size(), 6u);
    // Nth gives null both for a missing position and for another class, so the single assertion
    // after these casts covers the order and the types of all six before a pointer is used.
    auto* image = Nth<CLumoraImage>(doc, 0);
    auto* rect = Nth<CLumoraRect>(doc, 1);
    auto* poly = Nth<CLumoraPoly>(doc, 2);
    auto* light = Nth<CLumoraLight>(doc, 3);
    auto* text = Nth<CLumoraText>(doc, 4);
    auto* group = Nth<CLumoraGroup>(doc, 5);
    ASSERT_TRUE(image && rect && poly && light && text && group);
    // dynamic_cast would also accept a class derived from CLumoraRect; comparing the address of
    // the class record pins the exact class.
    EXPECT_EQ(&rect->GetSerialClass(), &CLumoraRect::kClass);

    ASSERT_NE(image->GetPicture(), nullptr);
    EXPECT_EQ(image->GetPicture()->Width(), 3);
    EXPECT_EQ(image->GetPicture()->GetPixel(0, 0), PfColor::Rgb(200, 30, 30));
    EXPECT_EQ(image->GetPicture()->GetPixel(2, 1), PfColor::Rgb(0, 0, 0));
    EXPECT_EQ(image->GetRotation(), 90);
    EXPECT_EQ(image->GetFlags(), 0x21);
    EXPECT_EQ(image->m_rect.right, 40);
    EXPECT_EQ(image->m_objectData.Category, "Tree");
    // 1.5, -0.5 and 0.75 are exact in binary, which is why the floats here can be compared for
    // equality.
    EXPECT_EQ(image->m_fContrast, v > 10.0 ? 1.5f : 1.0f);
    EXPECT_EQ(image->m_nPictureIndex, v > 10.0 ? 3 : -1);
    EXPECT_EQ(image->m_bDepthShadow, v > 11.5 ? 1 : 0);
    EXPECT_EQ(image->m_fAdjustRegion, v > 11.5 ? -0.5f : 0.0f);
    EXPECT_EQ(image->m_bLocked, v > 14.25 ? 1 : 0);
    EXPECT_EQ(image->m_bInProposal, v > 14.25 ? 0 : 1);

    EXPECT_EQ(rect->m_nShape, 1);
    EXPECT_EQ(rect->m_ptCorner.x, 20);
    EXPECT_EQ(rect->m_ptCorner.y, 12);
    EXPECT_EQ(rect->m_nOpacity, 85);

    EXPECT_EQ(poly->m_nKind, 6);
    EXPECT_EQ(poly->m_nPage, 2);
    EXPECT_EQ(poly->m_nStartArrow, 241);
    EXPECT_EQ(poly->m_nEndArrow, 19);
    ASSERT_EQ(poly->m_points.size(), 3u);
    // The capacity is stored apart from the count and comes back as stored, 4 for three points. A
    // count above it marks a damaged record, as DamagedRecordsAskWhetherToRecover shows.
    EXPECT_EQ(poly->m_nCapacity, 4);
    EXPECT_EQ(poly->m_points[2].x, 30);
    EXPECT_EQ(poly->m_points[2].y, 70);
    EXPECT_EQ(poly->m_nStyle, 2);
    EXPECT_EQ(poly->m_ptPatternHeight.x, 5);
    EXPECT_EQ(poly->m_ptPatternHeight.y, v >= k151 ? 25 : 0); // a perspective pattern's y above 30 reads as 0
    EXPECT_EQ(poly->m_rectPattern.bottom, 70);
    EXPECT_EQ(poly->m_quad[3].x, -32767);
    // A record of 9.0 has no light settings: the polygon keeps its defaults.
    EXPECT_EQ(poly->m_nSpacing, v > 9.0 ? 9 : 11);
    EXPECT_EQ(poly->m_nStringLightType, v > 9.0 ? 1012 : 0);
    EXPECT_EQ(poly->m_nStringSize, v > 9.0 ? -3 : 3);
    EXPECT_EQ(poly->m_fCurve, v > 9.0 ? 0.75f : 0.0f);
    EXPECT_EQ(poly->m_strLightName, v > 9.0 ? "Bulbs" : "");
    EXPECT_EQ(poly->m_nTintAlpha, v > 9.0 ? 120 : 0);
    EXPECT_EQ(poly->m_crTint, v > 9.0 ? PfRgb(0x99, 0x66, 0x33) : 0u);
    EXPECT_EQ(poly->m_nEdgeWidth, v > 10.0 ? 6 : 0);
    EXPECT_EQ(poly->m_crEdge, v > 10.0 ? PfRgb(255, 0, 0) : 0u);

    EXPECT_EQ(light->m_nShape, 2);
    EXPECT_EQ(light->m_nLightType, 503);
    EXPECT_EQ(light->m_nDepth, 4);
    EXPECT_EQ(light->m_crLight, PfRgb(255, 255, 220));
    EXPECT_EQ(light->m_nBrightSpotSize, 40);
    EXPECT_EQ(light->m_ptBrightSpot.x, 310);
    EXPECT_EQ(light->m_ptSecondMarker.y, -32767);
    ASSERT_EQ(light->m_points.size(), 2u);
    EXPECT_EQ(light->m_nCapacity, 5);
    EXPECT_EQ(light->m_points[1].y, 120);
    EXPECT_EQ(light->m_displayLight.m_nCount, 1);
    ASSERT_EQ(light->m_displayLight.m_aPoints.GetSize(), 1);
    EXPECT_EQ(light->m_displayLight.m_aPoints[0].y, 35);
    EXPECT_EQ(light->m_displayLight.m_nGlowAdjust, 30);

    EXPECT_EQ(text->m_nFrameMode, 3);
    EXPECT_EQ(text->m_strText, "Front lawn");
    EXPECT_EQ(text->m_crText, PfColor(0xFF, 0x10, 0x20, 0x30));
    EXPECT_EQ(text->m_strFace, "Georgia");
    EXPECT_EQ(text->m_nPointSize, 14);
    EXPECT_EQ(text->m_nBoxStyle, 8);
    EXPECT_EQ(text->m_nTrimming, 1);
    EXPECT_EQ(text->m_nFormatFlags, 4u);
    EXPECT_EQ(text->m_nAlignment, 2);

    // The group is linked again to the rectangle and the polygon.
    ASSERT_EQ(group->GetMembers().size(), 2u);
    // Pointers are compared, not contents: the members have to be the very objects of the
    // component list, and the link has to run both ways.
    EXPECT_EQ(group->GetMembers()[0], rect);
    EXPECT_EQ(group->GetMembers()[1], poly);
    EXPECT_EQ(rect->m_pGroup, group);
    EXPECT_EQ(poly->m_pGroup, group);
    EXPECT_EQ(image->m_pGroup, nullptr);
    for (CLumoraComponent* c : doc.GetComponents())
        EXPECT_EQ(c->m_pDocument, &doc);
}

} // namespace

TEST(ProjectFile, EachVersionReadsItsFieldsAndWritesThemAs151)
{
    PfTestUi ui;
    TempFolder tmp;
    // A new Project for each version keeps the fields of one file from passing for defaults of the
    // next. The message boxes gather over the whole loop and are checked once after it.
    for (const VersionCase& vc : kVersions) {
        SCOPED_TRACE(vc.fixture);
        Project p;
        ASSERT_TRUE(Open(p, tmp, PfReadHexFixture(vc.fixture)));
        EXPECT_EQ(p.doc.m_fVersion, vc.version);
        ExpectProject(p, double(vc.version), "as read");
        // Filling the document while reading must not count as an edit.
        EXPECT_FALSE(p.doc.IsModified());

        const std::string saved = tmp.File("saved.vdp");
        ASSERT_TRUE(p.doc.OnSaveDocument(saved));
        // Saving moves the version in memory from that of the file to 15.1, so the old one has to
        // be taken from vc from here on.
        EXPECT_EQ(p.doc.m_fVersion, 15.1f);
        // The counters in memory stay as they were after the save.
        EXPECT_EQ(p.doc.m_nPageCount, 3);
        Bytes head = ReadWhole(saved);
        ASSERT_GE(head.size(), 4u);
        float stored;
        // memcpy reads the float out of a byte buffer without breaking the alignment and aliasing
        // rules a pointer cast would.
        std::memcpy(&stored, head.data(), 4);
        EXPECT_EQ(stored, 15.1f);

        Project back;
        ASSERT_TRUE(back.doc.OnOpenDocument(saved));
        EXPECT_EQ(back.doc.m_fVersion, 15.1f);
        // Fields the old file had not are written with the values they had
        // in memory, so the project reads back as it was read.
        ExpectProject(back, double(vc.version), "written as 15.1 and read back");
    }
    EXPECT_TRUE(ui.boxes.empty()) << (ui.boxes.empty() ? "" : ui.boxes.front().text);
}

TEST(ProjectFile, The151FixtureIsWrittenBackByteForByteOutsideTheThumbnail)
{
    PfTestUi ui;
    TempFolder tmp;
    const Bytes fixture = PfReadHexFixture("data/project-v15.1.hex");
    Project p;
    ASSERT_TRUE(Open(p, tmp, fixture));
    const std::string saved = tmp.File("again.vdp");
    ASSERT_TRUE(p.doc.OnSaveDocument(saved));
    const Bytes written = ReadWhole(saved);
    // The thumbnail is encoded anew on saving and may differ in length, so the rest of each file
    // is found through that file's own length field. Neither the length nor the thumbnail bytes
    // are compared, only the version before them and everything after.
    const std::size_t fixtureRest = 8 + static_cast<std::size_t>(GetLong(fixture, 4));
    ASSERT_GE(written.size(), 8u);
    const std::size_t writtenRest = 8 + static_cast<std::size_t>(GetLong(written, 4));
    EXPECT_EQ(Bytes(written.begin(), written.begin() + 4), Bytes(fixture.begin(), fixture.begin() + 4));
    // Must come before the copy below: a length pointing past the end would make the range run
    // backwards.
    ASSERT_LE(writtenRest, written.size());
    const Bytes rest(written.begin() + static_cast<long>(writtenRest), written.end());
    const Bytes expected(fixture.begin() + static_cast<long>(fixtureRest), fixture.end());
    ASSERT_EQ(rest.size(), expected.size());
    for (std::size_t i = 0; i < rest.size(); ++i)
        ASSERT_EQ(rest[i], expected[i]) << "first difference " << i << " bytes after the thumbnail";
}

TEST(ProjectFile, TheWrittenThumbnailIsA174By134Png)
{
    PfTestUi ui;
    TempFolder tmp;
    Project p;
    ASSERT_TRUE(Open(p, tmp, PfReadHexFixture("data/project-v12.0.hex")));
    const std::string saved = tmp.File("thumb.vdp");
    ASSERT_TRUE(p.doc.OnSaveDocument(saved));
    const Bytes written = ReadWhole(saved);
    const std::int32_t length = GetLong(written, 4);
    // Length 1 is what a failed encoding writes, so a real picture has to be longer. The upper
    // bound is the reader's: 200000 is the first length it refuses, and a larger thumbnail would
    // make the saved project impossible to open.
    ASSERT_GT(length, 1);
    ASSERT_LT(length, 200000);
    EXPECT_EQ(Bytes(written.begin() + 8, written.begin() + 12), (Bytes{0x89, 'P', 'N', 'G'}));
    std::unique_ptr<PfBitmap> thumbnail = CLumoraEngineDoc::ReadThumbnail(saved);
    ASSERT_NE(thumbnail, nullptr);
    EXPECT_EQ(thumbnail->Width(), 174);
    EXPECT_EQ(thumbnail->Height(), 134);
    // A page smaller than the thumbnail stands unscaled in its middle, at
    // ((174 - 4) / 2, (134 - 3) / 2) = (85, 65), on white.
    const PfColor blue = thumbnail->GetPixel(85 + 0, 65 + 2);
    EXPECT_NEAR(blue.R(), 60, 8);
    EXPECT_NEAR(blue.G(), 100, 8);
    EXPECT_NEAR(blue.B(), 200, 8);
    const PfColor green = thumbnail->GetPixel(85 + 1, 65 + 1);
    EXPECT_NEAR(green.R(), 100, 8);
    EXPECT_NEAR(green.G(), 150, 8);
    // Row 0 lies above the page, which begins at row 65, so the border colour shows here.
    EXPECT_EQ(thumbnail->GetPixel(87, 0), PfColor::Rgb(255, 255, 255));
    EXPECT_EQ(p.doc.m_nThumbnailBytes, length);
}

// Damaged copies: every cut of the file and every damaged field either opens
// with what was whole or is refused with the right message, nothing half
// read is kept and no box is left unanswered.
class DamagedProject : public ::testing::Test {
protected:
    // Opens bytes; the answer to message 1470 as given. Returns the result
    // and leaves the boxes shown in ui.
    bool OpenDamaged(const Bytes& bytes, PfMessageAnswer answer, Project& p)
    {
        // Boxes of the previous opening are dropped, so a count or a search afterwards speaks of
        // this opening alone.
        ui.Clear();
        ui.answer = answer;
        return Open(p, tmp, bytes, "damaged.vdp");
    }
    bool Asked(unsigned id) const
    {
        // The match is on the whole text of the box, and other boxes beside it do not matter; a
        // test that allows just one checks the count itself.
        for (const PfMessageRequest& box : ui.boxes)
            if (box.text == Text(id))
                return true;
        return false;
    }

    PfTestUi ui;
    TempFolder tmp;
    // Kept const so that each case damages a copy and no damage reaches the next one.
    const Bytes fixture = PfReadHexFixture("data/project-v15.1.hex");
};

TEST_F(DamagedProject, EveryCutIsRefusedOrOpensWithTheWholeComponents)
{
    // The first byte after the thumbnail. A part of exactly this length has a whole head, so it
    // already asks 1470 rather than showing 1469.
    const std::size_t headEnd = 8 + static_cast<std::size_t>(GetLong(fixture, 4));
    std::size_t previous = 0;
    for (std::size_t cut = 0; cut < fixture.size(); ++cut) {
        SCOPED_TRACE(cut);
        const Bytes part(fixture.begin(), fixture.begin() + static_cast<long>(cut));
        {
            // The inner block destroys this project before the same bytes are opened again with
            // the other answer.
            Project p;
            EXPECT_FALSE(OpenDamaged(part, PfMessageAnswer::No, p));
            EXPECT_TRUE(p.doc.GetComponents().empty());
            ASSERT_EQ(ui.boxes.size(), 1u);
            EXPECT_TRUE(Asked(cut < headEnd ? 1469 : 1470));
        }
        // A cut inside the head leaves nothing to recover, so the answer Yes is not tried for it.
        if (cut < headEnd)
            continue;
        Project p;
        EXPECT_TRUE(OpenDamaged(part, PfMessageAnswer::Yes, p));
        const std::size_t kept = p.doc.GetComponents().size();
        // The last 8 bytes are the page counters. With a fixture of 1000 bytes, cuts up to 991
        // could hold at most five whole components and those from 992 on all six.
        EXPECT_LE(kept, cut + 8 < fixture.size() ? 5u : 6u); // the sixth ends before the page counters
        // A longer part must never give fewer components than a shorter one.
        EXPECT_GE(kept, previous);
        previous = kept;
        for (CLumoraComponent* c : p.doc.GetComponents())
            EXPECT_EQ(c->m_pDocument, &p.doc);
    }
    // The last cut lacks a single byte, in the page counters, and still has to yield all six.
    EXPECT_EQ(previous, 6u);
}

TEST_F(DamagedProject, DamagedHeadsShowMessage1469)
{
    struct Case {
        const char* name;
        std::int32_t thumbnailLength;
    };
    // The limit is approached from both sides: 199999 is an allowed length that fails because the
    // file ends sooner, 200000 is refused for its size, and -1 would turn into a huge number if it
    // were used unsigned.
    const Case cases[] = {{"minus one", -1}, {"199999 beyond the file", 199999}, {"200000", 200000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = fixture;
        PutLong(bytes, 4, c.thumbnailLength);
        Project p;
        // The answer is Yes throughout this test, to show that a damaged head is refused even when
        // recovery would be accepted.
        EXPECT_FALSE(OpenDamaged(bytes, PfMessageAnswer::Yes, p));
        EXPECT_TRUE(Asked(1469));
        EXPECT_EQ(CLumoraEngineDoc::ReadThumbnail(tmp.File("damaged.vdp")), nullptr);
    }
    {
        SCOPED_TRACE("a version that is no number");
        Bytes bytes = fixture;
        // This is the bit pattern of a quiet NaN in IEEE 754. NaN compares false with every
        // number, so a check that merely rejects versions too low or too high would let it
        // through.
        const std::uint32_t nan = 0x7FC00000;
        std::memcpy(bytes.data(), &nan, 4);
        Project p;
        EXPECT_FALSE(OpenDamaged(bytes, PfMessageAnswer::Yes, p));
        EXPECT_TRUE(Asked(1469));
    }
    {
        SCOPED_TRACE("a thumbnail that is no PNG");
        Bytes bytes = fixture;
        // Byte 8 is the first byte of the PNG signature; the length stays right, so the content
        // alone is at fault.
        bytes[8] = 'X';
        Project p;
        EXPECT_FALSE(OpenDamaged(bytes, PfMessageAnswer::Yes, p));
        EXPECT_TRUE(Asked(1469));
    }
    {
        SCOPED_TRACE("an empty file");
        Project p;
        EXPECT_FALSE(OpenDamaged(Bytes(), PfMessageAnswer::Yes, p));
        EXPECT_TRUE(Asked(1469));
    }
}

TEST_F(DamagedProject, AThumbnailThatCouldNotBeEncodedStillOpens)
{
    // Written when encoding failed: length 1 and one byte 1.
    const std::size_t headEnd = 8 + static_cast<std::size_t>(GetLong(fixture, 4));
    // The new head is 9 bytes long: the version, the length 1 with its low byte first, and the
    // single byte 1. The rest of the fixture follows unchanged.
    Bytes bytes(fixture.begin(), fixture.begin() + 4);
    for (std::uint8_t b : {1, 0, 0, 0, 1})
        bytes.push_back(b);
    bytes.insert(bytes.end(), fixture.begin() + static_cast<long>(headEnd), fixture.end());
    Project p;
    EXPECT_TRUE(OpenDamaged(bytes, PfMessageAnswer::No, p));
    EXPECT_EQ(p.doc.GetComponents().size(), 6u);
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(CLumoraEngineDoc::ReadThumbnail(tmp.File("damaged.vdp")), nullptr); // no preview
}

TEST_F(DamagedProject, DamagedRecordsAskWhetherToRecover)
{
    const std::size_t listCount = Find(fixture, "\xFF\xFF\xFF\x00\x06\x00") + 4;
    // The last two bytes sought are the polygon's arrows, 241 = 0xF1 and 19 = 0x13, and the point
    // count follows them directly.
    const std::size_t polyPoints = Find(fixture, "\x04\x04\xF1\x13") + 4;
    // 0x0A is the length byte, 10 for "Front lawn". The literal is split because a hex escape
    // takes in every hex digit after it, and the F would become part of the number.
    const std::size_t textString = Find(fixture, "\x0A" "Front lawn");
    const std::size_t lightClass = Find(fixture, "CDisplayLightData");
    const std::size_t polyClass = Find(fixture, "CLumoraPoly");
    struct Case {
        const char* name;
        Bytes bytes;
        std::size_t keptWithYes; // the components read whole before the damage
    };
    // In the list the image is 0, the rectangle 1, the polygon 2, the light 3, the text 4 and the
    // group 5. Damage inside component n leaves the n before it, which is where the expected
    // counts come from.
    std::vector<Case> cases;
    {
        Bytes b = fixture; // 0xFFFF and a huge 32-bit count
        b[listCount] = 0xFF;
        b[listCount + 1] = 0xFF;
        // The inserted bytes, low byte first, are 0x7FFFFFF0 = 2147483632. A reader that reserved
        // room for that many components before reading them would run out of memory.
        b.insert(b.begin() + static_cast<long>(listCount) + 2, {0xF0, 0xFF, 0xFF, 0x7F});
        cases.push_back({"a huge component count", b, 0});
    }
    {
        Bytes b = fixture; // point count above capacity
        b[polyPoints] = 5;
        cases.push_back({"more points than the capacity", b, 2});
    }
    {
        Bytes b = fixture; // a string length beyond the file
        // 0xFF replaces the one-byte length, and the two bytes after it, low byte first, give
        // 0xFFF0 = 65520. They overwrite the first two letters, so the file keeps its size.
        b[textString] = 0xFF;
        b[textString + 1] = 0xF0;
        b[textString + 2] = 0xFF;
        cases.push_back({"a string beyond the file", b, 4});
    }
    {
        Bytes b = fixture; // an unknown class
        // The damaged name is that of the data held inside the light, not of the light itself; the
        // whole light is given up all the same and three components remain.
        b[lightClass] = 'X';
        cases.push_back({"an unknown class", b, 3});
    }
    {
        Bytes b = fixture; // an unknown schema
        // The name is preceded by its two-byte length and, before that, the two-byte schema, so 4
        // bytes back is the schema's low byte.
        b[polyClass - 4] = 2;
        cases.push_back({"an unknown schema", b, 2});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            Project p;
            EXPECT_FALSE(OpenDamaged(c.bytes, PfMessageAnswer::No, p));
            EXPECT_TRUE(Asked(1470));
            EXPECT_TRUE(p.doc.GetComponents().empty());
        }
        Project p;
        EXPECT_TRUE(OpenDamaged(c.bytes, PfMessageAnswer::Yes, p));
        EXPECT_EQ(p.doc.GetComponents().size(), c.keptWithYes);
    }
}

TEST_F(DamagedProject, ExtremeValuesReadSafely)
{
    // Rotations and rectangles at the ends of the 32-bit range, and group
    // positions that name nothing useful.
    Bytes b = fixture;
    // The class name has 12 letters and the component's data starts right behind it, with the
    // rectangle as left, top, right, bottom. Left is thus at 0, right at 8, and the rotation at 16
    // + 16 + 1 = 33.
    const std::size_t imageRect = Find(b, "CLumoraImage") + 12;
    PutLong(b, imageRect, INT32_MIN);
    PutLong(b, imageRect + 8, INT32_MAX);
    PutLong(b, imageRect + 33, INT32_MIN); // rotation after two rectangles and the flags
    // Before the 8 bytes of page counters stand three four-byte values of the group, the last two
    // being its member positions. Positions count from 1, so 6 is the group and 0 names no
    // component.
    const std::size_t members = b.size() - 8 - 12;
    PutLong(b, members + 4, 0);
    PutLong(b, members + 8, 6); // the group itself
    Project p;
    // With the answer No, damage that raised the recovery question would be refused; opening here
    // means that such values are accepted or dropped without asking.
    ASSERT_TRUE(OpenDamaged(b, PfMessageAnswer::No, p));
    auto* image = Nth<CLumoraImage>(p.doc, 0);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->m_rect.left, INT32_MIN);
    EXPECT_EQ(image->m_rect.right, INT32_MAX);
    // -2^31 = -5965232 * 360 - 128, so it stands for 232 degrees.
    EXPECT_EQ(image->GetRotation(), 232);
    auto* group = Nth<CLumoraGroup>(p.doc, 5);
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->GetMembers().empty());
    EXPECT_TRUE(group->GetStoredPositions().empty());
    ASSERT_NE(p.doc.ComponentAt(tagPOINT{0, 0}), group);

    // Positions -1 and past the list.
    Bytes c = fixture;
    PutLong(c, members + 4, -1);
    PutLong(c, members + 8, 7);
    Project q;
    ASSERT_TRUE(OpenDamaged(c, PfMessageAnswer::No, q));
    auto* g2 = Nth<CLumoraGroup>(q.doc, 5);
    ASSERT_NE(g2, nullptr);
    EXPECT_TRUE(g2->GetMembers().empty());
    // A dropped position must not leave a link from the other side either, so the rectangle
    // belongs to no group.
    EXPECT_EQ(Nth<CLumoraRect>(q.doc, 1)->m_pGroup, nullptr);
}

TEST_F(DamagedProject, ThumbnailBlocksBelowTheLimitAreRead)
{
    // The fixture's thumbnail followed by filler up to the block length: a
    // block of 150000 bytes and one of 199999 are read past, and the project
    // opens with all its components.
    const std::size_t thumbnail = static_cast<std::size_t>(GetLong(fixture, 4));
    for (std::int32_t length : {150000, 199999}) {
        SCOPED_TRACE(length);
        Bytes bytes(fixture.begin(), fixture.begin() + 8 + static_cast<long>(thumbnail));
        PutLong(bytes, 4, length);
        // Zeros fill the block to its announced length, behind a PNG that is still whole. This
        // relies on the fixture's thumbnail being shorter than 150000 bytes, as resize would
        // otherwise cut it.
        bytes.resize(8 + static_cast<std::size_t>(length), 0);
        bytes.insert(bytes.end(), fixture.begin() + 8 + static_cast<long>(thumbnail), fixture.end());
        Project p;
        EXPECT_TRUE(OpenDamaged(bytes, PfMessageAnswer::No, p));
        EXPECT_EQ(p.doc.GetComponents().size(), 6u);
        // The recorded size is that of the whole block, filler included, not of the picture in it.
        EXPECT_EQ(p.doc.m_nThumbnailBytes, length);
    }
}

namespace {

// The checksum PNG uses for its chunks: the register starts with all bits set, takes each byte low
// bit first and is inverted at the end.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // 0 - (crc & 1) is 0xFFFFFFFF when the lowest bit is set and 0 when it is not, so the
        // polynomial is applied exactly in the first case, without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The PNG at offset announces 65536 x 65536 pixels (its header checksum
// made right again).
void MakeHuge(Bytes& bytes, std::size_t png)
{
    const std::size_t ihdr = png + 12; // signature 8, chunk length 4
    // Width and height follow the four letters of the chunk type. PNG stores numbers high byte
    // first, so 00 01 00 00 is 65536.
    for (std::size_t field : {ihdr + 4, ihdr + 8}) {
        bytes[field] = 0x00;
        bytes[field + 1] = 0x01;
        bytes[field + 2] = 0x00;
        bytes[field + 3] = 0x00;
    }
    // The checksum covers the 4 bytes of type and the 13 of header data, 17 in all, and stands
    // right after them, high byte first. Left unchanged it would no longer match, and the decoder
    // could refuse the picture before looking at its size.
    const std::uint32_t crc = Crc32(bytes.data() + ihdr, 17);
    for (int i = 0; i < 4; ++i)
        bytes[ihdr + 17 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
}

} // namespace

TEST_F(DamagedProject, PicturesAnnouncingHugeSizesAreRefusedUnallocated)
{
    {
        SCOPED_TRACE("the thumbnail");
        Bytes bytes = fixture;
        MakeHuge(bytes, 8);
        // The block is a well-formed header of a picture too large to make.
        PfImage image;
        // Decoding the block directly shows that the size is the cause of the refusal; 1469 alone
        // would not tell it from a broken PNG. 65536 x 65536 is 2^32 pixels, a product that wraps
        // to 0 in 32 bits.
        EXPECT_EQ(PfDecodePng(bytes.data() + 8, static_cast<std::size_t>(GetLong(bytes, 4)), image),
                  PfCodecStatus::TooLarge);
        Project p;
        EXPECT_FALSE(OpenDamaged(bytes, PfMessageAnswer::Yes, p));
        EXPECT_TRUE(Asked(1469));
    }
    const std::size_t thumbnail = static_cast<std::size_t>(GetLong(fixture, 4));
    {
        SCOPED_TRACE("the background");
        Bytes bytes = fixture;
        // The background's PNG stands four bytes after the end of the thumbnail.
        MakeHuge(bytes, 8 + thumbnail + 4);
        Project p;
        // Unlike the thumbnail, a background that cannot be decoded does not stop the opening: it
        // is left out and the components are all read.
        EXPECT_TRUE(OpenDamaged(bytes, PfMessageAnswer::No, p));
        EXPECT_EQ(p.view.GetBackground(), nullptr);
        EXPECT_EQ(p.doc.GetComponents().size(), 6u);
    }
    {
        SCOPED_TRACE("a component's picture");
        Bytes bytes = fixture;
        const std::size_t image = Find(bytes, "CLumoraImage");
        // Searching from the class name on passes over the PNGs of the thumbnail and the
        // background, which come earlier in the file.
        MakeHuge(bytes, Find(bytes, "\x89PNG", image));
        Project p;
        EXPECT_TRUE(OpenDamaged(bytes, PfMessageAnswer::No, p));
        ASSERT_EQ(p.doc.GetComponents().size(), 6u);
        EXPECT_EQ(p.doc.GetComponents()[0]->GetPicture(), nullptr);
        EXPECT_EQ(p.doc.GetMissingPictureCount(), 1); // kept, and said once
        EXPECT_EQ(ui.boxes.size(), 1u);
    }
}
