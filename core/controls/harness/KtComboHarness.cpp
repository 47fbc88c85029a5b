// The harness of the drop-down lists: a frame holding one colour control, a
// table control of the colour table drawn as a swatch and the colour's
// name, on a drawing with the drawing programs' default tables and services.
// A press on the control opens its list (KtCombo), as a property bar's
// control does; the keys typed while it is open go to the list. It writes
// what happened, one line each, to the file named by KT_HARNESS_LOG:
//   "ready <x> <y> <width> <height>"      the control's screen rectangle
//   "open <x> <y> <width> <height> rows <first-y> <row-height> <items>"
//                                         the list's frame and its first row
//   "item <index> row <row> text <text>"  each item of the list, on opening
//   "select <index> top <top>"            the list's selection changed
//   "drop row <row>"                      the row the list handed back
//   "closed"                              the list went
//   "closing"                             the frame goes
// The harness runs without PenMode, so the list holds By-Layer, the sixteen
// fixed colours and "Other..." last (item 17, row -3), which opens the
// palette colour dialog beside the control. With KT_COMBO_HARNESS_TABLE set
// to a table id the control shows that table from its row 0 instead. With
// KT_COMBO_HARNESS_LENS set the press opens the list of the edit bar's lens
// field (KtCtl_Lens) instead, which hands a chosen row back as
//   "lens row <row>"
//
//   KtComboHarness
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/timer.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "base/lexifile/Lexifile.h"
#include "core/app/KtApp.h"
#include "core/appwx/KtAppWx.h"
#include "core/controls/KtCombo.h"
#include "core/controls/KtComboWx.h"
#include "core/entities/KtCtlData.h"
#include "core/services/KtServices.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTblDefaultRows.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTblPalette.h"
#include "core/tables/KtVar.h"
#include "core/views/KtCtl_Camera.h"
#include "core/util/KtAppContext.h"
#include "platform/PfDrawTarget.h"
#include "platform/PfSettings.h"
#include "tests/support/harness/KtHarnessContext.h"
#include "tests/support/harness/KtHarnessFrame.h"
#include "tests/support/harness/KtHarnessLog.h"

namespace {

// How often the open list's selection is looked at.
constexpr int kWatchMs = 40;
// The colour table and the colour the control starts at (red).
constexpr int kTableColor = kTblIdColor;
constexpr int kStartRow = 1;

// The table the control shows: the colour table unless the environment
// names another one.
int ShownTable()
{
    static const int table = [] {
        const char* id = std::getenv("KT_COMBO_HARNESS_TABLE");
        int value = 0;
        if (id)
            std::from_chars(id, id + std::strlen(id), value);
        return value > 0 && value < kTblIdCount ? value : kTableColor;
    }();
    return table;
}

std::string RectText(int x, int y, int w, int h)
{
    return std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) + " " + std::to_string(h);
}

// The press opens the lens field's list.
bool LensShown() { return std::getenv("KT_COMBO_HARNESS_LENS") != nullptr; }

class ColorControl;

// A control on the harness's window: the pointer, the focus and the repaint
// are that window's.
template <class Base>
class OnHarnessWindow : public Base {
public:
    using Base::Base;
    bool IsMouseOver() override
    {
        auto* window = static_cast<wxWindow*>(this->GetWindow());
        return window && window->GetScreenRect().Contains(wxGetMousePosition());
    }
    void SetFocus() override
    {
        if (auto* window = static_cast<wxWindow*>(this->GetWindow()))
            window->SetFocus();
    }
    void Repaint() override
    {
        if (auto* window = static_cast<wxWindow*>(this->GetWindow()))
            window->Refresh();
    }
};

// The control's behaviour: the colour row it shows and what a choice does.
class HarnessCtl : public OnHarnessWindow<KtCtlTable> {
public:
    explicit HarnessCtl(wxWindow* window) : OnHarnessWindow<KtCtlTable>(1001) { SetWindow(window); }
    bool Init() override { return CreateTable(0, ShownTable(), ShownTable() == kTableColor ? kStartRow : 0); }
    void ApplyRow(int row) override
    {
        KtHarnessLog("drop row " + std::to_string(row));
        Repaint();
    }
};

// The edit bar's lens field on the harness's control window; its field
// itself is not made.
class HarnessLens : public OnHarnessWindow<KtCtl_Lens> {
public:
    explicit HarnessLens(wxWindow* window) { SetWindow(window); }
    void DropRow(int row) override
    {
        KtHarnessLog("lens row " + std::to_string(row));
        KtCtl_Lens::DropRow(row);
    }
};

class ColorControl : public wxPanel {
public:
    explicit ColorControl(wxWindow* parent)
        : wxPanel(parent, wxID_ANY, wxPoint(40, 40), wxSize(160, 24), wxWANTS_CHARS), m_ctl(this), m_lens(this)
    {
        m_ctl.Init();
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &ColorControl::OnPaint, this);
        Bind(wxEVT_LEFT_DOWN, &ColorControl::OnDown, this);
        Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) { if (!KtComboForwardKey(Ctl(), e, true)) e.Skip(); });
        Bind(wxEVT_KEY_UP, [this](wxKeyEvent& e) { if (!KtComboForwardKey(Ctl(), e, false)) e.Skip(); });
        Bind(wxEVT_CHAR, [this](wxKeyEvent& e) { if (!Ctl().GetDropList()) e.Skip(); });
    }
    ~ColorControl() override
    {
        // A list still open forgets its control.
        if (KtCombo* list = m_ctl.GetDropList())
            list->SetOwnerCtl(nullptr);
        if (KtCombo* list = m_lens.GetDropList())
            list->SetOwnerCtl(nullptr);
    }
    // The control whose list the press opens.
    KtCtl& Ctl() { return LensShown() ? static_cast<KtCtl&>(m_lens) : m_ctl; }

private:
    void OnDown(wxMouseEvent& event)
    {
        event.Skip();
        SetFocus();
        if (!Ctl().GetDropList())
            Ctl().DropDown();
    }
    void OnPaint(wxPaintEvent&)
    {
        wxPaintDC dc(this);
        const wxSize size = GetClientSize();
        KtTblDrawing* drawing = KtTblDrawing::Active();
        KtTables* tables = KtTables::Active();
        KtTbl* table = drawing && tables ? tables->GetTablePtr(ShownTable(), drawing) : nullptr;
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetPen(*wxBLACK_PEN);
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(0, 0, size.x, size.y);
        // The lens field's face is not drawn: only its list is looked at.
        if (!table || LensShown())
            return;
        // The face: the swatch as the table paints it, then the name.
        std::unique_ptr<PfDrawTarget> face = PfDrawTarget::Image(20, 20);
        tagRECT cell{0, 0, 20, 20};
        table->DrawComboIcon(*face, m_ctl.GetRow(), cell, nullptr, 2);
        wxImage image(20, 20);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                const PfColorRef c = face->GetPixel(x, y);
                image.SetRGB(x, y, PfRefRed(c), PfRefGreen(c), PfRefBlue(c));
            }
        dc.DrawBitmap(wxBitmap(image), 2, 2);
        dc.DrawText(wxString::FromUTF8(table->GetComboRowText(m_ctl.GetRow())), 28, 4);
    }

    HarnessCtl m_ctl;
    HarnessLens m_lens;
};

class HarnessWxApp : public wxApp {
public:
    bool OnInit() override
    {
        KtSetAppContext(&m_context);
        // The application object holds the built-in button images the
        // rows of the option lists show.
        m_app = std::make_unique<KtApp>();
        KtInstallServices();
        PfSetUi(&m_ui);
        // Without PenMode the colour list ends with "Other...", the palette
        // colour dialog.
        KtIni::SetBool(kPenMode, false);
        if (!KtTables::Active()) {
            KtHarnessLog("no tables");
            return false;
        }
        m_drawing = std::make_unique<KtTblDrawing>();
        KtTables::Active()->CreateDrawingTables(*m_drawing);
        // The colours a new drawing starts with.
        if (KtTbl* colors = KtTables::Active()->GetTablePtr(kTableColor, m_drawing.get()); colors && colors->GetCount() == 0)
            CAD_TblInitColors(colors);
        // It draws in the control's colour, where the palette dialog starts.
        m_drawing->Variables().PenColor = kStartRow;
        KtTblDrawing::SetActive(m_drawing.get());

        auto* frame = new wxFrame(nullptr, wxID_ANY, "Combo harness", wxPoint(0, 0), wxSize(400, 500));
        SetTopWindow(frame);
        m_ui.SetFrame(frame);
        auto* panel = new wxPanel(frame);
        m_control = new ColorControl(panel);
        KtHarnessShowAndWatch(frame, m_watch, kWatchMs, [this] { Watch(); });
        m_control->SetFocus();
        return true;
    }
    int OnExit() override
    {
        m_watch.Stop();
        KtTblDrawing::SetActive(nullptr);
        m_drawing.reset();
        PfSetUi(nullptr);
        KtRemoveServices();
        m_app.reset();
        return 0;
    }
    void OnInitCmdLine(wxCmdLineParser&) override {}
    bool OnCmdLineParsed(wxCmdLineParser&) override { return true; }

private:
    // What the list shows, when it changed.
    void Watch()
    {
        if (!m_ready && m_control->IsShownOnScreen()) {
            const wxRect r = m_control->GetScreenRect();
            KtHarnessLog("ready " + RectText(r.x, r.y, r.width, r.height));
            m_ready = true;
        }
        KtCombo* list = m_control->Ctl().GetDropList();
        if (list != m_list) {
            if (m_list)
                KtHarnessLog("closed");
            m_list = list;
            m_selection = -2;
            m_top = -1;
            if (list) {
                const tagRECT& f = list->FrameRect();
                KtHarnessLog("open " + RectText(f.left, f.top, f.right - f.left, f.bottom - f.top) + " rows "
                    + std::to_string(f.top + list->ListRect().top) + " " + std::to_string(list->RowHeight()) + " "
                    + std::to_string(list->ItemCount()));
                for (int i = 0; i < list->ItemCount(); ++i)
                    KtHarnessLog("item " + std::to_string(i) + " row " + std::to_string(list->ItemRow(i)) + " text "
                        + list->ItemText(i));
            }
        }
        if (list && (list->GetSelection() != m_selection || list->TopIndex() != m_top)) {
            m_selection = list->GetSelection();
            m_top = list->TopIndex();
            KtHarnessLog("select " + std::to_string(m_selection) + " top " + std::to_string(m_top));
        }
    }

    KtHarnessContext m_context{ "Verdigo", "Software\\Halvern\\KtComboHarness\\1.0" };
    std::unique_ptr<KtApp> m_app;
    KtWxUi m_ui;
    std::unique_ptr<KtTblDrawing> m_drawing;
    ColorControl* m_control = nullptr;
    wxTimer m_watch;
    bool m_ready = false;
    KtCombo* m_list = nullptr;
    int m_selection = -2;
    int m_top = -1;
};

} // namespace

int main(int, char** argv)
{
    return KtHarnessMain<HarnessWxApp>(argv);
}
