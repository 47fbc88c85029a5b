// The project document: drawing order, names of the catalogue's languages,
// hit tests, pages, saving and opening.
#include "photo/view/tests/ProjectFixtures.h"
#include "photo/view/tests/ViewFakes.h"
#include "platform/PfStringTable.h"

#include <sys/stat.h>
#include <unistd.h>

#include <new>

// Drives a project document without a window: components are added, pages turned, files saved to a
// temporary folder and opened again by a second document, and the outcome compared. Components
// carry a label in CommonName, so the drawing order can be read as a plain string. The drawing
// tests go further and replace the document's static draw hooks with functions that append to one
// shared list, which turns a pass into a sequence of names instead of pixels. Components are made
// with new and handed to the document; a test deletes one itself only after RemoveComponent has
// given it back.
extern const PfModule g_pictavoModule;

namespace {

// The rectangle is the same for all of them because only their order in the list matters here.
// Brush type 2 is the texture pattern that AddComponent may move and 0 a solid fill; the type is
// set only if the component has a brush property.
CLumoraComponent* Named(const char* category, const char* subcategory, int brushType, const char* label)
{
    auto* c = new CLumoraPoly(tagRECT{0, 0, 10, 10});
    c->m_objectData.Category = category;
    c->m_objectData.Subcategory = subcategory;
    c->m_objectData.CommonName = label;
    if (CLumoraBrushProperty* b = c->GetBrushProperty())
        b->SetBrushType(brushType);
    return c;
}

// Reads from back to front, since the front of the list is drawn first. Labels of one letter keep
// the string unambiguous: "AGNB" has A at the back and B in front.
std::string Order(const CLumoraEngineDoc& doc)
{
    std::string s;
    for (const CLumoraComponent* c : doc.GetComponents())
        s += c->m_objectData.CommonName;
    return s;
}

} // namespace

TEST(Document, ANewDocumentHasOnePageAndTheDefaultPage)
{
    // The id is static and so shared by all documents. It gets a value other than -1 first, so
    // that the check after the constructor proves a reset and not a leftover.
    CLumoraEngineDoc::s_nLastGreenhouseId = 12;
    CLumoraEngineDoc doc;
    EXPECT_EQ(CLumoraEngineDoc::s_nLastGreenhouseId, -1);
    EXPECT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.m_nPageCount, 1);
    EXPECT_EQ(doc.m_nCurrentPage, 1);
    EXPECT_EQ(doc.m_nGridSize, 10);
    EXPECT_EQ(doc.m_fVersion, 15.1f);
    EXPECT_EQ(doc.m_sizePage.cx, 640);
    EXPECT_EQ(doc.m_sizePage.cy, 480);
    EXPECT_EQ(doc.m_nReserved, 0x00FFFFFF);
    EXPECT_EQ(doc.GetView(), nullptr);
}

TEST(Document, GroundcoverPatternsGoBehindTheRest)
{
    struct Case {
        const char* name;
        // Passed as the second document option, and only after the start list has been built.
        bool order;
        const char* start; // "A", "AGB" ...
        const char* expected;
    };
    const Case cases[] = {
        {"after the frontmost grass pattern", true, "AGB", "AGNB"},
        {"no grass pattern: at the back", true, "AB", "NAB"},
        {"the preference off: at the front", false, "AGB", "AGBN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLumoraEngineDoc doc;
        // With the ordering on, the start list would already be rearranged: from "AGB", G would
        // find no grass pattern and go behind A, giving "GAB". With it off, each letter is simply
        // appended.
        doc.SetOptions(CLumoraDocOptions{false, false, false}); // the list as given
        for (const char* p = c.start; *p; ++p) {
            const std::string label(1, *p);
            doc.AddComponent(*p == 'G' ? Named("Groundcover", "Grass", 2, "G") : Named("Tree", "", 0, label.c_str()));
        }
        doc.SetOptions(CLumoraDocOptions{false, c.order, false});
        // N is mulch and not grass, so it looks for the frontmost grass pattern and lands directly
        // in front of it: "AGB" becomes "AGNB". With no G it goes to the start of the list, "NAB".
        doc.AddComponent(Named("Groundcover", "Mulch", 2, "N"));
        EXPECT_EQ(Order(doc), c.expected);
    }
    // Placing a pattern ends the view's pending placement.
    {
        CLumoraEngineDoc doc;
        CDocView view(&doc);
        view.m_pendingInsert = true;
        // The tree comes first to show that an ordinary component leaves the flag set; the grass
        // pattern after it is what clears it.
        doc.AddComponent(Named("Tree", "", 0, "A"));
        EXPECT_TRUE(view.m_pendingInsert);
        doc.AddComponent(Named("Groundcover", "Grass", 2, "G"));
        EXPECT_FALSE(view.m_pendingInsert);
    }
    // Only a texture pattern moves; a solid groundcover goes to the front.
    CLumoraEngineDoc doc;
    doc.AddComponent(Named("Tree", "", 0, "A"));
    doc.AddComponent(Named("Groundcover", "Grass", 0, "S"));
    EXPECT_EQ(Order(doc), "AS");
    for (CLumoraComponent* c : doc.GetComponents()) {
        EXPECT_EQ(c->m_pDocument, &doc);
        EXPECT_EQ(c->m_nPage, 1);
    }
}

// Names known from another language become the upper-case English name, and unknown ones are only
// put in upper case. Category and subcategory are looked up independently: "Shrubs" with "Erba"
// still gives GRASS, while "Erba" as a category stays ERBA because it is known only as a
// subcategory.
TEST(Document, CatalogueNamesOfOtherLanguages)
{
    struct Case {
        const char* category;
        const char* subcategory;
        const char* expectedCategory;
        const char* expectedSubcategory;
    };
    // The rows with "Césped" and "CÉSPED" need a comparison that ignores case for accented letters
    // too, not just for A to Z. "Bordüre" and "Bordure" both have to be found as edging.
    const Case cases[] = {
        {"Bodendecker", "Gras", "GROUNDCOVER", "GRASS"},
        {"Erba e terra", "Pacciamatura", "GROUNDCOVER", "MULCH"},
        {"Matorral", "Césped", "GROUNDCOVER", "GRASS"},
        {"matorral", "CÉSPED", "GROUNDCOVER", "GRASS"},
        {"Pavè", "Bordüre", "PAVER", "EDGING"},
        {"Pflaster", "Bordure", "PAVER", "EDGING"},
        {"Adoquines", "Perfilado", "PAVER", "EDGING"},
        {"Groundcover", "Mantillo", "GROUNDCOVER", "MULCH"},
        {"Shrubs", "Erba", "SHRUBS", "GRASS"},
        {"Erba", "Gras verde", "ERBA", "GRAS VERDE"}, // whole names only, each in its own column
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        const CLumoraCategoryNames names = NormalizeCategoryNames(c.category, c.subcategory);
        EXPECT_EQ(names.category, c.expectedCategory);
        EXPECT_EQ(names.subcategory, c.expectedSubcategory);
    }
    // A German grass pattern is placed as grass.
    CLumoraEngineDoc doc;
    // The options stay at their defaults here, which do order patterns. G finds no grass and goes
    // behind A, "GA"; B is appended, "GAB"; N also counts as grass through its Spanish names and
    // goes in front of G, "GNAB".
    doc.AddComponent(Named("Tree", "", 0, "A"));
    doc.AddComponent(Named("BODENDECKER", "GRAS", 2, "G"));
    doc.AddComponent(Named("Tree", "", 0, "B"));
    doc.AddComponent(Named("Matorral", "Césped", 2, "N"));
    EXPECT_EQ(Order(doc), "GNAB");
}

TEST(Document, ComponentAtFindsTheFrontmostUngrouped)
{
    CLumoraEngineDoc doc;
    auto* back = new CLumoraRect(tagRECT{0, 0, 50, 50});
    auto* front = new CLumoraRect(tagRECT{20, 20, 70, 70});
    auto* grouped = new CLumoraRect(tagRECT{100, 100, 120, 120});
    doc.AddComponent(back);
    doc.AddComponent(front);
    doc.AddComponent(grouped);
    auto* group = new CLumoraGroup(tagRECT{90, 90, 130, 130});
    // Joining a group sets the member's m_pGroup but leaves it in the document's list, so both the
    // group and its member are listed from here on.
    group->AddMember(grouped);
    // The group goes to the very back while its member stays frontmost. The hit at (110, 110)
    // therefore shows that the search passes over grouped components, since the member would
    // otherwise be met first.
    doc.InsertComponentBefore(group, back);
    EXPECT_EQ(doc.ComponentAt(tagPOINT{30, 30}), front);
    EXPECT_EQ(doc.ComponentAt(tagPOINT{5, 5}), back);
    EXPECT_EQ(doc.ComponentAt(tagPOINT{110, 110}), group); // never the member
    EXPECT_EQ(doc.ComponentAt(tagPOINT{300, 300}), nullptr);
    EXPECT_EQ(doc.GetComponents().front(), group);
    EXPECT_EQ(doc.ComponentAfter(group), back);
    // The member is still the last entry of the list, so nothing follows it.
    EXPECT_EQ(doc.ComponentAfter(grouped), nullptr);
    // Indexes count from 1, which leaves 0 free for "not in the list". The order is group, back,
    // front, grouped, so front is number 3.
    EXPECT_EQ(CLumoraEngineDoc::ComponentIndex(doc.GetComponents(), front), 3);
    EXPECT_EQ(CLumoraEngineDoc::ComponentIndex(doc.GetComponents(), nullptr), 0);
    // Taking the group out lets go of its member.
    ASSERT_TRUE(doc.RemoveComponent(group));
    EXPECT_EQ(grouped->m_pGroup, nullptr);
    EXPECT_EQ(doc.ComponentAt(tagPOINT{110, 110}), grouped);
    // A removed component belongs to the caller, so the test has to delete it. Its former member
    // stays with the document.
    delete group;
}

// Pages run from 1 to m_nPageCount. A turn beyond either end returns false, plays the warning
// sound and leaves the page as it is.
TEST(Document, PagesMoveWithinTheCount)
{
    PfTestUi ui;
    CLumoraEngineDoc doc;
    CDocView view(&doc);
    doc.m_nPageCount = 3;
    EXPECT_FALSE(doc.PrevPage()); // page 1: nothing but the warning sound
    EXPECT_EQ(doc.m_nCurrentPage, 1);
    EXPECT_EQ(ui.sounds, (std::vector<std::string>{"SystemExclamation"}));
    EXPECT_TRUE(doc.NextPage());
    EXPECT_TRUE(doc.NextPage());
    EXPECT_EQ(ui.sounds.size(), 1u) << "a page turned within the count is silent";
    EXPECT_FALSE(doc.NextPage()); // the last page
    EXPECT_EQ(doc.m_nCurrentPage, 3);
    EXPECT_EQ(ui.sounds, (std::vector<std::string>{"SystemExclamation", "SystemExclamation"}));
    // A page number above the count is ignored and not cut down to the nearest valid page; the
    // next call shows that one within the count is taken.
    doc.SetCurrentPage(4);
    EXPECT_EQ(doc.m_nCurrentPage, 3);
    doc.SetCurrentPage(2);
    EXPECT_EQ(doc.m_nCurrentPage, 2);
    // Two turns with NextPage and one accepted SetCurrentPage make three page changes that the
    // view must hear of. The check is a lower bound, so further updates do no harm.
    EXPECT_GE(view.GetUpdateCount(), 3);
}

TEST(Document, PageCountsSurviveSavingAndOpening)
{
    PfTestUi ui;
    TempFolder tmp;
    Project p;
    p.doc.AddComponent(new CLumoraRect(tagRECT{0, 0, 10, 10}));
    p.doc.m_nPageCount = 3;
    p.doc.m_nCurrentPage = 2;
    ASSERT_TRUE(p.doc.OnSaveDocument(tmp.File("pages.vdp")));
    EXPECT_EQ(p.doc.m_nPageCount, 3);
    EXPECT_EQ(p.doc.m_nCurrentPage, 2);
    const Bytes bytes = ReadWhole(tmp.File("pages.vdp"));
    // Must come before the reads below: the sizes are unsigned, so with a shorter file size() - 8
    // would wrap around to a huge offset.
    ASSERT_GE(bytes.size(), 8u);
    // The file ends with two four-byte numbers, the page count and then the current page.
    EXPECT_EQ(GetLong(bytes, bytes.size() - 8), 3);
    EXPECT_EQ(GetLong(bytes, bytes.size() - 4), 2);
    Project q;
    ASSERT_TRUE(q.doc.OnOpenDocument(tmp.File("pages.vdp")));
    EXPECT_EQ(q.doc.m_nPageCount, 3);
    // The saved page was 2, yet an opened project starts at page 1; only the count is taken over.
    EXPECT_EQ(q.doc.m_nCurrentPage, 1);
}

TEST(Document, AFailedSaveKeepsTheOldFileAndTheChanges)
{
    PfTestUi ui;
    TempFolder tmp;
    const std::string path = tmp.File("kept.vdp");
    // Three bytes stand in for an earlier project. Finding them unchanged after a failed save
    // shows that the target was neither emptied nor partly overwritten.
    WriteFile(path, Bytes{1, 2, 3});
    {
        // Without a view there is nothing to write the page with.
        CLumoraEngineDoc doc;
        doc.SetModifiedFlag();
        EXPECT_FALSE(doc.OnSaveDocument(path));
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(ReadWhole(path), (Bytes{1, 2, 3}));
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_NE(ui.boxes[0].text.find(path), std::string::npos);
    }
    {
        // A folder that is not there.
        Project p;
        p.doc.SetModifiedFlag();
        EXPECT_FALSE(p.doc.OnSaveDocument(tmp.File("missing/none.vdp")));
        EXPECT_TRUE(p.doc.IsModified());
        EXPECT_EQ(CLumoraEngineDoc::s_nLastGreenhouseId, -1);
        // And the automatic save is the same save.
        EXPECT_TRUE(p.doc.PumpWaitingMessages(tmp.File("auto.vdb")));
        // Despite its name, PumpWaitingMessages writes the document to the path it is given.
        // Unlike OnSaveDocument, its success leaves the modified flag set.
        EXPECT_FALSE(ReadWhole(tmp.File("auto.vdb")).empty());
        EXPECT_TRUE(p.doc.IsModified()); // a backup leaves the changes to be saved
        EXPECT_EQ(CLumoraEngineDoc::s_nLastGreenhouseId, -1); // no greenhouse is written
    }
}

namespace {

// A view whose part of the file runs out of memory while it is written, as
// encoding a very large photo may.
class OutOfMemoryView : public CDocView {
public:
    using CDocView::CDocView;
    using CDocView::Serialize;
    // An override hides the base class's other overloads of the same name, so the
    // using-declaration for Serialize is needed to keep the reading one visible in this class.
    void Serialize(CLumoraArchiveWriter&) const override { throw std::bad_alloc(); }
};

// A view that runs out of memory while its part of a file is read, as
// decoding many large cached pictures may.
class OutOfMemoryReadingView : public CDocView {
public:
    using CDocView::CDocView;
    using CDocView::Serialize;
    // The mirror of the class above: here reading throws, and the using-declaration keeps the
    // writing overload visible.
    void Serialize(CLumoraArchiveReader&) override { throw std::bad_alloc(); }
};

} // namespace

// The std::bad_alloc thrown by the view has to be caught inside OnSaveDocument and become an
// ordinary failure: false, one message that names the path, the changes still marked and the old
// file intact.
TEST(Document, ASaveThatRunsOutOfMemoryFailsAndKeepsTheOldFile)
{
    PfTestUi ui;
    TempFolder tmp;
    const std::string path = tmp.File("kept.vdp");
    WriteFile(path, Bytes{1, 2, 3});
    CLumoraEngineDoc doc;
    OutOfMemoryView view(&doc);
    doc.AddComponent(new CLumoraRect(tagRECT{0, 0, 10, 10}));
    doc.SetModifiedFlag();
    EXPECT_FALSE(doc.OnSaveDocument(path));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(ReadWhole(path), (Bytes{1, 2, 3}));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].text.find(path), std::string::npos);
}

TEST(Document, AnOpenThatRunsOutOfMemoryFailsThroughTheRecoveryQuestion)
{
    TempFolder tmp;
    const std::string path = tmp.File("large.vdp");
    {
        // This PfTestUi lives only for the preparing save and is gone before the next one is made,
        // so the boxes counted below come from the opening alone.
        PfTestUi quiet;
        Project p;
        p.doc.AddComponent(new CLumoraRect(tagRECT{0, 0, 10, 10}));
        ASSERT_TRUE(p.doc.OnSaveDocument(path));
    }
    PfTestUi ui;
    // Declines the recovery question, so the opening must return false and leave no half-read
    // components behind.
    ui.answer = PfMessageAnswer::No;
    CLumoraEngineDoc doc;
    OutOfMemoryReadingView view(&doc);
    EXPECT_FALSE(doc.OnOpenDocument(path));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, g_pictavoModule.Find(1470));
    EXPECT_TRUE(doc.GetComponents().empty());
}

TEST(Document, SizeObjectScalesOnlyTheWrittenPictures)
{
    PfTestUi ui;
    TempFolder tmp;
    Project p;
    // The first option is the one that shrinks pictures to their component's size when they are
    // written.
    p.doc.SetOptions(CLumoraDocOptions{true, true, false});
    // The rectangle measures 210 - 10 = 200 by 160 - 10 = 150, so the 400 x 300 picture is stored
    // as 200 x 150.
    auto* image = new CLumoraImage(tagRECT{10, 10, 210, 160});
    image->SetPicture(PfBitmap::Create(400, 300, PfPixelFormat::Rgb24));
    auto* flat = new CLumoraImage(tagRECT{10, 10, 10, 160}); // an empty rectangle keeps the size
    flat->SetPicture(PfBitmap::Create(40, 30, PfPixelFormat::Rgb24));
    p.doc.AddComponent(image);
    p.doc.AddComponent(flat);
    ASSERT_TRUE(p.doc.OnSaveDocument(tmp.File("sized.vdp")));
    EXPECT_EQ(image->GetPicture()->Width(), 400); // in memory as it was
    // The component's width and height fields take the written size, although the bitmap in memory
    // remains 400 x 300.
    EXPECT_EQ(image->m_nPictureWidth, 200);
    EXPECT_EQ(image->m_nPictureHeight, 150);
    Project q;
    ASSERT_TRUE(q.doc.OnOpenDocument(tmp.File("sized.vdp")));
    ASSERT_EQ(q.doc.GetComponents().size(), 2u);
    const PfBitmap* stored = q.doc.GetComponents()[0]->GetPicture();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->Width(), 200);
    EXPECT_EQ(stored->Height(), 150);
    ASSERT_NE(q.doc.GetComponents()[1]->GetPicture(), nullptr);
    EXPECT_EQ(q.doc.GetComponents()[1]->GetPicture()->Width(), 40);
}

TEST(Document, ImagesWithoutTheirPictureAreKeptAndReportedOnce)
{
    PfTestUi ui;
    TempFolder tmp;
    Project p;
    for (int i = 0; i < 3; ++i) {
        auto* image = new CLumoraImage(tagRECT{0, 0, 10, 10});
        image->m_objectData.ObjectID = 50 + i;
        p.doc.AddComponent(image); // no picture and none in a cache or catalogue
    }
    ASSERT_TRUE(p.doc.OnSaveDocument(tmp.File("bare.vdp")));
    // Drops whatever the save may have reported, so that the single box expected below is the one
    // from opening.
    ui.Clear();
    Project q;
    ASSERT_TRUE(q.doc.OnOpenDocument(tmp.File("bare.vdp")));
    EXPECT_EQ(q.doc.GetComponents().size(), 3u);
    EXPECT_EQ(q.doc.GetMissingPictureCount(), 3);
    ASSERT_EQ(ui.boxes.size(), 1u);
    // rfind with position 0 can match only at the start, so the text must begin with the count:
    // one message for three images, not one for each.
    EXPECT_EQ(ui.boxes[0].text.rfind("3 pictures", 0), 0u);
}

TEST(Document, CachedPicturesAreSharedOnOpen)
{
    PfTestUi ui;
    TempFolder tmp;
    Project p;
    std::unique_ptr<PfBitmap> picture = PfBitmap::Create(6, 4, PfPixelFormat::Rgb24);
    picture->SetPixel(0, 0, PfColor::Rgb(9, 9, 9));
    // Object 42 and index 2 together form the key. The component below holds just these two
    // numbers and no bitmap, so after opening its picture can come only from the view's cache.
    p.view.m_imageCache.AddImage(42, picture.get(), 2);
    auto* image = new CLumoraImage(tagRECT{0, 0, 10, 10});
    image->m_objectData.ObjectID = 42;
    image->m_nPictureIndex = 2;
    p.doc.AddComponent(image);
    ASSERT_TRUE(p.doc.OnSaveDocument(tmp.File("shared.vdp")));
    Project q;
    ASSERT_TRUE(q.doc.OnOpenDocument(tmp.File("shared.vdp")));
    EXPECT_TRUE(q.view.m_bCacheInUse);
    ASSERT_EQ(q.doc.GetComponents().size(), 1u);
    EXPECT_EQ(q.doc.GetMissingPictureCount(), 0); // the cache has it
    EXPECT_TRUE(ui.boxes.empty());
    ASSERT_NE(q.view.CachedPicture(42, 2), nullptr);
    EXPECT_EQ(q.view.CachedPicture(42, 2)->GetPixel(0, 0), PfColor::Rgb(9, 9, 9));
}

namespace {

// Filled by the hooks and by LitView in the order of the calls. The hooks are plain functions
// without any state of their own, hence a global.
std::vector<std::string> g_drawn;

void DrawName(CLumoraComponent& c, PfGraphics&, CLumoraViewBase*) { g_drawn.push_back(c.m_objectData.CommonName); }
// The state is appended to the name, so "mark B2" also tells which selection state was passed: 1
// for a selected component, 2 for the last of several.
void DrawMark(CLumoraComponent& c, PfGraphics&, CLumoraViewBase*, int state)
{
    g_drawn.push_back("mark " + c.m_objectData.CommonName + std::to_string(state));
}
void DrawOverlay(PfGraphics&, CLumoraViewBase*) { g_drawn.push_back("overlay"); }
// A view whose lighting pass is seen.
struct LitView : CDocView {
    using CDocView::CDocView;
    void DrawLighting(PfGraphics&) override { g_drawn.push_back("lights"); }
};

// The hooks are static and would stay in place for every later test, so the constructor installs
// them and the destructor puts back empty ones.
class Drawing : public ::testing::Test {
protected:
    Drawing() { CLumoraEngineDoc::SetDrawHooks(CLumoraDrawHooks{DrawName, DrawMark, DrawOverlay}); }
    ~Drawing() override
    {
        CLumoraEngineDoc::SetDrawHooks(CLumoraDrawHooks{});
        g_drawn.clear();
    }
    // The document owns the component; the returned pointer serves only to select it.
    CLumoraComponent* Add(const char* name, int kind, int objectId = 0)
    {
        auto* c = new CLumoraRect(tagRECT{0, 0, 10, 10});
        c->m_objectData.CommonName = name;
        c->m_nKind = kind;
        c->m_objectData.ObjectID = objectId;
        p.doc.AddComponent(c);
        return c;
    }
    void Draw(bool noMarks, bool lights, bool selectedOnly = false)
    {
        // Clearing first lets a test call Draw several times and compare each pass by itself.
        g_drawn.clear();
        std::unique_ptr<PfBitmap> target = PfBitmap::Create(20, 20, PfPixelFormat::Argb32);
        PfGraphics g(*target);
        p.view.m_active = true; // marks show only in the active view
        p.doc.DrawComponents(g, &p.view, tagRECT{100, 100, 200, 200}, false, noMarks, lights, false, selectedOnly);
    }
    struct {
        CLumoraEngineDoc doc;
        // Has to follow doc: members are built in the order of declaration and destroyed in
        // reverse, so the view gets a finished document and goes before it does.
        LitView view{&doc};
    } p;
};

} // namespace

TEST_F(Drawing, LinesComeAfterTheAreasAndMarksLast)
{
    CLumoraComponent* a = Add("A", 0);
    Add("S", 10); // a spot light's line kind
    CLumoraComponent* b = Add("B", 4);
    // Object id -1 marks L as a component of no catalogue object, which is drawn a second time
    // after the lighting pass. The others have id 0 and are not repeated.
    Add("L", 0, -1);
    p.view.Select(a, false);
    p.view.Select(b, true);
    Draw(false, false);
    // S was added second but is drawn after all the areas because of its kind. The marks follow in
    // list order once every component is drawn.
    EXPECT_EQ(g_drawn, (std::vector<std::string>{"A", "B", "L", "S", "mark A1", "mark B2"}));
    Draw(true, false); // page pictures: no lines, no marks
    EXPECT_EQ(g_drawn, (std::vector<std::string>{"A", "B", "L"}));
    Draw(true, true); // lighting: the pass, then the components of no catalogue object
    EXPECT_EQ(g_drawn, (std::vector<std::string>{"A", "B", "L", "lights", "L"}));
    Draw(true, false, true); // only the selection
    EXPECT_EQ(g_drawn, (std::vector<std::string>{"A", "B"}));
}

TEST_F(Drawing, AnEmptyPageWithATrackingRectangleDrawsOnlyTheOverlay)
{
    // A tracking rectangle that is not empty is what calls for the overlay, even on a page without
    // components.
    p.view.m_rectTracking = tagRECT{1, 1, 5, 5};
    Draw(false, false);
    EXPECT_EQ(g_drawn, (std::vector<std::string>{"overlay"}));
    // With components the overlay comes after the frontmost one.
    Add("A", 0);
    Add("B", 0);
    Draw(false, false);
    EXPECT_EQ(g_drawn, (std::vector<std::string>{"A", "B", "overlay"}));
    // Beneath the polygon that the tracking rectangle is making.
    auto* poly = new CLumoraPoly(tagRECT{1, 1, 5, 5});
    poly->m_objectData.CommonName = "P";
    // The same rectangle as the view's m_rectTracking, which ties the polygon to the tracking in
    // progress. The overlay then moves from the end to just before P.
    poly->m_rectPattern = tagRECT{1, 1, 5, 5};
    p.doc.AddComponent(poly);
    Draw(false, false);
    EXPECT_EQ(g_drawn, (std::vector<std::string>{"A", "B", "overlay", "P"}));
    p.view.m_rectTracking = tagRECT{};
    Draw(false, false);
    EXPECT_EQ(g_drawn, (std::vector<std::string>{"A", "B", "P"}));
}

TEST_F(Drawing, LayerPassesChooseByCategory)
{
    struct Case {
        const char* name;
        bool poly;
        int category;
        int objectId;
        const char* subcategory;
        bool backdrop;   // drawn into the scene's backdrop
        bool background; // drawn into the background layer
    };
    // Each row gives one component and the passes that must draw it. Shape and origin count as
    // well as category: in category 4 a picture goes to the background layer and a polygon to the
    // backdrop. A wall polygon with object id 10 is in neither, but one with id 0 is drawn into
    // the backdrop.
    const Case cases[] = {
        {"a category 4 picture", false, 4, 10, "", false, true},
        {"a category 4 pattern polygon", true, 4, 10, "", true, false},
        {"a plant (1)", false, 1, 10, "", false, false},
        {"a catalogue wall", true, 5, 10, "Stone Walls", false, false},
        {"another category 5 polygon", true, 5, 10, "Steps", true, false},
        {"another category 5 picture", false, 5, 10, "Steps", false, true},
        {"a category 7 picture", false, 7, 10, "", false, false},
        {"a category 7 polygon", true, 7, 10, "", true, true},
        {"category 9", false, 9, 10, "", true, true},
        {"not from the catalogue, category 2", false, 2, 0, "", true, true},
        {"not from the catalogue, category 4 polygon", true, 4, 0, "", true, false},
        {"not from the catalogue, a wall polygon", true, 5, 0, "walls", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One document serves all rows, so the component of the row before must go first;
        // otherwise the counts of 0 or 1 would include it.
        p.doc.DeleteContents();
        // The cast gives both branches of the conditional a common pointer type, which two
        // unrelated derived classes do not have.
        CLumoraComponent* component = c.poly ? static_cast<CLumoraComponent*>(new CLumoraPoly(tagRECT{0, 0, 10, 10}))
                                             : new CLumoraImage(tagRECT{0, 0, 10, 10});
        // GCC 12's bug 105329 at -O2: it sees std::string copy over itself; a literal or another string is copied.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
        component->m_objectData.CommonName = "X";
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
        component->m_objectData.CategoryID = c.category;
        component->m_objectData.ObjectID = c.objectId;
        component->m_objectData.Subcategory = c.subcategory;
        p.doc.AddComponent(component);
        std::unique_ptr<PfBitmap> target = PfBitmap::Create(20, 20, PfPixelFormat::Argb32);
        PfGraphics g(*target);
        g_drawn.clear();
        // Both passes return 1 even when they leave the component out, so the length of g_drawn is
        // what tells whether it was drawn.
        EXPECT_EQ(p.doc.DrawSceneBackdrop(g, &p.view, tagRECT{0, 0, 20, 20}, false, true, false, false), 1);
        EXPECT_EQ(g_drawn.size(), c.backdrop ? 1u : 0u);
        g_drawn.clear();
        EXPECT_EQ(p.doc.DrawBackgroundLayer(g, &p.view, tagRECT{0, 0, 20, 20}, false, true, false, false), 1);
        EXPECT_EQ(g_drawn.size(), c.background ? 1u : 0u);
    }
}

TEST(Document, OpeningReplacesWhatTheDocumentHeld)
{
    PfTestUi ui;
    TempFolder tmp;
    Project p;
    p.doc.AddComponent(new CLumoraRect(tagRECT{0, 0, 10, 10}));
    p.doc.AddComponent(new CLumoraRect(tagRECT{0, 0, 10, 10}));
    WriteFile(tmp.File("six.vdp"), PfReadHexFixture("data/project-v15.1.hex"));
    ASSERT_TRUE(p.doc.OnOpenDocument(tmp.File("six.vdp")));
    // Six and not eight: the two rectangles from before are gone.
    ASSERT_EQ(p.doc.GetComponents().size(), 6u);
    // The group's members are found at their positions in the file's list.
    auto* group = Nth<CLumoraGroup>(p.doc, 5);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->GetMembers().size(), 2u);
    // Compares pointers: the member must be the very object at position 1 of the list, not a copy
    // of it.
    EXPECT_EQ(group->GetMembers()[0], p.doc.GetComponents()[1]);
    // A file that is no project leaves the document as it was.
    WriteFile(tmp.File("none.vdp"), Bytes{'n', 'o', 'n', 'e'});
    EXPECT_FALSE(p.doc.OnOpenDocument(tmp.File("none.vdp")));
    EXPECT_EQ(p.doc.GetComponents().size(), 6u);
}

TEST(Document, AFifoUnderAProjectNameIsRefusedWithoutWaiting)
{
    TempFolder tmp;
    Project p;
    p.doc.AddComponent(new CLumoraRect(tagRECT{0, 0, 10, 10}));
    const std::string fifo = tmp.File("x.vdp");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // With no writer an open of the FIFO would wait for ever; the alarm ends
    // the test program instead of letting it hang.
    ::alarm(10);
    EXPECT_FALSE(p.doc.OnOpenDocument(fifo));
    ::alarm(0);
    EXPECT_EQ(p.doc.GetComponents().size(), 1u);
    EXPECT_FALSE(CLumoraEngineDoc::ReadThumbnail(fifo));
}

TEST(Document, TheAutomaticSaveWritesABackupAndKeepsTheChanges)
{
    PfTestUi ui;
    TempFolder tmp;
    Project p;
    EXPECT_EQ(p.doc.GetTitle(), "Untitled");
    p.doc.AddComponent(new CLumoraRect(tagRECT{0, 0, 10, 10}));
    FakeViewApp app;
    app.m_unsavedFolder = tmp.File("");
    // Adding a component has not marked the document as modified, so the automatic save returns 0
    // and writes nothing.
    EXPECT_EQ(p.view.OnAutoSave(), 0); // nothing changed: left alone
    EXPECT_TRUE(ReadWhole(tmp.File("Untitled.vdb")).empty());
    ASSERT_TRUE(p.doc.OnSaveDocument(tmp.File("Garden.vdp")));
    EXPECT_EQ(p.doc.GetTitle(), "Garden");
    p.doc.SetModifiedFlag();
    // The backup takes the document's title with the extension vdb, so "Garden" is written as
    // Garden.vdb and Garden.vdp is not touched.
    ASSERT_EQ(p.view.OnAutoSave(), 1);
    EXPECT_TRUE(p.doc.IsModified()); // the project itself is not saved yet
    EXPECT_EQ(p.doc.GetPathName(), tmp.File("Garden.vdp"));
    Project backup;
    ASSERT_TRUE(backup.doc.OnOpenDocument(tmp.File("Garden.vdb")));
    EXPECT_EQ(backup.doc.GetComponents().size(), 1u);
    EXPECT_EQ(backup.doc.GetPathName(), ""); // opening a backup does not make it the project's file
}
