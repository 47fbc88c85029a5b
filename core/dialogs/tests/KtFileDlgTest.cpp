// The file dialogs: the type list from the filter table, the name kept in
// step with the type, the name accepted on OK, the save checks, the folder
// and type remembered, and the preview of the selected file.
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filefn.h>
#include <wx/generic/filectrlg.h>
#include <wx/textctrl.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/dialogs/CAD_DlgFile.h"
#include "core/dialogs/KtDlgPictureName.h"
#include "core/dialogs/KtDlgWindow.h"
#include "core/dialogs/KtFileDlgTypes.h"
#include "core/dialogs/tests/DlgTestSupport.h"
#include "core/settings/CAD_Doc.h"
#include "core/settings/KtAppTemplates.h"
#include "core/settings/KtDocTemplateRecord.h"
#include "core/settings/KtFileServices.h"
#include "core/settings/KtIni.h"
#include "platform/PfImage.h"
#include "tests/support/platform/PfWxTestEnvironment.h"
#include "tests/support/xinput/PfXInput.h"

namespace fs = std::filesystem;

namespace {

// The number of the setting that holds the drawing folder. TestFilters reports it for the drawing
// kind and SetUp stores m_dir under it, so the dialogs start in the test's own folder.
constexpr int kPathDrawing = 32;

// The test filters: a native drawing, DXF, a picture type with two
// extensions, a hidden one and one that only writes.
class TestFilters : public KtFileServices {
public:
    // A row's index is the filter number found in info.filter and kindDefault: 0 Drawing, 1 DXF, 2
    // JPEG, 3 Hidden, 4 PDF, 5 Text. The dialog sorts its types by name, so a position in its list
    // is a different number.
    TestFilters()
    {
        rows = {
            {1u << 2, kFilterReads | kFilterWrites, "*.vdn", "Drawing", true, true},
            {1u << 2, kFilterReads | kFilterWrites, "*.dxf", "DXF", true, true},
            {1u << 2, kFilterReads, "*.JPG;*.JPEG", "JPEG Image", true, false},
            {1u << 2, kFilterReads | 0x200, "*.hid", "Hidden", true, true},
            {1u << 2, kFilterWrites, "*.pdf", "PDF", false, true},
            {1u << 3, kFilterReads, "*.txt", "Text", true, false},
        };
    }
    int FilterCount() override { return int(rows.size()); }
    bool GetFilter(int index, KtFilter& filter) override
    {
        // An index outside the table answers false and leaves the caller's filter as it was. The
        // rows are read anew at each call, which lets a test replace them before it opens a
        // dialog.
        if (index < 0 || index >= int(rows.size()))
            return false;
        filter = rows[size_t(index)];
        return true;
    }
    bool GetFileKind(int kind, int32_t& defaultFilter, int32_t& folderSetting) override
    {
        // Just the drawing kind is known here. Its default type comes from kindDefault, so a
        // change made by one dialog is seen by the next.
        if (kind != kFileKindDrawing)
            return false;
        defaultFilter = kindDefault;
        folderSetting = kPathDrawing;
        return true;
    }
    void SetFileKindDefault(int kind, int32_t filter) override
    {
        // Keeps what the dialog reports as the chosen type; tests read kindDefault afterwards to
        // see what was remembered.
        if (kind == kFileKindDrawing)
            kindDefault = filter;
    }
    bool FilterPreview(int index, KtPicture& picture, const char*) override
    {
        // DXF, row 1, is the one type with a preview: a plain red picture, whose colour the
        // preview test looks for on the screen.
        if (index != 1)
            return false;
        const PfImage red(40, 30, PfRgba::Opaque(255, 0, 0));
        picture.SetPicture(&red);
        return true;
    }

    std::vector<KtFilter> rows;
    // An index into rows and not a list position: 2 is JPEG.
    int32_t kindDefault = 2;
};

// Puts TestFilters in place of the program's file services and gives each test a folder of its
// own. A test queues its actions with WhenUp, then calls CAD_DlgFileOpen or CAD_DlgFileSave, which
// blocks until those actions have closed the dialog. The call's answer, the KtFileInfo, the
// message boxes and the filters are checked after that.
class FileDlgTest : public DlgTest {
protected:
    void SetUp() override
    {
        // The base goes first because m_folder, used below for the test's folder, belongs to it.
        DlgTest::SetUp();
        // The services that were set before are kept, so that TearDown can put them back.
        m_previous = KtSetFileServices(&m_filters);
        m_dir = m_folder->String() + "/plans";
        fs::create_directories(m_dir);
        KtIni::StoreValue(kPathDrawing, 0, m_dir.c_str());
        KtIni::SetBool(60, false);
        KtIni::SetBool(105, true);
        KtIni::SetBool(270, true);
        KtIni::SetBool(320, false);
    }
    void TearDown() override
    {
        // m_filters ends with the fixture, so it must be out of use before that happens.
        KtSetFileServices(m_previous);
        DlgTest::TearDown();
    }
    void Touch(const std::string& name)
    {
        // One byte is enough: the tests that call this look at names and existence, not at
        // content.
        std::ofstream(m_dir + "/" + name) << "x";
    }
    // Acts on the file dialog once it is up.
    void WhenUp(std::function<void(KtDlgWindow*, wxGenericFileCtrl*)> act)
    {
        // Call this before opening the dialog, since the opening call blocks. The action is copied
        // into the queued event because WhenUp has returned long before it runs.
        wxTheApp->CallAfter([this, act] { Poll(act, 100); });
    }
    // The event is handled before this returns, so a caller can ask IsModal on the next line to
    // learn whether the dialog accepted the button.
    static void Press(wxWindow* dialog, int id)
    {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(dialog->FindWindow(id));
        dialog->GetEventHandler()->ProcessEvent(click);
    }
    // Cancel, clicked as a person does; a dialog that stays open is ended so
    // that the test fails instead of hanging. True when the click closed it.
    static bool ClickCancel(PfXInput& input, KtDlgWindow* d)
    {
        // The pointer needs screen coordinates, so the click goes to the middle of the button's
        // rectangle on the root window.
        const wxRect cancel = d->FindWindow(kDlgIdCancel)->GetScreenRect();
        input.Click(input.Root(), cancel.x + cancel.width / 2, cancel.y + cancel.height / 2);
        const bool closed = input.WaitFor([&] { return !d->IsModal(); }, 3000);
        if (!closed)
            Press(d, kDlgIdCancel);
        return closed;
    }
    // The position counts in the list sorted by name. The new type is set first and the
    // notification sent second, so that the dialog finds the new position when it handles the
    // message.
    static void ChooseType(KtDlgWindow* d, wxGenericFileCtrl* list, int position)
    {
        list->SetFilterIndex(position);
        KtDlgSend(KtPf(d), KtDlgMsg::Notify, kFileDlgList, kDlgNotifyTypeChange);
    }
    // The request holds a pointer to info, so the caller's info has to live until the dialog has
    // closed and its results have been read.
    KtFileDlgRequest Request(KtFileInfo& info, uint32_t flags)
    {
        KtFileDlgRequest r;
        r.fileInfo = &info;
        r.requestFlags = flags;
        r.fileKind = kFileKindDrawing;
        return r;
    }

    TestFilters m_filters;
    std::string m_dir;

private:
    // Looks for a modal toolkit window that contains the file list, and queues itself again while
    // there is none. After the last try it gives up and the action never runs.
    void Poll(std::function<void(KtDlgWindow*, wxGenericFileCtrl*)> act, int tries)
    {
        for (wxWindow* top : wxTopLevelWindows)
            if (auto* d = dynamic_cast<KtDlgWindow*>(top); d && d->IsModal())
                if (auto* list = dynamic_cast<wxGenericFileCtrl*>(d->FindWindow(kFileDlgList))) {
                    // The loop is left at once after the action, which may have closed the dialog
                    // and so changed the list of windows being walked.
                    act(d, list);
                    return;
                }
        // Each new try goes through the event queue, so the dialog can go on opening between two
        // tries.
        if (tries > 0)
            wxTheApp->CallAfter([this, act, tries] { Poll(act, tries - 1); });
    }
    KtFileServices* m_previous = nullptr;
};

TEST_F(FileDlgTest, TheTypeListHoldsTheOfferedFiltersByName)
{
    std::vector<KtFileType> types;
    EXPECT_TRUE(KtFileDlgTypes(kFileKindDrawing, true, types));
    // For opening, three rows remain: PDF does not read, Text carries another kind's bit, and the
    // row with the extra bit 0x200 is left out.
    ASSERT_EQ(types.size(), 3u);
    // Case-sensitive order: "DXF" before "Drawing" ('X' < 'r').
    EXPECT_EQ(types[0].name, "DXF");
    EXPECT_EQ(types[1].name, "Drawing");
    EXPECT_EQ(types[2].name, "JPEG Image");
    EXPECT_EQ(KtFileTypeLabel(types[2]), "JPEG Image (*.JPG;*.JPEG)");
    EXPECT_EQ(KtFileTypePatterns(types[2]), "*.JPG;*.JPEG");
    // The vector is filled anew: JPEG, which does not write, gives way to PDF, and the count stays
    // three.
    EXPECT_TRUE(KtFileDlgTypes(kFileKindDrawing, false, types));
    ASSERT_EQ(types.size(), 3u);
    EXPECT_EQ(types[2].name, "PDF");

    // More rows than the dialog can take: the call answers false, the list is cut at
    // kFileDlgMaxTypes and one message is shown.
    m_filters.rows.assign(70, {1u << 2, kFilterReads, "*.x", "Many", true, false});
    EXPECT_FALSE(KtFileDlgTypes(kFileKindDrawing, true, types));
    EXPECT_EQ(types.size(), kFileDlgMaxTypes);
    EXPECT_EQ(m_ui.boxes.size(), 1u);
    // Neither an empty pattern nor "*." followed by a semicolon holds an extension, so both types
    // fall back to "*".
    m_filters.rows = {{1u << 2, kFilterReads, "", "Empty", true, false}, {1u << 2, kFilterReads, "*.;", "Dot", true, false}};
    EXPECT_TRUE(KtFileDlgTypes(kFileKindDrawing, true, types));
    for (const KtFileType& t : types)
        EXPECT_EQ(KtFileTypePatterns(t), "*") << t.name << ": no extension offers every file";
}

TEST_F(FileDlgTest, NamesFollowTheTypeAndTheAcceptRules)
{
    std::vector<KtFileType> types;
    KtFileDlgTypes(kFileKindDrawing, true, types);
    struct Row {
        const char* name;
        const char* expected;
    };
    // An ending is replaced when some type in the list uses it, in any letter case: "garden.jpeg"
    // becomes "garden.JPG". The unknown ending in "garden.xyz" counts as part of the name and
    // stays. An empty name or a pattern becomes the new type's pattern, and the first extension of
    // the type is the one used.
    const Row typeChange[] = {
        {"garden", "garden.JPG"},
        {"garden.xyz", "garden.xyz.JPG"},
        {"garden.dxf", "garden.JPG"},
        {"garden.jpeg", "garden.JPG"},
        {"garden.", "garden.JPG"},
        {"", "*.JPG"},
        {"*.vdn", "*.JPG"},
        {"*.*", "*.JPG"},
    };
    for (const Row& row : typeChange)
        EXPECT_EQ(KtFileDlgTypeChangeName(row.name, "JPG;*.JPEG", types), row.expected) << row.name;
    EXPECT_EQ(types[2].extensions, "JPG;*.JPEG") << "the filter's list stays as it was";

    // Saving looks at the chosen extension alone: "DXF" matches "dxf" and keeps its spelling,
    // while "garden.txt" gets ".dxf" added. A lone dot at the end does not become two.
    const Row save[] = {
        {"garden", "garden.dxf"}, {"garden.", "garden.dxf"}, {"garden.DXF", "garden.DXF"}, {"garden.txt", "garden.txt.dxf"},
    };
    for (const Row& row : save)
        EXPECT_EQ(KtFileDlgSaveName(row.name, "dxf"), row.expected) << row.name;

    // Stands in for the disk, so the order can be followed: "garden.vdn" is tried and missing,
    // "garden.dxf" is found. For "pond" neither exists, and the name comes back as typed.
    auto onlyDxf = [](const std::string& p) { return p == "/p/garden.dxf"; };
    EXPECT_EQ(KtFileDlgOpenName("/p/garden", "vdn;*.dxf", onlyDxf), "/p/garden.dxf");
    EXPECT_EQ(KtFileDlgOpenName("/p/pond", "vdn;*.dxf", onlyDxf), "/p/pond");
}

TEST_F(FileDlgTest, OpeningFindsTheFileOfTheTypeAndRemembersFolderAndType)
{
    Touch("garden.dxf");
    // A name that merely contains the drawing extension; the name typed below, "garden", must lead
    // to the DXF file.
    Touch("garden.vdn.bak");
    KtIni::SetBool(320, true);
    std::string wildcardFirst;
    int preselected = -1;
    WhenUp([&](KtDlgWindow* d, wxGenericFileCtrl* list) {
        preselected = list->GetFilterIndex();
        wildcardFirst = list->GetWildcard().utf8_string();
        ChooseType(d, list, 0); // DXF
        // Typed without an extension, so the dialog has to find garden.dxf through the chosen
        // type.
        list->SetFilename("garden");
        Press(d, kDlgIdOk);
    });
    KtFileInfo info;
    KtFileDlgRequest r = Request(info, kFileDlgOpen);
    ASSERT_EQ(CAD_DlgFileOpen(&r, nullptr), 1);
    EXPECT_EQ(preselected, 2) << "the kind's default type, JPEG, third by name";
    EXPECT_EQ(wildcardFirst.rfind("DXF (*.dxf)|*.dxf|Drawing (*.vdn)|*.vdn|JPEG Image", 0), 0u) << wildcardFirst;
    EXPECT_EQ(std::string(info.path), m_dir + "/garden.dxf");
    // The chosen type had position 0 in the sorted list, but info reports its row in the filter
    // table, which is 1.
    EXPECT_EQ(info.filter, 1);
    EXPECT_EQ(info.flags, 0u);
    EXPECT_EQ(m_filters.kindDefault, 1) << "the type chosen is the kind's default now";

    // The next dialog starts in the folder chosen last and with that type.
    const std::string other = m_folder->String() + "/other";
    fs::create_directories(other);
    std::ofstream(other + "/pond.dxf") << "x";
    WhenUp([&](KtDlgWindow* d, wxGenericFileCtrl* list) {
        // SetPath gives the folder and the name in one step, so the dialog is confirmed in a
        // folder other than the one it opened in.
        list->SetPath(wxString::FromUTF8(other + "/pond.dxf"));
        Press(d, kDlgIdOk);
    });
    ASSERT_EQ(CAD_DlgFileOpen(&r, nullptr), 1);
    std::string nextFolder;
    int nextType = -1;
    // This third dialog is opened just to read where it starts, and then cancelled.
    WhenUp([&](KtDlgWindow* d, wxGenericFileCtrl* list) {
        nextFolder = list->GetDirectory().utf8_string();
        nextType = list->GetFilterIndex();
        Press(d, kDlgIdCancel);
    });
    EXPECT_EQ(CAD_DlgFileOpen(&r, nullptr), 0);
    EXPECT_EQ(nextFolder, other);
    // The remembered default is row 1, DXF, which stands first in the sorted list.
    EXPECT_EQ(nextType, 0);
    EXPECT_EQ(std::string(info.path), other + "/pond.dxf") << "a cancelled dialog leaves the file info";
}

TEST_F(FileDlgTest, AGoneFolderAndPatternsDoNotBreakTheDialog)
{
    // The stored folder does not exist. The dialog must come up all the same, or the action would
    // never run and stillOpen would stay false.
    KtIni::StoreValue(kPathDrawing, 0, (m_dir + "/gone").c_str());
    bool stillOpen = false;
    WhenUp([&](KtDlgWindow* d, wxGenericFileCtrl* list) {
        list->SetFilename("*.dxf");
        Press(d, kDlgIdOk);
        stillOpen = d->IsModal();
        // Far longer than the 255 bytes that common file systems allow for a name, so no such file
        // can exist.
        list->SetFilename(wxString::FromUTF8(std::string(4096, 'a')));
        Press(d, kDlgIdOk);
        // Joined with the earlier answer, so one refused name cannot hide that the other closed
        // the dialog.
        stillOpen = stillOpen && d->IsModal();
        Press(d, kDlgIdCancel);
    });
    KtFileInfo info;
    KtFileDlgRequest r = Request(info, kFileDlgOpen | kFileDlgMustExist);
    EXPECT_EQ(CAD_DlgFileOpen(&r, nullptr), 0);
    EXPECT_TRUE(stillOpen) << "a pattern and an impossible name keep the dialog open";
}

TEST_F(FileDlgTest, SavingOverAFileAsksAndCancelKeepsTheDialog)
{
    Touch("beds.dxf");
    // The first OK meets a question answered with Cancel, and the dialog has to stay open with the
    // name still in it.
    m_ui.answer = PfMessageAnswer::Cancel;
    bool openAfterCancel = false;
    std::string typed;
    WhenUp([&](KtDlgWindow* d, wxGenericFileCtrl* list) {
        ChooseType(d, list, 0);
        // Read after the type change and before a name is set, to see what the change itself
        // leaves in an empty field.
        typed = list->GetFilename().utf8_string();
        list->SetFilename("beds");
        Press(d, kDlgIdOk);
        openAfterCancel = d->IsModal();
        // The answer is switched while the dialog is still up. The second OK asks the same
        // question again, which is why the text is expected twice.
        m_ui.answer = PfMessageAnswer::Ok;
        Press(d, kDlgIdOk);
    });
    KtFileInfo info;
    KtFileDlgRequest r = Request(info, kFileDlgSave);
    ASSERT_EQ(CAD_DlgFileSave(&r), 1);
    EXPECT_TRUE(openAfterCancel);
    const std::string asked = "Replace existing file " + m_dir + "/beds.dxf?";
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{asked, asked}));
    EXPECT_EQ(m_ui.boxes[0].buttons, PfMessageButtons::OkCancel);
    EXPECT_EQ(std::string(info.path), m_dir + "/beds.dxf");
    // Tells the caller that the chosen file was there before the save.
    EXPECT_TRUE(info.flags & kFileDlgExisted);
    EXPECT_EQ(typed, "") << "an empty name stays empty when the type changes: a pattern is no name";
}

// The save dialog's name field starts with the file's own name, or empty
// for a file that has none yet (a drawing never saved); never with the
// type's pattern ("*.vdn"), which the type list shows.
TEST_F(FileDlgTest, TheSaveDialogsNameFieldStartsWithTheFilesNameOrEmpty)
{
    struct Row {
        std::string path;
        const char* shown;
    } rows[] = {
        {"", ""},
        {"*", ""},
        {m_dir + "/beds.dxf", "beds.dxf"},
        {m_dir + "/garden", "garden"},
        {m_dir + "/", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        // The start text differs from an empty one, so an action that never ran cannot pass for an
        // empty field.
        std::string field = "not read", box = "not read";
        WhenUp([&](KtDlgWindow* d, wxGenericFileCtrl* list) {
            field = list->GetFilename().utf8_string();
            // The text control is read as well as the list's own answer, since what a person sees
            // is the control's content.
            for (wxWindow* child : list->GetChildren())
                if (auto* text = dynamic_cast<wxTextCtrl*>(child))
                    box = text->GetValue().utf8_string();
            Press(d, kDlgIdCancel);
        });
        KtFileInfo info;
        info.path = row.path;
        KtFileDlgRequest r = Request(info, kFileDlgSave);
        EXPECT_EQ(CAD_DlgFileSave(&r), 0);
        EXPECT_EQ(field, row.shown);
        EXPECT_EQ(box, row.shown);
    }
    // A dialog of its own types (an export's) without a proposed name.
    std::string field = "not read";
    WhenUp([&](KtDlgWindow* d, wxGenericFileCtrl* list) {
        field = list->GetFilename().utf8_string();
        Press(d, kDlgIdCancel);
    });
    KtFileInfo info;
    KtFileDlgRequest r = Request(info, kFileDlgSave);
    // These types come from the request's text, as pairs of label and pattern separated by bars,
    // instead of from TestFilters.
    r.filterText = "Picture (*.png)|*.png||";
    EXPECT_EQ(CAD_DlgFileSave(&r), 0);
    EXPECT_EQ(field, "");
}

TEST_F(FileDlgTest, AReadOnlyDocumentIsNotSavedOverItself)
{
    Touch("locked.dxf");
    bool refused = false;
    WhenUp([&](KtDlgWindow* d, wxGenericFileCtrl* list) {
        ChooseType(d, list, 0);
        list->SetFilename("locked.dxf");
        Press(d, kDlgIdOk);
        refused = d->IsModal();
        Press(d, kDlgIdCancel);
    });
    KtFileInfo info;
    const std::string own = m_dir + "/locked.dxf";
    // The refusal needs both: the name chosen is the document's own path, and the document was
    // opened read-only. The single message shows that the question about replacing the file is not
    // reached.
    info.path = own;
    info.flags = kFileInfoReadOnly;
    info.filter = 1;
    KtFileDlgRequest r = Request(info, kFileDlgSave);
    EXPECT_EQ(CAD_DlgFileSave(&r), 0);
    EXPECT_TRUE(refused);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Cannot save to that name.  Document was opened as Read Only."}));
}

// Another drawing open under a path longer than the old fixed buffers is
// still found, so it is never saved over.
TEST_F(FileDlgTest, ADrawingIsNotSavedOverAnotherOpenOneWithALongPath)
{
    std::string folder = m_dir;
    // Adds folders until the path has at least 300 characters; a single name that long would be
    // refused by common file systems.
    while (folder.size() < 300)
        folder += "/a-rather-long-folder-name";
    fs::create_directories(folder);
    const std::string other = folder + "/beds.dxf";
    KtAppTemplates app;
    app.InitTemplates(0);
    // The save check finds open documents through the program's templates, so the test first makes
    // sure that its own object is the one in use.
    ASSERT_EQ(KtGetAppTemplates(), &app);
    // A mere identity for the document: the test hands it to AddDocument and RemoveDocument and
    // reads nothing through it.
    auto* beds = reinterpret_cast<KtDoc*>(0x3000);
    // The path is entered as an open document, but no such file is created. The refusal must
    // therefore come from the list of open documents and not from a file on disk.
    app.Templates()[0]->AddDocument(beds, other);
    bool refused = false;
    WhenUp([&](KtDlgWindow* d, wxGenericFileCtrl* list) {
        ChooseType(d, list, 0);
        list->SetDirectory(wxString::FromUTF8(folder));
        list->SetFilename("beds.dxf");
        Press(d, kDlgIdOk);
        refused = d->IsModal();
        Press(d, kDlgIdCancel);
    });
    KtFileInfo info;
    info.path = m_dir + "/lawn.dxf";
    info.filter = 1;
    KtFileDlgRequest r = Request(info, kFileDlgSave);
    EXPECT_EQ(CAD_DlgFileSave(&r), 0);
    EXPECT_TRUE(refused);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Cannot save to an open document."})) << info.path;
    // Taken out again before app goes out of scope, since the pointer stands for no real document.
    app.Templates()[0]->RemoveDocument(beds);
}

TEST_F(FileDlgTest, SelectingAFileShowsTheFiltersPreview)
{
    Touch("garden.dxf");
    wxImage screen;
    wxRect pictureRect;
    bool grabbed = false;
    WhenUp([&](KtDlgWindow* d, wxGenericFileCtrl* list) {
        wxWindow* picture = d->FindWindow(kFileDlgPicture);
        list->SetPath(wxString::FromUTF8(m_dir + "/garden.dxf"));
        // The selection was made by code, so the dialog is told of it by hand, as ChooseType does
        // for a type.
        KtDlgSend(KtPf(d), KtDlgMsg::Notify, kFileDlgList, kDlgNotifySelChange);
        // The preview is due 250 ms after the selection.
        const auto start = std::chrono::steady_clock::now();
        // The wait keeps handling events, because the preview's delay runs out inside the event
        // loop; plain sleeping would hold it up.
        while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(400))
            wxTheApp->Yield(true);
        // Brought to the front before the grab, so that another window does not cover the picture.
        d->Raise();
        DlgTestYield();
        pictureRect = picture->GetScreenRect();
        grabbed = GrabScreen(m_folder->String(), "fileopen", screen);
        Press(d, kDlgIdCancel);
    });
    KtFileInfo info;
    KtFileDlgRequest r = Request(info, kFileDlgOpen);
    CAD_DlgFileOpen(&r, nullptr);
    // A display that cannot be grabbed says nothing about the preview, so the test is skipped and
    // not failed.
    if (!grabbed)
        GTEST_SKIP() << "the display cannot be grabbed (xwd, convert)";
    // The grab covers the screen, so the picture's screen coordinates can be used as pixel
    // positions in it.
    const wxPoint centre = pictureRect.GetPosition() + wxSize(pictureRect.width / 2, pictureRect.height / 2);
    EXPECT_EQ(wxColour(screen.GetRed(centre.x, centre.y), screen.GetGreen(centre.x, centre.y),
                  screen.GetBlue(centre.x, centre.y)),
        *wxRED)
        << "the test filter's red preview";
    EXPECT_GT(CountColours(screen), 2);
}

// ---- Letter case -----------------------------------------------------------------------

TEST_F(FileDlgTest, TypePatternsMatchNamesInAnyLetterCase)
{
    struct Row {
        const char* name;
        const char* patterns;
        bool matches;
    };
    // A name needs to match just one pattern of the list, but that pattern as a whole: "a.vdn.bak"
    // and "avdn" both fail "*.VDN". An empty list matches nothing, while empty entries between
    // semicolons are skipped.
    const Row rows[] = {
        {"a.vdn", "*.VDN", true},
        {"a.VDN", "*.VDN", true},
        {"a.Vdn", "*.VDN", true},
        {"a.vDn", "*.VDN", true},
        {"a.vdnx", "*.VDN", false},
        {"avdn", "*.VDN", false},
        {"a.vdn.bak", "*.VDN", false},
        {"a.b.vdn", "*.VDN", true},
        {".vdn", "*.VDN", true},
        {"a.vdx", "*.VDN;*.VDX", true},
        {"a.VDX", "*.VDN;*.VDX", true},
        {"a.Vdn", "*.VDN;*.VDX", true},
        {"a.dxf", "*.VDN;*.VDX", false},
        {"a.vdn.vdx", "*.VDN;*.VDX", true},
        {"a.vdnvdx", "*.VDN;*.VDX", false},
        {"garden", "*", true},
        {"plan-1.vdn", "PLAN-?.VDN", true},
        {"plan-12.vdn", "PLAN-?.VDN", false},
        {"Garden.VDN", "g*n.vdn", true},
        {"gard.vdx", "g*n.vdn", false},
        // "?" takes one character, however many bytes it has.
        {"\xc3\xa4.VDN", "?.vdn", true},
        {"\xc3\xa4" "a.VDN", "?.vdn", false},
        {"a.vdn", "", false},
        {"a.vdn", ";;*.VDN;", true},
    };
    for (const Row& row : rows)
        EXPECT_EQ(KtFileDlgNameMatches(row.name, row.patterns), row.matches) << row.name << " / " << row.patterns;
}

TEST_F(FileDlgTest, TheListIsGivenEverySpellingAFoldersNamesUse)
{
    // "garden.vdn" adds "*.vdn", "path.Vdn" adds "*.Vdn" and "deck.vdx" adds "*.vdx". "pond.VDN"
    // has the table's own spelling and "lawn.vdn" repeats one, so they add nothing; "shed.vdnx"
    // and "gardenvdn" do not match.
    const std::vector<std::string> names = {"garden.vdn", "pond.VDN", "path.Vdn", "shed.vdnx", "gardenvdn",
        "deck.vdx", "notes.txt", "lawn.vdn"};
    const std::string patterns = KtFileDlgListPatterns("*.VDN;*.VDX", names);
    // The table's spelling first, then the folder's other spellings once each.
    EXPECT_EQ(patterns, "*.VDN;*.vdn;*.Vdn;*.VDX;*.vdx");
    // The list matches letter for letter, token by token: what it shows.
    wxArrayString descriptions, tokens;
    // Without a bar in the text there is one entry, whose patterns are then split and tried just
    // as the list control would try them.
    ASSERT_EQ(wxParseCommonDialogsFilter(wxString::FromUTF8(patterns), descriptions, tokens), 1);
    std::set<std::string> listed;
    for (const std::string& name : names)
        for (const wxString& token : wxSplit(tokens[0], ';'))
            if (wxMatchWild(token, wxString::FromUTF8(name), true))
                listed.insert(name);
    EXPECT_EQ(listed, (std::set<std::string>{"garden.vdn", "pond.VDN", "path.Vdn", "deck.vdx", "lawn.vdn"}));
    EXPECT_EQ(KtFileDlgListPatterns("*.VDN", {}), "*.VDN") << "an empty folder: the pattern as it stands";
    EXPECT_EQ(KtFileDlgListPatterns("*", names), "*");
    EXPECT_EQ(KtFileDlgListPatterns("*.vdn;*.VDN", {"a.vdn", "b.VDN"}), "*.vdn;*.VDN") << "no pattern twice";
}

// A designer's drawings saved with lower-case or mixed-case names are in the
// open dialog's list under the native type and the type of all drawings.
TEST_F(FileDlgTest, TheOpenDialogListsDrawingsWhateverTheirLetterCase)
{
    for (const char* name : {"garden.vdn", "pond.VDN", "path.Vdn", "shed.vdnx", "gardenvdn", "deck.vdx", "notes.txt"})
        Touch(name);
    // Row 0 is the native type and row 1 the type of both drawing kinds. Sorted by name, row 1
    // comes first in the dialog.
    m_filters.rows = {
        {1u << 2, kFilterReads, "*.VDN", "Verdigo Vozuruz", true, false},
        {1u << 2, kFilterReads, "*.VDN;*.VDX", "All drawings", true, false},
    };
    struct Case {
        int32_t filter;
        const char* shot;
        std::set<std::string> listed;
    };
    const Case cases[] = {
        {0, "file-open-native-any-case.png", {"garden.vdn", "path.Vdn", "pond.VDN"}},
        {1, "file-open-all-drawings-any-case.png", {"deck.vdx", "garden.vdn", "path.Vdn", "pond.VDN"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot);
        m_filters.kindDefault = c.filter;
        // Each case has its own title, so the wait below cannot take the window of the case before
        // for the new one.
        const std::string title = std::string("Open Drawing ") + c.shot;
        PfXInput input;
        ASSERT_TRUE(input.Ok()) << input.Error();
        // The pointer and key waits run on the same thread as the dialog, so they must pump its
        // events or the dialog would never react.
        input.SetPump([] { PfWxPump(1); });
        std::set<std::string> listed;
        std::string label;
        bool shown = false, closed = false;
        WhenUp([&](KtDlgWindow* d, wxGenericFileCtrl* ctrl) {
            const PfXWindow window = input.WaitForWindow(title, 5000);
            shown = window != 0;
            // Gives the list time to fill before its entries are read.
            PfWxPump(10, 20);
            wxFileListCtrl* list = ctrl->GetFileList();
            // The entry for the parent folder is left out, as it is there whatever the type is.
            for (long item = 0; list && item < list->GetItemCount(); ++item)
                if (const std::string name = list->GetItemText(item).utf8_string(); name != "..")
                    listed.insert(name);
            wxArrayString descriptions, filters;
            // The label is taken from the wildcard text at the selected position. It must not show
            // the extra spellings that the list itself is given for matching.
            wxParseCommonDialogsFilter(ctrl->GetWildcard(), descriptions, filters);
            if (ctrl->GetFilterIndex() >= 0 && size_t(ctrl->GetFilterIndex()) < descriptions.size())
                label = descriptions[size_t(ctrl->GetFilterIndex())].utf8_string();
            if (shown)
                input.KeepScreenshot(window, c.shot);
            closed = ClickCancel(input, d);
        });
        KtFileInfo info;
        KtFileDlgRequest r = Request(info, kFileDlgOpen);
        r.titleText = title;
        EXPECT_EQ(CAD_DlgFileOpen(&r, nullptr), 0);
        EXPECT_TRUE(shown);
        EXPECT_TRUE(closed) << "the click on Cancel closes the dialog";
        EXPECT_EQ(listed, c.listed);
        EXPECT_EQ(label, c.filter == 0 ? "Verdigo Vozuruz (*.VDN)" : "All drawings (*.VDN;*.VDX)")
            << "the type shows its patterns as the table spells them";
    }
}

// The files of a list, without its folders.
std::set<std::string> ListedFiles(wxGenericFileCtrl& ctrl)
{
    std::set<std::string> files;
    wxFileListCtrl* list = ctrl.GetFileList();
    const fs::path folder(ctrl.GetDirectory().utf8_string());
    // The form with an error code does not throw. A name that cannot be looked up counts as no
    // folder and stays in the result.
    std::error_code error;
    for (long item = 0; list && item < list->GetItemCount(); ++item) {
        const std::string name = list->GetItemText(item).utf8_string();
        if (name != ".." && !fs::is_directory(folder / name, error))
            files.insert(name);
    }
    return files;
}

// Another type picked from the type list and another folder opened by its
// typed name, with the pointer and keys: the list still shows the names in
// any letter case.
TEST_F(FileDlgTest, ThePickedTypeAndTheOpenedFolderListDrawingsInAnyCase)
{
    for (const char* name : {"garden.vdn", "pond.VDN", "deck.vdx"})
        Touch(name);
    // This folder shows up in the list too, which is why the names are read with ListedFiles,
    // which leaves folders out.
    fs::create_directories(m_dir + "/more");
    for (const char* name : {"lawn.vDn", "notes.txt", "shed.VdX"})
        std::ofstream(m_dir + "/more/" + name) << "x";
    m_filters.rows = {
        {1u << 2, kFilterReads, "*.VDN", "Verdigo Vozuruz", true, false},
        {1u << 2, kFilterReads, "*.VDN;*.VDX", "All drawings", true, false},
    };
    m_filters.kindDefault = 0; // the native type, second by name
    const std::string title = "Open Drawing Of Another Type";
    PfXInput input;
    ASSERT_TRUE(input.Ok()) << input.Error();
    input.SetPump([] { PfWxPump(1); });
    std::set<std::string> first, picked, opened;
    bool typePicked = false, folderOpened = false, closed = false;
    WhenUp([&](KtDlgWindow* d, wxGenericFileCtrl* ctrl) {
        const PfXWindow window = input.WaitForWindow(title, 5000);
        PfWxPump(10, 20);
        first = ListedFiles(*ctrl);
        // The type list opened by a click, the type above chosen by keys.
        wxChoice* types = nullptr;
        // The type list has no id known here, so it is found by its class among the direct
        // children; the name field is found the same way further down.
        for (wxWindow* child : ctrl->GetChildren())
            if (auto* choice = dynamic_cast<wxChoice*>(child))
                types = choice;
        if (types) {
            const wxRect r = types->GetScreenRect();
            input.Click(input.Root(), r.x + r.width / 2, r.y + r.height / 2);
            PfWxPump(10, 30);
            // One step up from position 1 leads to position 0, the type of both drawing kinds.
            input.Key("Up");
            input.Key("Return");
            typePicked = input.WaitFor([&] { return ctrl->GetFilterIndex() == 0; }, 3000);
            PfWxPump(10, 20);
        }
        picked = ListedFiles(*ctrl);
        // The folder opened by its name typed into the name field.
        wxTextCtrl* name = nullptr;
        for (wxWindow* child : ctrl->GetChildren())
            if (auto* text = dynamic_cast<wxTextCtrl*>(child))
                name = text;
        if (name) {
            const wxRect r = name->GetScreenRect();
            input.Click(input.Root(), r.x + r.width / 2, r.y + r.height / 2);
            // Selects what the field holds, so that the typed name replaces it and is not added to
            // it.
            input.Key("ctrl+a");
            input.Type("more");
            // The name is that of a folder, so Return goes into it and the dialog stays open.
            input.Key("Return");
            folderOpened = input.WaitFor([&] { return ctrl->GetDirectory().EndsWith("/more"); }, 3000);
            PfWxPump(10, 20);
        }
        // The type picked before still applies in the new folder: both drawings are listed, and
        // notes.txt is not.
        opened = ListedFiles(*ctrl);
        if (window)
            input.KeepScreenshot(window, "file-open-other-folder-any-case.png");
        closed = ClickCancel(input, d);
    });
    KtFileInfo info;
    KtFileDlgRequest r = Request(info, kFileDlgOpen);
    r.titleText = title;
    EXPECT_EQ(CAD_DlgFileOpen(&r, nullptr), 0);
    EXPECT_EQ(first, (std::set<std::string>{"garden.vdn", "pond.VDN"}));
    EXPECT_TRUE(typePicked) << "the keys pick the type of all drawings";
    EXPECT_EQ(picked, (std::set<std::string>{"deck.vdx", "garden.vdn", "pond.VDN"}));
    EXPECT_TRUE(folderOpened) << "the double click opens the folder";
    EXPECT_EQ(opened, (std::set<std::string>{"lawn.vDn", "shed.VdX"}));
    EXPECT_TRUE(closed);
}

// The save dialog lists the drawings in any letter case too, while a name
// typed without an extension is given the type's extension as the table
// spells it.
TEST_F(FileDlgTest, TheSaveDialogListsAnyCaseAndGivesTheTablesExtension)
{
    for (const char* name : {"garden.vdn", "pond.VDN", "notes.txt"})
        Touch(name);
    // The one type both reads and writes, as the save dialog offers just the types that write.
    m_filters.rows = {{1u << 2, kFilterReads | kFilterWrites, "*.VDN", "Verdigo Vozuruz", true, true}};
    m_filters.kindDefault = 0;
    const std::string title = "Save Drawing In Any Case";
    PfXInput input;
    ASSERT_TRUE(input.Ok()) << input.Error();
    input.SetPump([] { PfWxPump(1); });
    std::set<std::string> listed;
    bool closed = false;
    WhenUp([&](KtDlgWindow* d, wxGenericFileCtrl* ctrl) {
        const PfXWindow window = input.WaitForWindow(title, 5000);
        PfWxPump(10, 20);
        listed = ListedFiles(*ctrl);
        if (window)
            input.KeepScreenshot(window, "file-save-any-case.png");
        // The typing goes into the name field, which the dialog focuses.
        input.Key("ctrl+a");
        input.Type("lawn");
        input.Key("Return");
        // If Return did not save, the dialog is cancelled so that the test can fail instead of
        // waiting for ever.
        closed = input.WaitFor([&] { return !d->IsModal(); }, 3000);
        if (!closed)
            Press(d, kDlgIdCancel);
    });
    KtFileInfo info;
    // Gives the folder but no name, so the field starts empty.
    info.path = m_dir + "/*";
    KtFileDlgRequest r = Request(info, kFileDlgSave);
    r.titleText = title;
    EXPECT_EQ(CAD_DlgFileSave(&r), 1);
    EXPECT_TRUE(closed) << "Return in the name field saves";
    EXPECT_EQ(listed, (std::set<std::string>{"garden.vdn", "pond.VDN"}));
    // The extension is spelled as in the filter table, although the folder also holds a name in
    // lower case.
    EXPECT_EQ(info.path, m_dir + "/lawn.VDN");
}

// The dialog's one-line text field: the name field.
wxWindow* FindNameField(wxWindow* window)
{
    // Searches depth first and returns the first one-line text control, or null when there is
    // none. Multi-line fields are passed over, since they cannot be the name field.
    for (wxWindow* child : window->GetChildren()) {
        if (auto* text = dynamic_cast<wxTextCtrl*>(child); text && !text->IsMultiLine())
            return text;
        if (wxWindow* found = FindNameField(child))
            return found;
    }
    return nullptr;
}

// A picture saved without a name asks for one with "Save Picture File": the
// name typed gets the bitmap extension; a cancel gives none.
TEST_F(FileDlgTest, APictureNameIsAskedWithTheSavePictureTitle)
{
    PfXInput input;
    ASSERT_TRUE(input.Ok()) << input.Error();
    input.SetPump([] { PfWxPump(1); });
    const std::string title = "Save Picture File";
    bool closed = false, seen = false;
    WhenUp([&](KtDlgWindow* d, wxGenericFileCtrl*) {
        const PfXWindow window = input.WaitForWindow(title, 5000);
        seen = window != 0;
        PfWxPump(10, 20);
        if (window)
            input.KeepScreenshot(window, "save-picture-name.png");
        // Into the name field, under the list.
        if (wxWindow* name = FindNameField(d)) {
            const wxRect r = name->GetScreenRect();
            input.Click(input.Root(), r.x + r.width / 2, r.y + r.height / 2);
            PfWxPump(5, 20);
        }
        input.Key("ctrl+a");
        input.Type("swatch");
        input.Key("Return");
        closed = input.WaitFor([&] { return !d->IsModal(); }, 3000);
        if (!closed)
            Press(d, kDlgIdCancel);
    });
    // The dialog starts in the working folder.
    const fs::path before = fs::current_path();
    fs::current_path(m_dir);
    std::string path;
    EXPECT_TRUE(KtDlgAskSavePictureName(&path));
    fs::current_path(before);
    EXPECT_TRUE(seen) << "the dialog is titled " << title;
    EXPECT_TRUE(closed) << "Return in the name field chooses";
    EXPECT_EQ(path, m_dir + "/swatch.bmp");

    WhenUp([&](KtDlgWindow* d, wxGenericFileCtrl*) { Press(d, kDlgIdCancel); });
    // The start text shows that a cancelled dialog answers false and leaves the caller's string
    // alone.
    std::string none = "kept";
    EXPECT_FALSE(KtDlgAskSavePictureName(&none));
    EXPECT_EQ(none, "kept");
}

} // namespace
