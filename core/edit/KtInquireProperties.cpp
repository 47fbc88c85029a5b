/*
 * Builds a property list, hands it to the one installed window function and reduces its end code
 * to again or close. With no drawing or window, no list is built.
 */
#include "core/edit/KtInquireProperties.h"

#include "core/edit/KtInquireList.h"

namespace {

KtInquireWindow g_window = nullptr;

int Run(KtInquireList& list)
{
    list.Fill();
    const int code = g_window(list);
    // Codes other than 1 count as close: 0 or 7 comes back as 2.
    return code == kInquireAgain ? kInquireAgain : kInquireClose;
}

} // namespace

KtInquireWindow KtSetInquireWindow(KtInquireWindow window)
{
    KtInquireWindow before = g_window;
    g_window = window;
    return before;
}

KtInquireWindow KtGetInquireWindow() { return g_window; }

int KtRunEntityInquiry(KtDwg* drawing, KtDbEntity* entity)
{
    if (!drawing || !entity || !g_window)
        return kInquireClose;
    KtInquireList list(drawing, kInquireEntity, entity);
    return Run(list);
}

int KtRunPropertyInquiry(KtDwg* drawing, int inquiryId)
{
    if (!drawing || !g_window)
        return kInquireClose;
    // The entity id 341 is refused too, since this path passes a null entity.
    if (inquiryId != kInquireSelection && inquiryId != kInquireDrawing && inquiryId != kInquireSymbolCounts)
        return kInquireClose;
    KtInquireList list(drawing, inquiryId, nullptr);
    return Run(list);
}
