#include "core/entities/KtEvent.h"

namespace {
KtEvent::ActiveViewSource g_activeView = nullptr;
} // namespace

void KtEvent::SetActiveViewSource(ActiveViewSource source) { g_activeView = source; }

KtEvent::KtEvent(KtView* view, uint32_t flags) { SetDefault(view, flags); }

void KtEvent::SetDefault(KtView* view, uint32_t flags)
{
    *this = KtEvent();
    m_view = view ? view : (g_activeView ? g_activeView() : nullptr);
    m_flags = flags | kEvtView;
}
