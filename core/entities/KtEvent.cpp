/*
 * Resets an event to its defaults and ties it to a view: the one given, else the installed
 * source's answer, else null; kEvtView is set regardless.
 */
#include "core/entities/KtEvent.h"

#include <utility>

namespace {
KtEvent::ActiveViewSource g_activeView = nullptr;
} // namespace

KtEvent::ActiveViewSource KtEvent::SetActiveViewSource(ActiveViewSource source)
{
    return std::exchange(g_activeView, source);
}

KtEvent::KtEvent(KtView* view, uint32_t flags) { SetDefault(view, flags); }

void KtEvent::SetDefault(KtView* view, uint32_t flags)
{
    *this = KtEvent();
    m_view = view ? view : (g_activeView ? g_activeView() : nullptr);
    m_flags = flags | kEvtView;
}
