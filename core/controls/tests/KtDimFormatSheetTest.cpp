// The dimension format sheet played without windows: its pages and caption
// by dimension type, one sheet at a time, the checks of its fields, what OK
// writes into the record and, with Save As Default, into the drawing's
// dimension variables, and what Cancel and unopened pages leave alone; and
// the dimensions' edit dialog's checks of typed sizes.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/controls/CAD_DlgDimFormat.h"
#include "core/app/KtCmdRegistry.h"
#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdHost.h"
#include "core/controls/KtCtl_DimFormat.h"
#include "core/document/tests/KtDwgFileFixture.h"
#include "core/entities/KtControlBarFace.h"
#include "core/entities/KtDbDimLin.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbDimension.h"
#include "core/entities/KtDimEditDlg.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/CAD_Dim.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTblDrawing.h"
#include "core/util/CAD_Msg.h"
#include "geometry/records/KtGeDimension.h"
#include "tests/support/platform/PfTestUi.h"

namespace {

// The controls of the open pages, as data: a page's control exists once a
// page asks for it.
struct Control {
    std::string text;
    std::vector<std::string> entries;
    // -1 means that no entry is selected.
    int selection = -1;
    bool checked = false;
    // Enabled and shown until a page says otherwise, so a test that finds a control disabled or
    // hidden knows that the page did it.
    bool enabled = true;
    bool shown = true;
};

// Stands in for the windows of the sheet. A control's PfWindow pointer is really the address of
// its Control in m_controls, so the calls below read and write plain data. This relies on std::map
// keeping its elements in place when others are added; a container that moves them would leave the
// pages with dangling handles.
class PagesUi : public PfTestUi {
public:
    PfWindow* GetDlgItem(PfWindow* page, int id) override
    {
        // The key is page and id together, so Save As Default on page 2101 and on page 2102 are
        // two controls, and sharing their state is the sheet's work. The lookup creates the
        // control if it is new and so never returns null.
        Control& c = m_controls[{page, id}];
        // The way back from a control to its id, which SetFocus and SelectAllText need to record
        // which field was meant.
        m_ids[&c] = id;
        return reinterpret_cast<PfWindow*>(&c);
    }
    Control& At(PfWindow* page, int id) { return *reinterpret_cast<Control*>(GetDlgItem(page, id)); }
    std::string GetWindowText(PfWindow* w) override { return Of(w).text; }
    void SetWindowText(PfWindow* w, const std::string& text) override { Of(w).text = text; }
    // Every control answers "Edit", lists and check boxes included.
    std::string GetWindowClass(PfWindow*) override { return "Edit"; }
    bool GetCheck(PfWindow* w) override { return Of(w).checked; }
    void SetCheck(PfWindow* w, bool on) override { Of(w).checked = on; }
    void EnableWindow(PfWindow* w, bool on) override { Of(w).enabled = on; }
    bool IsWindowEnabled(PfWindow* w) override { return Of(w).enabled; }
    void ShowWindow(PfWindow* w, bool show) override { Of(w).shown = show; }
    void ClearList(PfWindow* w) override
    {
        Of(w).entries.clear();
        // The selection goes with the entries, since an index into the old list would mean nothing
        // in the refilled one.
        Of(w).selection = -1;
    }
    int AddListEntry(PfWindow* w, const std::string& text) override
    {
        Of(w).entries.push_back(text);
        // Entries stay in the order they were added, and the new one's index is returned: the
        // third entry gives 2.
        return int(Of(w).entries.size()) - 1;
    }
    int GetListIndex(PfWindow* w) override { return Of(w).selection; }
    void SetListIndex(PfWindow* w, int index) override
    {
        Control& c = Of(w);
        // An index outside the list clears the selection: with two entries, 1 is kept while 2 and
        // -1 both give -1.
        c.selection = index >= 0 && index < int(c.entries.size()) ? index : -1;
    }
    void SetFocus(PfWindow* w) override
    {
        PfTestUi::SetFocus(w);
        focusIds.push_back(m_ids[&Of(w)]);
    }
    void SelectAllText(PfWindow* w) override { selectedIds.push_back(m_ids[&Of(w)]); }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> t;
        for (const PfMessageRequest& b : boxes)
            t.push_back(b.text);
        return t;
    }

    // Ids in the order of the calls, so front is the first field that got the focus and back the
    // latest.
    std::vector<int> focusIds, selectedIds;

private:
    // Undoes the cast in GetDlgItem, so it may only be given handles that came from there.
    Control& Of(PfWindow* w) { return *reinterpret_cast<Control*>(w); }
    std::map<std::pair<PfWindow*, int>, Control> m_controls;
    std::map<Control*, int> m_ids;
};

// The sheet as the toolkit runs it, with a person's actions as a script:
// every page is made and initialised, the first page becomes active, and
// the script acts; OK sends each page its apply notification and ends the
// sheet unless a page refuses.
class SheetPlayer {
public:
    explicit SheetPlayer(PagesUi& ui) : ui(ui)
    {
        // The toolkit's two entries are plain functions without a place for an object, so Run
        // finds its player through this static pointer. That allows one player at a time. The
        // former toolkit is kept for the destructor to put back.
        s_current = this;
        m_before = KtDimFormatSetToolkit({&SheetPlayer::Run, &SheetPlayer::Subclass});
    }
    ~SheetPlayer()
    {
        KtDimFormatSetToolkit(m_before);
        s_current = nullptr;
    }

    // Called by Play while the pages are alive, so everything it does happens inside the running
    // CAD_DlgDimFormat call. An empty script touches nothing and sends no OK.
    std::function<void(SheetPlayer&)> script;
    int runs = 0;
    std::string caption;
    int commandId = 0;
    std::vector<int> templates, params;
    std::vector<std::string> titles;
    bool ended = false;

    // Gives null when the open sheet has no page with this template id; the centre mark's sheet,
    // for example, has no 2103.
    PfWindow* Page(int templateId)
    {
        for (size_t i = 0; i < templates.size(); ++i)
            if (templates[i] == templateId)
                return m_handles[i];
        return nullptr;
    }
    // Opening a page matters beyond what is seen: a page that was never activated writes nothing
    // on OK, so a test must activate every page but the first before its edits there can count.
    void Activate(int templateId) { Send(templateId, KtDlgMsg::Notify, 0, kDlgNotifySetActive); }
    void Type(int templateId, int id, const std::string& text)
    {
        ui.At(Page(templateId), id).text = text;
        // The text is already in the control when the page hears of it, as with real typing. The
        // id travels in the low 16 bits of the first parameter and the notification code above
        // them, here 0.
        Send(templateId, KtDlgMsg::Command, id, 0);
    }
    void Click(int templateId, int id)
    {
        Control& c = ui.At(Page(templateId), id);
        // The box is turned over before the page is told, so the page's handler reads the new
        // state. A second click undoes the first.
        c.checked = !c.checked;
        Send(templateId, KtDlgMsg::Command, id, 0);
    }
    void Choose(int templateId, int id, int index)
    {
        // Sets the selection without the range check of SetListIndex, so the index must be one
        // that the list offers.
        ui.At(Page(templateId), id).selection = index;
        // The code for a changed selection goes above the low 16 bits, which hold the id.
        Send(templateId, KtDlgMsg::Command, id | (kDlgCodeListSelChange << 16), 0);
    }
    Control& At(int templateId, int id) { return ui.At(Page(templateId), id); }
    // OK: false when a page kept the sheet open.
    bool Ok()
    {
        // Pages are asked in sheet order, and the first non-zero answer stops the round, so later
        // pages are not asked at all. After a refusal the script goes on in the same sheet and may
        // correct the field and call Ok again.
        for (size_t i = 0; i < m_handles.size(); ++i)
            if (m_header->pages[i].dlgProc(m_handles[i], KtDlgMsg::Notify, 0, kDlgNotifyApply) != 0)
                return false;
        ended = true;
        return true;
    }

private:
    static int Run(KtDialog* request, KtPropSheetHeader* header, unsigned)
    {
        return s_current ? s_current->Play(*request, *header) : 0;
    }
    static intptr_t Subclass(PfWindow*, KtPropSheetPage*, KtDlgMsg, intptr_t, intptr_t) { return 0; }

    int Play(KtDialog& request, KtPropSheetHeader& header)
    {
        ++runs;
        // The header belongs to the caller and is only good during this call, so Page, Send and Ok
        // are for use from within the script.
        m_header = &header;
        caption = header.caption ? header.caption : "";
        commandId = request.commandId;
        templates.clear();
        params.clear();
        titles.clear();
        m_handles.clear();
        // One byte for each page, whose address serves as the page's handle. The vector gets its
        // full size before any address is taken, because growing it later could move the bytes and
        // change the handles.
        m_tokens.assign(size_t(header.pageCount), 0);
        for (int i = 0; i < header.pageCount; ++i) {
            templates.push_back(header.pages[i].idTemplate);
            params.push_back(int(header.pages[i].lParam));
            titles.push_back(header.pages[i].title ? header.pages[i].title : "");
            m_handles.push_back(reinterpret_cast<PfWindow*>(&m_tokens[size_t(i)]));
        }
        // Every page is initialised before one becomes active, each with its own page record as
        // the last parameter. What a page sets up here can be read without activating it.
        for (int i = 0; i < header.pageCount; ++i)
            header.pages[i].dlgProc(m_handles[size_t(i)], KtDlgMsg::InitDialog, 0,
                reinterpret_cast<intptr_t>(&header.pages[i]));
        if (!templates.empty())
            Activate(templates.front());
        if (script)
            script(*this);
        // Every page gets its end notification, whether the script called Ok or not, so the
        // sheet's code can let go of what it holds for the page.
        for (int i = 0; i < header.pageCount; ++i)
            header.pages[i].dlgProc(m_handles[size_t(i)], KtDlgMsg::Destroy, 0, 0);
        return ended ? 1 : 0;
    }
    intptr_t Send(int templateId, KtDlgMsg message, intptr_t wParam, intptr_t lParam)
    {
        for (size_t i = 0; i < templates.size(); ++i)
            if (templates[i] == templateId)
                return m_header->pages[i].dlgProc(m_handles[i], message, wParam, lParam);
        // A non-fatal failure: a script that names a page the sheet lacks fails the test but runs
        // on, with 0 as the answer.
        ADD_FAILURE() << "no page " << templateId;
        return 0;
    }

    PagesUi& ui;
    KtDimFormatToolkit m_before;
    KtPropSheetHeader* m_header = nullptr;
    std::vector<PfWindow*> m_handles;
    std::vector<char> m_tokens;
    static SheetPlayer* s_current;
};
SheetPlayer* SheetPlayer::s_current = nullptr;

class KtDimFormatSheet : public KtDwgFileFixture {
protected:
    void SetUp() override
    {
        KtDwgFileFixture::SetUp();
        // Settings are shared by the whole program, so each test starts from the defaults and
        // TearDown puts them back for the next.
        KtIni::ResetToDefaults();
        m_dwg = NewDrawing();
        KtTblDrawing::SetActive(m_dwg.get());
        m_dwg->Variables().UnitLinearType = 0; // inches, two places
        m_ui = std::make_unique<PagesUi>();
        // The player keeps a reference to the UI, so it is made last and goes first in TearDown.
        m_player = std::make_unique<SheetPlayer>(*m_ui);
    }
    void TearDown() override
    {
        // Destroying the player also gives the sheet its former toolkit back.
        m_player.reset();
        m_ui.reset();
        // The drawing stops being the active one before it is destroyed, so no pointer to a dead
        // drawing is left behind.
        KtTblDrawing::SetActive(nullptr);
        m_dwg.reset();
        KtIni::ResetToDefaults();
        KtDwgFileFixture::TearDown();
    }
    KtVar& Vars() { return m_dwg->Variables(); }
    // Fetches a message from the program's string table, so a test can compare by id instead of
    // repeating the wording. Texts are cut to the 512-byte buffer.
    static std::string Message(int id)
    {
        char text[512] = {};
        CAD_MsgLoadString(nullptr, unsigned(id), text, sizeof text);
        return text;
    }

    std::unique_ptr<KtDwg> m_dwg;
    std::unique_ptr<PagesUi> m_ui;
    std::unique_ptr<SheetPlayer> m_player;
};

TEST_F(KtDimFormatSheet, EachTypeOpensItsPagesUnderItsCaption)
{
    // The types that share a caption are not all neighbours: 9 belongs with 1 to 3 as linear.
    // Radius and diameter go without the extension line page, and ordinate without both 2101 and
    // 2102.
    const struct {
        unsigned type;
        std::vector<int> pages;
        const char* caption;
    } cases[] = {
        {1, {2101, 2102, 2103, 2104}, "Linear Dimension Format"},
        {2, {2101, 2102, 2103, 2104}, "Linear Dimension Format"},
        {3, {2101, 2102, 2103, 2104}, "Linear Dimension Format"},
        {9, {2101, 2102, 2103, 2104}, "Linear Dimension Format"},
        {4, {2101, 2102, 2103, 2104}, "Angular Dimension Format"},
        {5, {2101, 2103, 2104}, "Radius Dimension Format"},
        {6, {2101, 2103, 2104}, "Diameter Dimension Format"},
        {7, {2101, 2102}, "Centerline Dimension Format"},
        {8, {2103, 2104}, "Ordinate Dimension Format"},
        {10, {2101, 2103}, "Leader Dimension Format"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(KtDimFormatPages(c.type), c.pages);
        EXPECT_EQ(CAD_DlgDimFormat(nullptr, c.type), 0) << "cancelled";
        EXPECT_EQ(m_player->templates, c.pages);
        EXPECT_EQ(m_player->params, c.pages) << "each page is titled by its template id";
        EXPECT_EQ(m_player->caption, c.caption);
        std::vector<std::string> titles;
        for (int page : c.pages)
            titles.push_back(page == 2101 ? "Terminators" : page == 2102 ? "Extension Lines"
                    : page == 2103 ? "Text" : "Tolerance");
        EXPECT_EQ(m_player->titles, titles);
        EXPECT_EQ(m_player->commandId, 266);
    }
    // One sheet for each of the ten cases, which also shows that KtDimFormatPages answers without
    // opening one.
    EXPECT_EQ(m_player->runs, 10);
}

TEST_F(KtDimFormatSheet, ATypeOutsideOneToTenOpensNoSheet)
{
    // Both neighbours of the valid range, 0 and 11, and two far values, the largest of which is
    // what -1 becomes as unsigned. Each is tried with a record and without.
    for (unsigned type : {0u, 11u, 127u, 0xFFFFFFFFu}) {
        KtGeDMF record;
        EXPECT_EQ(CAD_DlgDimFormat(&record, type), 0) << type;
        EXPECT_EQ(CAD_DlgDimFormat(nullptr, type), 0) << type;
    }
    EXPECT_EQ(m_player->runs, 0);
}

TEST_F(KtDimFormatSheet, ASecondOpeningWhileOneIsOpenIsRefused)
{
    int inner = -1;
    bool openInside = false;
    m_player->script = [&](SheetPlayer& p) {
        // If the inner call did open a sheet, it would run this same script and open a third, and
        // so on without end. Stopping at the second run turns that into a plain failure of the
        // count below.
        if (p.runs > 1)
            return; // a second sheet, which should not have opened
        openInside = KtDimFormatIsOpen();
        KtGeDMF other;
        inner = CAD_DlgDimFormat(&other, 4);
        p.Ok();
    };
    EXPECT_EQ(CAD_DlgDimFormat(nullptr, 1), 1);
    EXPECT_TRUE(openInside);
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(m_player->runs, 1);
    // The mark of an open sheet must be cleared at the end, or no later sheet could open.
    EXPECT_FALSE(KtDimFormatIsOpen());
}

// The linear defaults: a terminator size of 0 keeps the sheet on its page
// with the toolkit's message; 0.2 with Save As Default ticked goes into the
// drawing's variables, and the box's state into setting 133.
TEST_F(KtDimFormatSheet, TheLinearDefaultsRefuseZeroAndTakeASizeWithSaveAsDefault)
{
    KtIni::SetBoolean(kSaveDimensionDefault, 0);
    const double before = Vars().DimTerminatorSize;
    bool firstOk = true, secondOk = false, boxAtStart = true;
    std::string shownSize;
    std::vector<std::string> messages;
    m_player->script = [&](SheetPlayer& p) {
        boxAtStart = p.At(2101, kDimSaveDefault).checked;
        shownSize = p.At(2101, kDimTerminatorSize).text;
        p.Type(2101, kDimTerminatorSize, "0");
        firstOk = p.Ok();
        // Taken before the second OK, so the list holds just what the refusal said.
        messages = m_ui->Texts();
        p.Type(2101, kDimTerminatorSize, "0.2");
        p.Click(2101, kDimSaveDefault);
        secondOk = p.Ok();
    };
    EXPECT_EQ(CAD_DlgDimFormat(nullptr, 1), 1);
    EXPECT_FALSE(boxAtStart) << "setting 133 off";
    // The size appears formatted in the drawing's units, inches, and not as a bare number.
    EXPECT_EQ(shownSize, "0.125\"");
    EXPECT_FALSE(firstOk);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], Message(8571)); // "Value can't be zero!"
    EXPECT_EQ(m_ui->focusIds.front(), kDimTerminatorSize);
    EXPECT_TRUE(secondOk);
    // An exact comparison on purpose: the typed "0.2" has to become the same double as the
    // literal. The next line shows that the value really changed.
    EXPECT_EQ(Vars().DimTerminatorSize, 0.2);
    EXPECT_NE(before, 0.2);
    EXPECT_EQ(KtIni::GetBoolean(kSaveDimensionDefault), 1);
}

TEST_F(KtDimFormatSheet, WithoutSaveAsDefaultOkChangesNothingAndCancelNeither)
{
    KtIni::SetBoolean(kSaveDimensionDefault, 1);
    const double size = Vars().DimTerminatorSize;
    const double overrun = Vars().DimExtentOverrun;
    m_player->script = [&](SheetPlayer& p) {
        p.Type(2101, kDimTerminatorSize, "0.5");
        p.Click(2101, kDimSaveDefault); // cleared
        // The page is opened so that its edit would count. The overrun then stays as it was
        // because the box is clear, and not because the page was never visited.
        p.Activate(2102);
        p.Type(2102, kDimOverrun, "0.75");
        EXPECT_FALSE(p.At(2102, kDimSaveDefault).checked) << "the pages share the box";
        p.Ok();
    };
    EXPECT_EQ(CAD_DlgDimFormat(nullptr, 1), 1);
    EXPECT_EQ(Vars().DimTerminatorSize, size);
    EXPECT_EQ(Vars().DimExtentOverrun, overrun);
    // The setting was 1 at the start, so OK stores the box's state even when that state is off and
    // no default is written.
    EXPECT_EQ(KtIni::GetBoolean(kSaveDimensionDefault), 0);

    // Cancel after edits, box ticked: the variables and the record stay.
    KtIni::SetBoolean(kSaveDimensionDefault, 1);
    KtGeDMF record;
    CAD_DimInitDMF(Vars(), record, 1);
    const KtGeDMF original = record;
    m_player->script = [&](SheetPlayer& p) {
        p.Type(2101, kDimTerminatorSize, "0.5");
        p.Activate(2103);
        p.Type(2103, kDimLabel, "x <>");
    };
    EXPECT_EQ(CAD_DlgDimFormat(&record, 1), 0);
    EXPECT_EQ(record.m_terminatorSize, original.m_terminatorSize);
    EXPECT_EQ(record.m_label, original.m_label);
    EXPECT_EQ(Vars().DimTerminatorSize, size);
}

// A dimension's own record changes on OK, and the variables only with the
// box; the pages the user never opened write nothing.
TEST_F(KtDimFormatSheet, OkWritesTheRecordAndUnopenedPagesApplyNothing)
{
    KtIni::SetBoolean(kSaveDimensionDefault, 1);
    KtGeDMF record;
    CAD_DimInitDMF(Vars(), record, 1);
    // Label and overrun belong to pages 2103 and 2102, which the script never opens. Were those
    // pages applied all the same, these values would turn up in the drawing's variables, since the
    // box is ticked.
    record.m_label = "Span <>";
    record.m_overrun = 0.5;
    const std::string linearBefore = Vars().DimFormatLinear.text;
    const double overrunBefore = Vars().DimExtentOverrun;
    m_player->script = [&](SheetPlayer& p) {
        p.Type(2101, kDimTerminatorSize, "0.25");
        p.Ok();
    };
    EXPECT_EQ(CAD_DlgDimFormat(&record, 1), 1);
    EXPECT_EQ(record.m_terminatorSize, 0.25);
    // With the box ticked the one typed size goes to both places, the dimension's record and the
    // drawing's default.
    EXPECT_EQ(Vars().DimTerminatorSize, 0.25);
    EXPECT_EQ(record.m_label, "Span <>");
    EXPECT_EQ(std::string(Vars().DimFormatLinear.text), linearBefore);
    EXPECT_EQ(Vars().DimExtentOverrun, overrunBefore);
}

TEST_F(KtDimFormatSheet, TheCentreMarkHasTwoPagesWithItsFieldsDisabled)
{
    bool leader = true, suppress1 = true, suppress2 = true, size = false;
    m_player->script = [&](SheetPlayer& p) {
        leader = p.At(2101, kDimLeaderLength).enabled;
        size = p.At(2101, kDimTerminatorSize).enabled;
        // Read without activating page 2102, so the boxes must be disabled when the page is
        // initialised.
        suppress1 = p.At(2102, kDimSuppress1).enabled;
        suppress2 = p.At(2102, kDimSuppress2).enabled;
        p.Choose(2101, kDimTerminatorType, 3);
        p.Ok();
    };
    KtIni::SetBoolean(kSaveDimensionDefault, 1);
    EXPECT_EQ(CAD_DlgDimFormat(nullptr, 7), 1);
    EXPECT_EQ(m_player->templates, (std::vector<int>{2101, 2102}));
    EXPECT_FALSE(leader);
    EXPECT_TRUE(size);
    EXPECT_FALSE(suppress1);
    EXPECT_FALSE(suppress2);
    // The index of the chosen entry is stored as it is, in a variable of the centre mark's own.
    EXPECT_EQ(Vars().DimCenterMarker, 3) << "the centre mark's terminator";
}

TEST_F(KtDimFormatSheet, TheLeaderAlwaysWritesItsDefaultsAndOffersTwoAlignments)
{
    // With the setting off another type's box would start clear. The leader's box is ticked and
    // hidden instead, so its defaults are written whatever the setting says.
    KtIni::SetBoolean(kSaveDimensionDefault, 0);
    bool boxShown = true, boxChecked = false;
    std::vector<bool> enabled;
    size_t alignments = 0;
    m_player->script = [&](SheetPlayer& p) {
        boxShown = p.At(2101, kDimSaveDefault).shown;
        boxChecked = p.At(2101, kDimSaveDefault).checked;
        p.Activate(2103);
        // The linear sheet takes alignment choices 0 to 3; the leader offers just two.
        alignments = p.At(2103, kDimAlignment).entries.size();
        for (int id : {kDimUnits, kDimPrecision, kDimDisplayUnits, kDimLabel})
            enabled.push_back(p.At(2103, id).enabled);
        p.Type(2103, kDimTextHeight, "0.3");
        // Edits on two pages before one OK: the height from 2103 and the marker from 2101 must
        // both arrive in the leader's own variables.
        p.Choose(2101, kDimTerminatorType, 4);
        p.Ok();
    };
    EXPECT_EQ(CAD_DlgDimFormat(nullptr, 10), 1);
    EXPECT_FALSE(boxShown);
    EXPECT_TRUE(boxChecked);
    EXPECT_EQ(alignments, 2u);
    EXPECT_EQ(enabled, (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(Vars().LeaderTextHeight, 0.3);
    EXPECT_EQ(Vars().LeaderMarker, 4);
    EXPECT_EQ(KtIni::GetBoolean(kSaveDimensionDefault), 0) << "the leader never touches the setting";
}

TEST_F(KtDimFormatSheet, AFractionalUnitTypeRefillsThePrecisions)
{
    std::vector<std::string> decimal, fractional;
    std::vector<std::string> fractionRows;
    m_player->script = [&](SheetPlayer& p) {
        p.Activate(2103);
        // A copy, because the choice of another unit type replaces the entries of this same
        // control.
        decimal = p.At(2103, kDimPrecision).entries;
        p.Choose(2103, kDimUnits, 7); // row 6: "Inches/Fraction"
        fractional = p.At(2103, kDimPrecision).entries;
    };
    CAD_DlgDimFormat(nullptr, 1);
    KtTbl* rows = KtTables::Active()->GetTablePtr(kTblIdFractionalPrecision, m_dwg.get());
    ASSERT_NE(rows, nullptr);
    int first = 0;
    unsigned count = 0;
    // The table gives its first row number and a row count, so the rows run from first to first +
    // count - 1. Comparing with them row by row checks the order of the list as well as its
    // content.
    rows->GetRange(&first, &count);
    for (unsigned k = 0; k < count; ++k)
        fractionRows.push_back(rows->GetRowName(first + int(k)));
    EXPECT_EQ(fractional, fractionRows);
    EXPECT_NE(decimal, fractional);
}

// Horizontal clears the alignment bits and the detached-text flag; the
// other choices set theirs.
TEST_F(KtDimFormatSheet, TheAlignmentChoiceSetsItsFlags)
{
    const struct {
        int choice;
        std::uint32_t flags;
        int direction, location;
    } cases[] = {{0, 0x000, 1, -9}, {1, 0x0A0, 0, 0}, {2, 0x080, 0, 1}, {3, 0x0C0, 0, 2}};
    // The third case shows why the flags start out set: choice 2 must leave 0x080 alone of 0x80E0,
    // so it has to clear 0x8000, 0x040 and 0x020 and not merely add its own bit.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        KtIni::SetBoolean(kSaveDimensionDefault, 1);
        // No choice writes -9, so finding it afterwards means that the location was left alone.
        // That is expected of choice 0 only; the others write 0, 1 and 2.
        Vars().DimTextLocation = -9;
        KtGeDMF record;
        CAD_DimInitDMF(Vars(), record, 1);
        // All bits of the mask 0x80E0 are set beforehand, so a bit that should be cleared cannot
        // pass by having been clear already. The two bits of 0x1800 lie outside the mask and must
        // survive.
        record.m_flags |= 0x80E0 | 0x1800;
        m_player->script = [&](SheetPlayer& p) {
            p.Activate(2103);
            p.Choose(2103, kDimAlignment, c.choice);
            p.Ok();
        };
        EXPECT_EQ(CAD_DlgDimFormat(&record, 1), 1);
        EXPECT_EQ(record.m_flags & 0x80E0, c.flags);
        EXPECT_EQ(record.m_flags & 0x1800, 0x1800u);
        EXPECT_EQ(Vars().DimTextDirection, c.direction);
        EXPECT_EQ(Vars().DimTextLocation, c.location);
    }
}

TEST_F(KtDimFormatSheet, AnEmptyLabelIsRefusedAndALongOneCut)
{
    KtGeDMF record;
    CAD_DimInitDMF(Vars(), record, 1);
    bool firstOk = true;
    std::string afterRefusal;
    std::string label;
    // 300 characters in 450 bytes, as every second one takes two bytes in UTF-8. A cut that
    // counted bytes would therefore give a different result from one that counts characters.
    for (int i = 0; i < 300; ++i)
        label += i % 2 ? "\xC3\xA9" : "b";
    m_player->script = [&](SheetPlayer& p) {
        p.Activate(2103);
        p.Type(2103, kDimLabel, "");
        firstOk = p.Ok();
        afterRefusal = p.At(2103, kDimLabel).text;
        p.Type(2103, kDimLabel, label);
        p.Ok();
    };
    EXPECT_EQ(CAD_DlgDimFormat(&record, 1), 1);
    EXPECT_FALSE(firstOk);
    // One message for two OKs: the empty label is refused aloud, the long one is shortened
    // silently.
    ASSERT_EQ(m_ui->Texts().size(), 1u);
    EXPECT_EQ(m_ui->Texts()[0], "Label text cannot be blank.  Use '<>' for the calculated value or a single space "
                                "character for no text.");
    // The refusal also puts the placeholder for the calculated value back into the field, which
    // then gets the focus with its text selected.
    EXPECT_EQ(afterRefusal, "<>");
    EXPECT_EQ(m_ui->focusIds.back(), kDimLabel);
    EXPECT_EQ(m_ui->selectedIds.back(), kDimLabel);
    // 256 characters are 128 pairs of a one-byte and a two-byte character, so 128 * 3 = 384 bytes
    // remain.
    EXPECT_EQ(record.m_label, label.substr(0, 128 * 3)); // 256 characters
}

// Typed sizes on the pages: refused with a message, the sheet kept on the
// page and nothing written; accepted where the page takes them.
TEST_F(KtDimFormatSheet, BadSizesKeepTheSheetOpenAndChangeNothing)
{
    // Whether 0 is taken depends on the field: break length and the plus tolerance accept it,
    // while sizes, heights and the leader length do not. 1e309 lies past the largest double, about
    // 1.8e308.
    const struct {
        int page, id;
        const char* text;
        bool accepted;
    } cases[] = {
        {2101, kDimTerminatorSize, "0", false}, {2101, kDimTerminatorSize, "-1", false},
        {2101, kDimTerminatorSize, "1e309", false}, {2101, kDimLeaderLength, "0", false},
        {2102, kDimBreakLength, "0", true}, {2102, kDimBreakLength, "-1", false},
        {2102, kDimOverrun, "1e309", false}, {2103, kDimTextHeight, "0", false},
        {2103, kDimTextAspect, "-1", false}, {2104, kDimTolerancePlus, "0", true},
        {2104, kDimToleranceMinus, "-1", false}, {2104, kDimToleranceHeight, "0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.id));
        // Messages of the case before must not count for this one.
        m_ui->Clear();
        KtIni::SetBoolean(kSaveDimensionDefault, 1);
        KtGeDMF record;
        CAD_DimInitDMF(Vars(), record, 1);
        const KtGeDMF original = record;
        // A copy of all variables, not a reference, which would follow the changes it is meant to
        // reveal.
        const KtVar before = Vars();
        bool ok = false;
        m_player->script = [&](SheetPlayer& p) {
            p.Activate(c.page);
            p.Type(c.page, c.id, c.text);
            ok = p.Ok();
        };
        EXPECT_EQ(CAD_DlgDimFormat(&record, 1), c.accepted ? 1 : 0);
        EXPECT_EQ(ok, c.accepted);
        // A number past the doubles is told by the parser and the field.
        EXPECT_EQ(m_ui->boxes.empty(), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(record.m_terminatorSize, original.m_terminatorSize);
            EXPECT_EQ(record.m_overrun, original.m_overrun);
            EXPECT_EQ(Vars().DimTerminatorSize, before.DimTerminatorSize);
            EXPECT_EQ(Vars().DimBreakLength, before.DimBreakLength);
            EXPECT_EQ(m_ui->focusIds.back(), c.id);
        }
    }
}

// A refusal on a later page leaves what an earlier page would write.
TEST_F(KtDimFormatSheet, ARefusalOnOnePageKeepsEveryPageFromWriting)
{
    KtIni::SetBoolean(kSaveDimensionDefault, 1);
    const double size = Vars().DimTerminatorSize;
    m_player->script = [&](SheetPlayer& p) {
        p.Type(2101, kDimTerminatorSize, "0.5");
        p.Activate(2104);
        p.Type(2104, kDimToleranceHeight, "0");
        // The first page comes first in the round and has nothing against 0.5; the last page then
        // refuses its 0. The size below stays the same only if the sheet holds back all writing
        // until every page has agreed.
        EXPECT_FALSE(p.Ok());
    };
    EXPECT_EQ(CAD_DlgDimFormat(nullptr, 1), 0);
    EXPECT_EQ(Vars().DimTerminatorSize, size);
}

// The edit bar's button opens the defaults of the running dimension
// command's type; command 266 without the button the linear defaults.
class RunningCommand : public KtCmdHost {
public:
    KtCmd* ActiveCommand() override { return active; }
    // Null stands for no running command.
    KtCmd* active = nullptr;
};

TEST_F(KtDimFormatSheet, TheButtonOpensTheRunningCommandsTypeAnd266TheLinearDefaults)
{
    RunningCommand host;
    // The host is a local object, so the former one is kept and put back before this test ends.
    KtCmdHost* before = KtSetCmdHost(&host);
    KtCmd command;
    host.active = &command;
    KtCtl_DimFormat button;
    const struct {
        int command;
        const char* caption;
    } cases[] = {{263, "Centerline Dimension Format"}, {260, "Angular Dimension Format"},
        {265, "Leader Dimension Format"}, {258, "Linear Dimension Format"}};
    for (const auto& c : cases) {
        // One command object plays all four commands by changing its id. No script is set, so each
        // sheet opens, shows its caption and is left without OK.
        command.SetCommandID(c.command);
        button.Apply();
        EXPECT_EQ(m_player->caption, c.caption) << c.command;
    }
    // A command that draws no dimension: no sheet.
    const int runs = m_player->runs;
    // Two ways to have nothing to format: a command that is running but draws no dimension, and no
    // command at all. Neither may raise the count of sheets.
    command.SetCommandID(100);
    button.Apply();
    host.active = nullptr;
    button.Apply();
    EXPECT_EQ(m_player->runs, runs);
    KtSetCmdHost(before);

    const KtCmdPerformer perform = KtFindCommandPerformer(kCmdDimensionFormat);
    ASSERT_NE(perform, nullptr);
    m_player->script = [](SheetPlayer& p) { p.Ok(); };
    EXPECT_EQ(perform(kCmdDimensionFormat, 0, 0), 1);
    EXPECT_EQ(m_player->caption, "Linear Dimension Format");
}

// On the edit bar of a selected dimension the button edits that
// dimension's own format: OK sets it back between the bar's transaction
// brackets, Cancel leaves it.
class DimensionBar : public KtControlBarFace {
public:
    // The entity the button should edit; the counters below tell whether and how often the button
    // opened and closed a transaction.
    KtDbEntity* GetEntity() const override { return entity; }
    void BeginTransaction(KtDbEntity*, KtDbDrawing*) override { ++begins; }
    void EndTransaction(KtDbEntity*, KtDbDrawing*) override { ++endings; }
    KtDbEntity* entity = nullptr;
    int begins = 0;
    int endings = 0;
};

TEST_F(KtDimFormatSheet, TheButtonEditsTheSelectedDimensionsFormat)
{
    KtDbDimLin dim;
    // The dimension's type picks the sheet, here 1 for linear, as it does in CAD_DlgDimFormat.
    dim.SetDMT(1);
    KtGeDMF format;
    CAD_DimInitDMF(Vars(), format, 1);
    format.m_terminatorSize = 0.125;
    dim.SetDMF(format);
    DimensionBar bar;
    bar.entity = &dim;
    KtCtl_DimFormat button;
    button.SetBar(&bar);
    // Cancelled: nothing changes and no step is made.
    m_player->script = nullptr;
    button.Apply();
    EXPECT_EQ(m_player->caption, "Linear Dimension Format");
    EXPECT_EQ(dim.DMF().m_terminatorSize, 0.125);
    // No bracket was opened, so the transaction has to start after the sheet's answer is known and
    // not before the sheet is shown.
    EXPECT_EQ(bar.begins, 0);
    m_player->script = [](SheetPlayer& p) {
        p.Type(2101, kDimTerminatorSize, "0.25");
        p.Ok();
    };
    button.Apply();
    EXPECT_EQ(dim.DMF().m_terminatorSize, 0.25);
    // Exactly one pair around the change, so the edit makes a single step.
    EXPECT_EQ(bar.begins, 1);
    EXPECT_EQ(bar.endings, 1);
    button.SetBar(nullptr);
}

// The dimensions' edit dialog over the dimension base: typed sizes its items
// refuse, with the toolkit's messages, and those they take.
class EditDimension : public KtDbDimension {
public:
    std::int32_t Type() const override { return KtDimEdit::kTypeLinear; }
    // Opens the base's protected format to the test, which fills it directly below.
    KtGeDMF& format = m_format;
};

TEST_F(KtDimFormatSheet, TheEditDialogRefusesBadSizes)
{
    namespace E = KtDimEdit;
    // Unlike page 2101, this dialog takes 0 as a terminator size. The value column is what the
    // item must hold after an accepted text; for a refused one the value from before the attempt
    // counts.
    const struct {
        E::Item item;
        const char* text;
        bool accepted;
        double value;
    } cases[] = {
        {E::kTerminatorSize, "0", true, 0.0},   {E::kTerminatorSize, "-1", false, 0},
        {E::kTerminatorSize, "1e309", false, 0}, {E::kTerminatorSize, "0.2", true, 0.2},
        {E::kOverrun, "-1", false, 0},          {E::kFontHeight, "0", false, 0},
        {E::kFontHeight, "-1", false, 0},       {E::kFontHeight, "1e309", false, 0},
        {E::kAspect, "0", false, 0},            {E::kToleranceHeight, "0", false, 0},
        {E::kTolerancePlus, "0", true, 0.0},    {E::kTolerancePlus, "-1", false, 0},
    };
    EditDimension d;
    CAD_DimInitDMF(Vars(), d.format, 1);
    d.EditDlgDataClear();
    // The items are loaded once and keep their values from case to case: "0" leaves the terminator
    // size at 0, "-1" and "1e309" must not move it from there, and "0.2" then changes it.
    d.EditDlgSetData();
    // The UI uses a dialog's handle merely as part of a key, so any distinct address will do, and
    // the dimension's own is at hand.
    PfWindow* dialog = reinterpret_cast<PfWindow*>(&d);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in item " + std::to_string(c.item + 1));
        m_ui->Clear();
        const double before = E::NumberValue(c.item);
        // The control's id comes from the item's own data, so the text lands in the field that the
        // check will read.
        m_ui->At(dialog, d.EditDlgDataPtr()[c.item].controlId).text = c.text;
        EXPECT_EQ(d.EditDlgDataValidate(dialog, &d.EditDlgDataPtr()[c.item]), c.accepted ? 1 : 0);
        // A number past the doubles is told by the parser and the field.
        EXPECT_EQ(m_ui->boxes.empty(), c.accepted);
        EXPECT_EQ(E::NumberValue(c.item), c.accepted ? c.value : before);
    }
}

} // namespace
