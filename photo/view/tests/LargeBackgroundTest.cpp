// A project whose background photo the program cannot decode (beyond the
// decoder's pixel limit, or damaged) opens on a page of the photo's size,
// says once that a photo too large is not shown, and every save writes the
// photo back byte for byte; a placed picture that does not decode likewise.
#include <algorithm>
#include <optional>

#include "photo/view/tests/ProjectFixtures.h"
#include "platform/PfProcess.h"
#include "platform/PfStringTable.h"
#include "resources/pictavo/PictavoStringIds.h"
#include "tests/support/platform/PfTestFlatPng.h"
#include "tests/support/platform/PfTestIdentify.h"

extern const PfModule g_pictavoModule;

namespace {

// The view body follows the version and the thumbnail: the background's
// length, its bytes, then the page width and height.
std::size_t BackgroundAt(const Bytes& project) { return 8 + static_cast<std::size_t>(GetLong(project, 4)); }

// Where the background's bytes end; 0 when the file is too short for them.
std::size_t BackgroundEnd(const Bytes& project)
{
    if (project.size() < 8)
        return 0;
    const std::size_t at = BackgroundAt(project);
    if (at + 4 > project.size())
        return 0;
    const std::size_t end = at + 4 + static_cast<std::uint32_t>(GetLong(project, at));
    return end <= project.size() ? end : 0;
}

Bytes BackgroundOf(const Bytes& project)
{
    const std::size_t end = BackgroundEnd(project);
    if (end == 0)
        return {};
    return Bytes(project.begin() + static_cast<long>(BackgroundAt(project) + 4), project.begin() + static_cast<long>(end));
}

// What follows the background: the rest of the view body and the components.
Bytes AfterBackground(const Bytes& project)
{
    const std::size_t end = BackgroundEnd(project);
    return end == 0 ? Bytes() : Bytes(project.begin() + static_cast<long>(end), project.end());
}

// The 15.1 fixture with its background replaced by photo and the stored
// page size by width x height.
Bytes WithBackground(const Bytes& photo, std::int32_t width, std::int32_t height)
{
    const Bytes fixture = PfReadHexFixture("data/project-v15.1.hex");
    const std::size_t at = BackgroundAt(fixture);
    Bytes project(fixture.begin(), fixture.begin() + static_cast<long>(at));
    Bytes rest = AfterBackground(fixture);
    EXPECT_GE(rest.size(), 8u);
    rest.resize(std::max<std::size_t>(rest.size(), 8));
    PutLong(rest, 0, width);
    PutLong(rest, 4, height);
    project.resize(at + 4);
    PutLong(project, at, static_cast<std::int32_t>(photo.size()));
    project.insert(project.end(), photo.begin(), photo.end());
    project.insert(project.end(), rest.begin(), rest.end());
    return project;
}

const Bytes& LargePhoto()
{
    static const Bytes photo = PfTestFlatPng(9000, 8000, 0x6A);
    return photo;
}

// identify's size of the picture at path, read from its header alone (-ping):
// decoding 72 million pixels is beyond ImageMagick's memory policy here.
std::string PingSize(const std::string& path)
{
    std::string out;
    const std::optional<int> status = PfRunProgram({"identify", "-ping", "-format", "%w %h %m", path}, &out);
    return status && *status == 0 ? out : std::string();
}

std::string Text(unsigned id) { return g_pictavoModule.Find(id) ? g_pictavoModule.Find(id) : ""; }

int Count(const PfTestUi& ui, const std::string& text)
{
    int n = 0;
    for (const PfMessageRequest& box : ui.boxes)
        n += box.text == text ? 1 : 0;
    return n;
}

} // namespace

TEST(LargeBackground, APhotoTooLargeToShowIsToldOnceAndSavedBackByteForByte)
{
    PfTestUi ui;
    TempFolder tmp;
    const std::string tooLarge = Text(kIdsBackgroundTooLargeToShow);
    ASSERT_NE(tooLarge.find("too large to show"), std::string::npos);
    // The photo, made compactly, is what an outside reader takes it for.
    ASSERT_FALSE(LargePhoto().empty());
    EXPECT_LT(LargePhoto().size(), 200000u);
    WriteFile(tmp.File("photo.png"), LargePhoto());
    ASSERT_EQ(PingSize(tmp.File("photo.png")), "9000 8000 PNG");
    const std::string path = tmp.File("garden.vdp");
    const Bytes original = WithBackground(LargePhoto(), 9000, 8000);
    WriteFile(path, original);

    Project p;
    ASSERT_TRUE(p.doc.OnOpenDocument(path));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, tooLarge);
    EXPECT_EQ(ui.boxes[0].kind, PfMessageKind::Warning);
    EXPECT_FALSE(p.doc.IsModified());
    // The page keeps the photo's size, the components their places.
    EXPECT_EQ(p.doc.m_sizePage.cx, 9000);
    EXPECT_EQ(p.doc.m_sizePage.cy, 8000);
    EXPECT_EQ(p.view.GetPageSize().cx, 9000);
    ASSERT_EQ(p.doc.GetComponents().size(), 6u);
    EXPECT_EQ(p.doc.GetComponents()[0]->m_rect.right, 40);
    // The background dialog would work on the blank page in the photo's place.
    EXPECT_FALSE(p.view.CanModifyBackground());

    // Saved over itself, twice, and as a copy: no further word.
    ASSERT_TRUE(p.doc.OnSaveDocument(path));
    ASSERT_TRUE(p.doc.OnSaveDocument(path));
    const std::string copy = tmp.File("copy.vdp");
    ASSERT_TRUE(p.doc.OnSaveDocument(copy));
    EXPECT_EQ(ui.boxes.size(), 1u);
    for (const std::string& written : {path, copy}) {
        SCOPED_TRACE(written);
        const Bytes saved = ReadWhole(written);
        ASSERT_GT(saved.size(), LargePhoto().size());
        EXPECT_TRUE(BackgroundOf(saved) == LargePhoto()) << "the photo's bytes changed";
        EXPECT_TRUE(AfterBackground(saved) == AfterBackground(original)) << "the rest of the project changed";
        WriteFile(tmp.File("saved-photo.png"), BackgroundOf(saved));
        EXPECT_EQ(PingSize(tmp.File("saved-photo.png")), "9000 8000 PNG");
    }

    // Every open of the project says it once.
    ui.Clear();
    Project again;
    ASSERT_TRUE(again.doc.OnOpenDocument(copy));
    EXPECT_EQ(Count(ui, tooLarge), 1);
    EXPECT_EQ(ui.boxes.size(), 1u);

    // A picture installed in the photo's place is what the next save writes.
    const auto smaller = PfBitmap::Create(30, 20, PfPixelFormat::Rgb24);
    ASSERT_NE(smaller, nullptr);
    again.view.SetBackgroundPicture(smaller.get());
    EXPECT_TRUE(again.view.CanModifyBackground());
    ASSERT_TRUE(again.doc.OnSaveDocument(copy));
    WriteFile(tmp.File("new.png"), BackgroundOf(ReadWhole(copy)));
    EXPECT_EQ(PfTestIdentify(tmp.File("new.png"), "%w %h"), "30 20");
}

TEST(LargeBackground, ADamagedPhotoIsKeptAsReadWithoutTheTooLargeWord)
{
    PfTestUi ui;
    TempFolder tmp;
    // The fixture's own 4 x 3 photo cut short in its data.
    const Bytes whole = BackgroundOf(PfReadHexFixture("data/project-v15.1.hex"));
    ASSERT_GT(whole.size(), 50u);
    const Bytes photo(whole.begin(), whole.begin() + 50);
    const std::string path = tmp.File("cut.vdp");
    WriteFile(path, WithBackground(photo, 4, 3));

    Project p;
    ASSERT_TRUE(p.doc.OnOpenDocument(path));
    EXPECT_EQ(Count(ui, Text(kIdsBackgroundTooLargeToShow)), 0);
    ASSERT_TRUE(p.doc.OnSaveDocument(path));
    EXPECT_TRUE(BackgroundOf(ReadWhole(path)) == photo);
}

TEST(LargeBackground, APhotoWithoutAStoredPageSizeGivesThePageItsHeadersSize)
{
    PfTestUi ui;
    TempFolder tmp;
    const std::string path = tmp.File("unsized.vdp");
    WriteFile(path, WithBackground(LargePhoto(), 0, 0));

    Project p;
    ASSERT_TRUE(p.doc.OnOpenDocument(path));
    EXPECT_EQ(p.doc.m_sizePage.cx, 9000);
    EXPECT_EQ(p.doc.m_sizePage.cy, 8000);
    ASSERT_TRUE(p.doc.OnSaveDocument(path));
    const Bytes fields = AfterBackground(ReadWhole(path));
    ASSERT_GE(fields.size(), 8u);
    EXPECT_EQ(GetLong(fields, 0), 9000);
    EXPECT_EQ(GetLong(fields, 4), 8000);
}

TEST(LargeBackground, APlacedPictureTooLargeToShowIsSavedBackByteForByte)
{
    PfTestUi ui;
    TempFolder tmp;
    // The fixture's picture component holds the 9000 x 8000 photo.
    const Bytes fixture = PfReadHexFixture("data/project-v15.1.hex");
    const std::size_t png = Find(fixture, "\x89PNG", Find(fixture, "CLumoraImage"));
    ASSERT_GE(png, 4u);
    ASSERT_LT(png, fixture.size());
    const auto length = static_cast<std::size_t>(GetLong(fixture, png - 4));
    Bytes project(fixture.begin(), fixture.begin() + static_cast<long>(png));
    PutLong(project, png - 4, static_cast<std::int32_t>(LargePhoto().size()));
    project.insert(project.end(), LargePhoto().begin(), LargePhoto().end());
    project.insert(project.end(), fixture.begin() + static_cast<long>(png + length), fixture.end());
    const std::string path = tmp.File("placed.vdp");
    WriteFile(path, project);

    Project p;
    ASSERT_TRUE(p.doc.OnOpenDocument(path));
    ASSERT_EQ(p.doc.GetComponents().size(), 6u);
    const CLumoraComponent* image = p.doc.GetComponents()[0];
    EXPECT_EQ(image->GetPicture(), nullptr);
    EXPECT_TRUE(image->HoldsUndecodedPicture());
    EXPECT_EQ(p.doc.GetMissingPictureCount(), 1); // said once, as a picture not shown
    EXPECT_EQ(ui.boxes.size(), 1u);

    ASSERT_TRUE(p.doc.OnSaveDocument(path));
    // Past the thumbnail, the file is the one read, the photo's bytes with it.
    const Bytes saved = ReadWhole(path);
    ASSERT_GE(saved.size(), 8u);
    const std::size_t savedRest = 8 + static_cast<std::size_t>(GetLong(saved, 4));
    const std::size_t projectRest = 8 + static_cast<std::size_t>(GetLong(project, 4));
    ASSERT_LE(savedRest, saved.size());
    EXPECT_TRUE(Bytes(saved.begin() + static_cast<long>(savedRest), saved.end()) ==
                Bytes(project.begin() + static_cast<long>(projectRest), project.end()))
        << "the project changed past its thumbnail";
    const std::size_t savedPng = Find(saved, "\x89PNG", Find(saved, "CLumoraImage"));
    ASSERT_LE(savedPng + LargePhoto().size(), saved.size());
    WriteFile(tmp.File("placed.png"),
              Bytes(saved.begin() + static_cast<long>(savedPng),
                    saved.begin() + static_cast<long>(savedPng + LargePhoto().size())));
    EXPECT_EQ(PingSize(tmp.File("placed.png")), "9000 8000 PNG");

    // A picture set in its place is what the next save writes.
    const auto smaller = PfBitmap::Create(30, 20, PfPixelFormat::Rgb24);
    ASSERT_NE(smaller, nullptr);
    p.doc.GetComponents()[0]->SetPicture(smaller->Clone());
    EXPECT_FALSE(p.doc.GetComponents()[0]->HoldsUndecodedPicture());
    ASSERT_TRUE(p.doc.OnSaveDocument(path));
    const Bytes again = ReadWhole(path);
    const std::size_t newPng = Find(again, "\x89PNG", Find(again, "CLumoraImage"));
    ASSERT_GE(newPng, 4u);
    const auto newLength = static_cast<std::size_t>(GetLong(again, newPng - 4));
    ASSERT_LE(newPng + newLength, again.size());
    WriteFile(tmp.File("set.png"), Bytes(again.begin() + static_cast<long>(newPng),
                                         again.begin() + static_cast<long>(newPng + newLength)));
    EXPECT_EQ(PfTestIdentify(tmp.File("set.png"), "%w %h"), "30 20");
}
