#include "util/dialogs/HvUIRequestEnd.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <gtk/gtk.h>

#include <wx/dialog.h>

namespace {

// The turns of 20 ms a request waits for the loops of answered boxes to
// return, so that a loop that never returns cannot hold the end back.
constexpr int kEndTurns = 250;

struct PendingEnd {
    std::function<void()> close;
    int turnsLeft = 0;
};

PendingEnd& Pending()
{
    static PendingEnd pending;
    return pending;
}

void ContinueEnd()
{
    PendingEnd& pending = Pending();
    const bool answered = HvUIEndOpenModals();
    // A callback runs as deep in the toolkit's dispatches as the loop that
    // runs it is nested: 1 in the main loop, 2 in a box over it.
    if ((answered || g_main_depth() > 1) && --pending.turnsLeft > 0) {
        g_timeout_add(
            20,
            [](gpointer) -> gboolean {
                ContinueEnd();
                return G_SOURCE_REMOVE;
            },
            nullptr);
        return;
    }
    pending.turnsLeft = 0;
    const std::function<void()> close = std::move(pending.close);
    pending.close = nullptr;
    if (close)
        close();
}

} // namespace

bool HvUIEndOpenModals()
{
    bool ended = false;
    std::vector<GtkWidget*> endedDialogs;
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<wxDialog*>(w); dialog && dialog->IsModal()) {
            endedDialogs.push_back(dialog->GetHandle());
            dialog->EndModal(wxID_CANCEL);
            ended = true;
        }
    GList* tops = gtk_window_list_toplevels();
    for (GList* t = tops; t; t = t->next) {
        GtkWidget* top = GTK_WIDGET(t->data);
        if (GTK_IS_DIALOG(top) && gtk_widget_get_visible(top)
            && std::find(endedDialogs.begin(), endedDialogs.end(), top) == endedDialogs.end()) {
            gtk_dialog_response(GTK_DIALOG(top), GTK_RESPONSE_DELETE_EVENT);
            ended = true;
        }
    }
    g_list_free(tops);
    return ended;
}

void HvUIRequestEnd(std::function<void()> close)
{
    PendingEnd& pending = Pending();
    if (pending.turnsLeft > 0)
        return;
    pending.close = std::move(close);
    pending.turnsLeft = kEndTurns;
    ContinueEnd();
}
