// The harness of the entity properties sheet: the drawing harness's
// application with a drawing (not shown) that holds a line and a closed
// polygon, both selected. F2 runs Edit > Properties (command 149) through
// the command road, Ctrl+Z undoes the last step, Ctrl+Q closes the frame.
// It writes what happened, one line each, to the file KT_HARNESS_LOG names:
//   "entities <line> | <polygon>"         at the start, after the sheet and
//                                         after an undo: each entity's colour,
//                                         fill method and pattern value
//   "ready"                               the frame is up
//   "title <caption>"                     the sheet is shown, its caption
//   "group <label>"                       each group box of the sheet's page
//   "control <id> <x> <y> <w> <h>"        each list and field of the page, in
//                                         the sheet's window
//   "ok <x> <y> <w> <h>"                  the sheet's OK button, the same
//   "focus <id>"                          the window with the keyboard focus
//   "choice <id> <selection>"             a list's selection, when it changes
//   "sheet closed"                        the sheet went
//   "closing"                             the frame goes
//
//   KtPropSheetHarness
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/app/KtApp.h"
#include "core/bars/harness/KtBarsHarnessApp.h"
#include "core/commands/KtSets.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbLine.h"
#include "core/polys/KtDbPoly.h"
#include "core/tables/KtTblDrawing.h"
#include "geometry/primitives/KtGePoly.h"
#include "tests/support/harness/KtHarnessLog.h"

namespace {

constexpr int kWatchMs = 50;
constexpr int kCmdProperties = 149;

class HarnessWxApp : public KtBarsHarnessWxApp {
public:
    HarnessWxApp() : KtBarsHarnessWxApp("KtPropSheetHarness") {}
    bool OnInit() override
    {
        auto app = std::make_unique<KtApp>();
        m_app = app.get();
        wxFrame* frame = Start(std::move(app), "Properties sheet harness");
        if (!frame)
            return false;
        MakeDrawing();
        frame->Bind(wxEVT_CHAR_HOOK, [this, frame](wxKeyEvent& event) {
            if (event.GetModifiers() == wxMOD_CONTROL && (event.GetKeyCode() == 'Q' || event.GetKeyCode() == 17))
                frame->Close();
            else if (event.GetModifiers() == wxMOD_CONTROL && (event.GetKeyCode() == 'Z' || event.GetKeyCode() == 26))
                Undo();
            else if (event.GetModifiers() == wxMOD_NONE && event.GetKeyCode() == WXK_F2 && !m_running) {
                // One sheet per F2, however often it comes before the sheet.
                m_running = true;
                CallAfter([this] { RunSheet(); });
            }
            else
                event.Skip();
        });
        frame->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
            KtTblDrawing::SetActive(nullptr);
            m_dwg.reset();
            event.Skip();
        });
        WatchUntilClosed(*frame, kWatchMs, [this] { Watch(); });
        return true;
    }

private:
    void MakeDrawing()
    {
        m_dwg = std::make_unique<KtDwg>();
        m_dwg->Create();
        KtTblDrawing::SetActive(m_dwg.get());
        auto* line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0));
        line->AddToDwg(m_dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        std::vector<KtGePoint3d> points = {{0, 2, 0}, {4, 2, 0}, {4, 5, 0}, {0, 5, 0}};
        KtGePoly header;
        header.m_count = static_cast<std::uint32_t>(points.size());
        header.m_points = points.data();
        header.m_flags = KtGePoly::kClosed;
        auto* polygon = new KtDbPoly();
        polygon->SetPOLY(header);
        polygon->AddToDwg(m_dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        m_uids = {line->GetUID(), polygon->GetUID()};
        if (KtSets* sets = KtDwgGetSets(m_dwg.get()))
            sets->MakeEntityListCurrent({line, polygon});
    }

    void RunSheet()
    {
        m_app->CommandExec(kCmdProperties, 0, 0, 0);
        m_sheet = nullptr;
        KtHarnessLog("sheet closed");
        LogEntities();
        m_running = false;
    }

    void Undo()
    {
        if (m_dwg && m_dwg->Undo(true))
            LogEntities();
    }

    std::string Describe(std::uint32_t uid)
    {
        KtDbEntity* e = m_dwg->EntityHost()->FindEntityByUID(uid);
        if (!e)
            return "gone";
        std::int32_t colour = 0;
        m_dwg->EntityHost()->GetActuals(e->Pen(), &colour, nullptr, nullptr);
        return "colour " + std::to_string(colour) + " method " + std::to_string(e->Property().PatternMethod())
            + " index " + std::to_string(e->Property().PatternIndex());
    }

    void LogEntities()
    {
        KtHarnessLog("entities " + Describe(m_uids[0]) + " | " + Describe(m_uids[1]));
    }

    // A control's box in the sheet's own coordinates, where a click on the
    // sheet's window finds it wherever the sheet was placed.
    std::string Box(wxWindow* w)
    {
        wxRect r = w->GetScreenRect();
        if (m_origin)
            r.Offset(-m_origin->ClientToScreen(wxPoint(0, 0)));
        return std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.width) + " "
            + std::to_string(r.height);
    }

    // The sheet: the dialog that is not the frame.
    wxWindow* FindSheet()
    {
        for (wxWindow* w : wxTopLevelWindows)
            if (w != GetTopWindow() && w->IsShownOnScreen() && dynamic_cast<wxDialog*>(w))
                return w;
        return nullptr;
    }

    void ListControls(wxWindow* parent, std::string& lines)
    {
        for (wxWindow* child : parent->GetChildren()) {
            if (auto* box = dynamic_cast<wxStaticBox*>(child))
                lines += "group " + box->GetLabel().utf8_string() + "\n";
            if (dynamic_cast<wxChoice*>(child) || dynamic_cast<wxTextCtrl*>(child))
                lines += "control " + std::to_string(child->GetId()) + " " + Box(child) + "\n";
            if (dynamic_cast<wxButton*>(child) && child->GetId() == wxID_OK)
                lines += "ok " + Box(child) + "\n";
            ListControls(child, lines);
        }
    }

    void WatchChoices(wxWindow* parent)
    {
        for (wxWindow* child : parent->GetChildren()) {
            if (auto* choice = dynamic_cast<wxChoice*>(child)) {
                const int selection = choice->GetSelection();
                auto it = m_selections.find(child->GetId());
                if (it == m_selections.end() || it->second != selection) {
                    m_selections[child->GetId()] = selection;
                    KtHarnessLog("choice " + std::to_string(child->GetId()) + " " + std::to_string(selection));
                }
            }
            WatchChoices(child);
        }
    }

    void Watch()
    {
        if (!m_ready) {
            m_ready = true;
            LogEntities();
            KtHarnessLog("ready");
        }
        wxWindow* sheet = FindSheet();
        if (sheet && sheet != m_sheet) {
            // Listed once the page has its size and place.
            std::string lines;
            m_origin = sheet;
            ListControls(sheet, lines);
            if (lines.find("control") == std::string::npos)
                return;
            m_sheet = sheet;
            m_selections.clear();
            KtHarnessLog("title " + static_cast<wxTopLevelWindow*>(sheet)->GetTitle().utf8_string() + "\n" + lines
                + "listed");
        }
        if (m_sheet)
            WatchChoices(m_sheet);
        wxWindow* focus = wxWindow::FindFocus();
        if (focus != m_focus) {
            m_focus = focus;
            KtHarnessLog("focus " + std::to_string(focus ? focus->GetId() : 0));
        }
    }

    KtApp* m_app = nullptr; // owned by the base
    std::unique_ptr<KtDwg> m_dwg;
    std::vector<std::uint32_t> m_uids;
    bool m_ready = false;
    bool m_running = false;
    wxWindow* m_sheet = nullptr;
    wxWindow* m_origin = nullptr;
    wxWindow* m_focus = nullptr;
    std::map<int, int> m_selections;
};

} // namespace

int main(int, char** argv)
{
    return KtHarnessMain<HarnessWxApp>(argv);
}
