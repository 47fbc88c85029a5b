#include "core/edit/KtInquireProperties.h"

namespace {

KtInquireWindow g_window = nullptr;

} // namespace

KtInquireWindow KtSetInquireWindow(KtInquireWindow window)
{
    KtInquireWindow before = g_window;
    g_window = window;
    return before;
}

int KtRunEntityInquiry(KtDwg* drawing, KtDbEntity* entity)
{
    if (!drawing || !entity || !g_window)
        return kInquireClose;
    return kInquireClose;
}

int KtRunPropertyInquiry(KtDwg* drawing, int inquiryId)
{
    if (!drawing || !g_window)
        return kInquireClose;
    (void)inquiryId;
    return kInquireClose;
}
