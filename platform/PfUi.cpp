#include "platform/PfUi.h"

#include <atomic>
#include <cstdio>

#include "platform/PfServiceSlots.h"

namespace {

std::atomic<PfUi*> g_ui{nullptr};
std::atomic<uint64_t> g_userActions{0};

const char* kindName(PfMessageKind kind)
{
    switch (kind) {
    case PfMessageKind::Warning: return "Warning";
    case PfMessageKind::Error: return "Error";
    case PfMessageKind::Question: return "Question";
    case PfMessageKind::Information:
    case PfMessageKind::None: break;
    }
    return "Information";
}

} // namespace

PfMessageAnswer PfUi::MessageBox(const PfMessageRequest& r)
{
    std::fprintf(stderr, "%s: %s\n", kindName(r.kind), r.text.c_str());
    return PfDefaultAnswer(r.buttons);
}

bool PfUi::DoNotShowAgain(const std::string& text, const std::string& caption)
{
    PfMessageRequest r;
    r.text = text;
    r.caption = caption;
    r.kind = PfMessageKind::Warning;
    MessageBox(r);
    return false;
}

namespace {

const PfServiceSlotEntry kWindowBridgeSlot("window bridge", [] {
    return PfServiceImplementationOrDefault<PfUi>(PfGetUi());
});

} // namespace

PfUi* PfSetUi(PfUi* ui)
{
    return g_ui.exchange(ui);
}

PfUi& PfGetUi()
{
    static PfUi defaults;
    PfUi* ui = g_ui.load();
    return ui ? *ui : defaults;
}

void PfEndUserAction()
{
    ++g_userActions;
}

uint64_t PfUserActionCount()
{
    return g_userActions.load();
}

PfWaitCursor::PfWaitCursor() : m_ui(PfGetUi())
{
    m_ui.SetWaitCursor(true);
}

PfWaitCursor::~PfWaitCursor()
{
    m_ui.SetWaitCursor(false);
}

PfProgress::PfProgress(PfWindow* parent, const std::string& title, int64_t total) : m_ui(PfGetUi())
{
    m_ui.BeginProgress(parent, title, total);
}

PfProgress::~PfProgress()
{
    m_ui.EndProgress();
}
