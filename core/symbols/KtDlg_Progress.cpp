#include "core/symbols/KtDlg_Progress.h"

#include "platform/PfUi.h"

namespace {
// The bar's range.
constexpr int kBarRange = 100;
} // namespace

KtDlg_Progress::KtDlg_Progress(const char* title, PfWindow* parent) : m_title(title ? title : "")
{
    PfGetUi().OpenProgressWindow(parent, m_title);
    m_shown = true;
    OnInitDialog();
}

KtDlg_Progress::~KtDlg_Progress()
{
    DestroyWindow();
}

void KtDlg_Progress::OnInitDialog()
{
    m_position = 0;
}

void KtDlg_Progress::Begin(const char* text, int total)
{
    m_phase = text ? text : "";
    m_step.clear();
    m_total = total;
    m_position = 0;
    Show();
}

void KtDlg_Progress::Step(const char* text, int i)
{
    m_step = text ? text : "";
    // A phase of no steps has its bar full at once rather than dividing by 0.
    const double share = m_total > 0 ? static_cast<double>(i) * kBarRange / m_total : kBarRange;
    m_position = static_cast<int>(share);
    if (Show())
        PfGetUi().PumpEvents();
}

bool KtDlg_Progress::Show()
{
    if (!m_shown)
        return false;
    if (PfGetUi().UpdateProgressWindow(m_phase, m_step, m_position))
        return true;
    OnCancel();
    return false;
}

void KtDlg_Progress::OnCancel()
{
    // The user closed the window: it is gone already, the work goes on.
    m_shown = false;
}

void KtDlg_Progress::DestroyWindow()
{
    if (!m_shown)
        return;
    m_shown = false;
    PfGetUi().CloseProgressWindow();
}
