// The frame of the dialog harnesses: small programs that run a dialog as its
// caller does, on the settings of a test's fixture folder, for window tests
// in another process to drive through real input. While they run they keep
// writing a layout file that tells the test where the shown controls are,
// one "<dialog title>\t<what>\t<x>\t<y>\t<width>\t<height>" line each, in the
// dialog's client pixels (the top left of its X window: no window manager,
// no frame).
#pragma once

#include <cstdio>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/timer.h>
#include <wx/treectrl.h>

#include "platform/PfSettings.h"
#include "platform/PfUi.h"
#include "util/dialogs/CHvUIBridge.h"
#include "util/sql/CRegistry.h"

// Replaces the file at once, so that a reader never sees half of it.
inline void HvWriteWhole(const std::string& path, const std::string& text)
{
    const std::string temporary = path + ".new";
    std::ofstream(temporary) << text;
    std::rename(temporary.c_str(), path.c_str());
}

// The tree's items that have a box on screen (only the visible ones, when
// asked), as "item:<label>" lines.
inline void HvDescribeTreeItems(wxTreeCtrl* tree, const wxPoint& base, const std::string& title, bool visibleOnly,
                                std::ostream& out)
{
    const wxPoint origin = tree->ClientToScreen(wxPoint(0, 0)) - base;
    std::vector<wxTreeItemId> todo{tree->GetRootItem()};
    while (!todo.empty()) {
        const wxTreeItemId item = todo.back();
        todo.pop_back();
        wxRect box;
        if (item != tree->GetRootItem() && (!visibleOnly || tree->IsVisible(item)) &&
            tree->GetBoundingRect(item, box, true))
            out << title << "\titem:" << tree->GetItemText(item).utf8_str() << '\t' << origin.x + box.x << '\t'
                << origin.y + box.y << '\t' << box.width << '\t' << box.height << '\n';
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = tree->GetFirstChild(item, cookie); c.IsOk(); c = tree->GetNextChild(item, cookie))
            todo.push_back(c);
    }
}

class HvLayoutHarnessApp : public wxApp {
protected:
    // The settings of the fixture folder and the dialogs' window bridge are
    // installed; the layout is written every 150 ms from now on.
    void StartHarness(const std::string& folder, const std::string& layout)
    {
        m_layout = layout;
        m_settings = std::make_unique<PfSettings>(folder + "/config", folder + "/machine");
        CRegistry::UseStore(m_settings.get());
        m_previousUi = PfSetUi(&m_ui);
        SetExitOnFrameDelete(false);
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            std::ostringstream out;
            DescribeLayout(out);
            HvWriteWhole(m_layout, out.str());
        });
        m_timer.Start(150);
    }
    void EndHarness()
    {
        m_timer.Stop();
        PfSetUi(m_previousUi);
        CRegistry::UseStore(nullptr);
    }
    virtual void DescribeLayout(std::ostream& out) = 0;

private:
    std::string m_layout;
    std::unique_ptr<PfSettings> m_settings;
    CHvUIBridge m_ui;
    PfUi* m_previousUi = nullptr;
    wxTimer m_timer;
};
