// The drawing windows together, as a program shows them: the front starts
// the main frame with the base menu; a native drawing file of lines, an arc
// and a text opens in a plan window titled with the document's title; the
// menu becomes the plan-drawing menu; the pane shows the drawing; mouse
// events given to the pane reach the active command.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdStack.h"
#include "core/document/tests/KtDwgFileFixture.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbText.h"
#include "core/entities/KtEvent.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/tables/KtTblPen.h"
#include "core/views/CMfcView.h"
#include "core/views/KtChildFrame.h"
#include "core/views/KtDoc.h"
#include "core/views/KtMDIFrame.h"
#include "core/views/KtMultiViewTemplate.h"
#include "core/views/KtViewsFront.h"
#include "core/views/KtViewsState.h"
#include "core/views/tests/KtDrawingWindowsFixture.h"
#include "core/views/tests/KtMenuTestApp.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/platform/PfWxTestEnvironment.h"

namespace {

// A command that keeps the mouse events it receives.
class MouseLog : public KtCmd {
public:
    struct Seen {
        std::string handler;
        unsigned message;
        int kind;
        int x, y;
    };
    MouseLog() { m_eventMask = 0xFFFFFFFF; }
    void LBDown(KtEvent* e) override { Keep("LBDown", e); }
    void LBUp(KtEvent* e) override { Keep("LBUp", e); }
    void RBDown(KtEvent* e) override { Keep("RBDown", e); }
    void Move(KtEvent* e) override { Keep("Move", e); }
    void Keep(const char* handler, KtEvent* e)
    {
        seen.push_back({handler, e->GetWM(), e->GetWMArgument(), e->GetMouseX(), e->GetMouseY()});
    }
    std::vector<Seen> seen;
};

void Pump() { PfWxPump(10, 10); }

// The pixel at (x, y) as 0xRRGGBB.
unsigned long PixelAt(const wxImage& image, int x, int y)
{
    return (unsigned long)image.GetRed(x, y) << 16 | (unsigned long)image.GetGreen(x, y) << 8 | image.GetBlue(x, y);
}

class KtDrawingWindowsGuiTest : public KtDrawingWindowsFixture {
protected:
    void SetUp() override
    {
        KtDrawingWindowsFixture::SetUp();
        m_files = std::make_unique<PfTestFolder>("drawing-windows");
    }
    // A garden drawing on the new drawing's sheet: a diagonal line of
    // colour row 1 (red), a level line of row 5, an arc and a text,
    // written as a native file.
    std::string WriteGarden()
    {
        auto dwg = NewDrawing();
        auto* pens = dynamic_cast<KtTbl_PEN*>(dwg->GetPenPtr());
        EXPECT_NE(pens, nullptr);
        KtDbList* main = dwg->GetListMain();
        auto* diagonal = new KtDbLine(KtGePoint3d(1, 1, 0), KtGePoint3d(10, 10, 0));
        diagonal->SetPen(pens->Merge(1, 0, 0), false); // colour row 1
        main->Add(diagonal);
        auto* level = new KtDbLine(KtGePoint3d(1, 9, 0), KtGePoint3d(16, 9, 0));
        level->SetPen(pens->Merge(5, 0, 0), false); // colour row 5
        main->Add(level);
        main->Add(new KtDbArc(KtGePoint3d(13, 4, 0), 2, KtGeAngle(0.0), KtGeAngle(3.0)));
        auto* text = new KtDbText;
        KtTextFragment run;
        run.SetHeight(1);
        text->SetTextString("Rose bed", run);
        text->setPosition(KtGePoint3d(2, 6, 0));
        main->Add(text);
        const Bytes bytes = Save(*dwg);
        const std::string path = m_files->String() + "/garden.vdn";
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
        return path;
    }

    std::unique_ptr<PfTestFolder> m_files;
};

TEST_F(KtDrawingWindowsGuiTest, ADrawingFileOpensInAPlanWindowOfTheMainFrame)
{
    // The front makes the main frame as the start-up asks it to.
    front = std::make_unique<KtViewsFront>(app, "kt2_views_gui_tests");
    front->SetFrameLayout("Verdigo", {});
    ASSERT_NE(front->CreateMainFrame(), nullptr);
    KtMDIFrame* frame = KtViews().mainFrame;
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(static_cast<wxFrame*>(frame), front->Frame());
    frame->SetSize(0, 0, 640, 480);
    frame->Show();
    Pump();

    // The base menu: File and Help with the commands' menu texts.
    wxMenuBar* base = frame->GetMenuBar();
    ASSERT_NE(base, nullptr);
    ASSERT_EQ(base->GetMenuCount(), 2u);
    EXPECT_EQ(base->GetMenuLabelText(0), "File");
    EXPECT_EQ(base->GetMenuLabelText(1), "Help");
    ASSERT_NE(base->FindItem(111), nullptr);
    EXPECT_EQ(base->FindItem(111)->GetItemLabelText(), "New...");
    EXPECT_EQ(base->FindItem(112)->GetItemLabelText(), "Open...");

    // The drawing opens in a plan window titled with the document's title.
    const std::string path = WriteGarden();
    KtMultiViewTemplate plan(100, &CMfcView::classCMfcView, 0, 0, 0x4, 0, nullptr, kNoBar, "Plan", 0);
    std::string error;
    KtDoc* doc = plan.OpenDocumentFile(path.c_str(), true, &error);
    ASSERT_NE(doc, nullptr) << error;
    Pump();
    EXPECT_EQ(doc->GetTitle(), "garden.vdn");
    EXPECT_EQ(doc->GetDwg()->GetListMain()->GetCount(), 4u);
    KtChildFrame* child = frame->MDIGetActive();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetTitle(), "garden.vdn");
    CMfcView* pane = child->GetActiveView();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetDocument(), doc);
    EXPECT_EQ(KtViews().activeDrawing, doc->GetDwg());

    // The menu becomes the plan-drawing menu: File, Edit, View, Draw, ...
    wxMenuBar* planMenu = frame->GetMenuBar();
    ASSERT_NE(planMenu, nullptr);
    EXPECT_NE(planMenu->FindMenu("Edit"), wxNOT_FOUND);
    EXPECT_NE(planMenu->FindMenu("View"), wxNOT_FOUND);
    EXPECT_NE(planMenu->FindMenu("Draw"), wxNOT_FOUND);
    EXPECT_EQ(planMenu->GetMenuLabelText(0), "File");

    // The pane shows the drawing's sheet with the drawing on it: more than
    // two colours, and the red line's colour along its path.
    const wxSize size = pane->GetClientSize();
    ASSERT_GT(size.x, 50);
    ASSERT_GT(size.y, 50);
    const wxImage picture = pane->RenderImage(size.x, size.y);
    ASSERT_TRUE(picture.IsOk());
    std::set<unsigned long> colours;
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x)
            colours.insert(PixelAt(picture, x, y));
    EXPECT_GT(colours.size(), 2u);
    // Colour row 1 of the standard colours (0x00BBGGRR) as 0xRRGGBB.
    const uint32_t row1 = KtApp::GetColor(1);
    const unsigned long lineColour = (row1 & 0xFF) << 16 | (row1 & 0xFF00) | (row1 >> 16 & 0xFF);
    EXPECT_EQ(lineColour, 0xFF0000ul); // red
    int redAlongTheLine = 0;
    for (double t : {0.2, 0.35, 0.5, 0.65, 0.8}) {
        CPoint at;
        ASSERT_TRUE(pane->GetKtView()->MapXYZ_WCtoDC(AcGePoint3d(1 + 9 * t, 1 + 9 * t, 0), at, 0));
        ASSERT_TRUE(at.x >= 1 && at.y >= 1 && at.x < size.x - 1 && at.y < size.y - 1) << at.x << "," << at.y;
        bool red = false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                red |= PixelAt(picture, at.x + dx, at.y + dy) == lineColour;
        redAlongTheLine += red;
    }
    EXPECT_EQ(redAlongTheLine, 5);
    PfWxShowForPicture(frame);
    if (const char* folder = std::getenv("VERDIGO_TEST_OUTPUT"))
        picture.SaveFile(std::string(folder) + "/drawing-window.png", wxBITMAP_TYPE_PNG);

    // Mouse events given to the pane reach the active command.
    auto* log = new MouseLog();
    ASSERT_TRUE(front->Stack().Create(900, 0, log, 1, 0, 0));
    ASSERT_EQ(KtViewsActiveCommand(), log);
    log->seen.clear();
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetPosition(wxPoint(40, 30));
    down.m_leftDown = true;
    down.SetEventObject(pane);
    pane->GetEventHandler()->ProcessEvent(down);
    wxMouseEvent move(wxEVT_MOTION);
    move.SetPosition(wxPoint(45, 33));
    move.SetEventObject(pane);
    pane->GetEventHandler()->ProcessEvent(move);
    wxMouseEvent right(wxEVT_RIGHT_DOWN);
    right.SetPosition(wxPoint(50, 35));
    right.m_rightDown = true;
    right.SetEventObject(pane);
    pane->GetEventHandler()->ProcessEvent(right);
    ASSERT_EQ(log->seen.size(), 3u);
    EXPECT_EQ(log->seen[0].handler, "LBDown");
    EXPECT_EQ(log->seen[0].message, 0x201u);
    EXPECT_EQ(log->seen[0].kind, 4);
    EXPECT_EQ(log->seen[0].x, 40);
    EXPECT_EQ(log->seen[0].y, 30);
    EXPECT_EQ(log->seen[1].handler, "Move");
    EXPECT_EQ(log->seen[1].message, 0x200u);
    EXPECT_EQ(log->seen[1].x, 45);
    EXPECT_EQ(log->seen[2].handler, "RBDown");
    EXPECT_EQ(log->seen[2].message, 0x204u);
    EXPECT_EQ(log->seen[2].y, 35);
    front->Stack().Pop(0, 0);

    // Closing the plan window closes the drawing: the base menu comes back.
    child->Close(true);
    Pump();
    EXPECT_TRUE(plan.GetDocuments().empty());
    EXPECT_EQ(frame->MDIGetActive(), nullptr);
}

} // namespace

