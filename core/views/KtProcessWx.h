#pragma once
// The progress row as wx windows: a title, a bar and a message in the given
// window or in the main frame's status bar, with wx's busy cursor while it
// lasts.
#include <cstdint>
#include <functional>
#include <memory>

#include "core/appwx/KtAppWx.h"
#include "core/views/KtProcess.h"

class wxFrame;

// While it lives, every KtProcess shows its row in wx windows, and the
// window bridge's progress (PfProgress, KtApp::InitProcess) is such a
// process; mainFrame answers the frame whose status bar holds rows given no
// window.
class KtProcessRows {
public:
    explicit KtProcessRows(std::function<wxFrame*()> mainFrame);
    ~KtProcessRows();
    KtProcessRows(const KtProcessRows&) = delete;
    KtProcessRows& operator=(const KtProcessRows&) = delete;

private:
    KtProcess::RowMaker m_before;
    KtWxUi::ProgressHooks m_hooksBefore;
    std::unique_ptr<KtProcess> m_bridge; // the bridge's progress while it runs
    int64_t m_total = 0;
};
