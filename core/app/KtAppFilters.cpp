// The application's filter descriptors and wizard hook.
#include "core/app/KtApp.h"

namespace {

KtApp::FilterFactory& Factory()
{
    static KtApp::FilterFactory factory = nullptr;
    return factory;
}

KtApp::NativeFilterStep& NativeStep()
{
    static KtApp::NativeFilterStep step = nullptr;
    return step;
}

} // namespace

KtApp::NativeFilterStep KtApp::SetNativeFilterStep(NativeFilterStep step)
{
    // A null step is accepted and brings back the fallback value in FindNativeFilter.
    NativeFilterStep before = NativeStep();
    NativeStep() = step;
    return before;
}

void KtApp::FindNativeFilter()
{
    // The first parentheses fetch the stored pointer, the second call it; without a step the
    // member becomes 0x80000000, the lowest int32_t.
    m_nativeFilter = NativeStep() ? NativeStep()() : int32_t(0x80000000u);
}

KtApp::FilterFactory KtApp::SetFilterFactory(FilterFactory factory)
{
    FilterFactory before = Factory();
    Factory() = factory;
    return before;
}

KtFilterObject* KtApp::MakeFilterObject(int id)
{
    // The caller gets whatever the installed factory returns for id, or null while none is
    // installed.
    return Factory() ? Factory()(id) : nullptr;
}

KtFilterObject* KtApp::GetFilterObject(int id)
{
    return MakeFilterObject(id);
}

uint32_t KtApp::GetFilterFlags(int /*id*/, uint32_t /*fileClasses*/)
{
    // Bits 0 and 1 are set whatever the filter id or file classes.
    return 0x3;
}

int KtApp::WizardInitialize(KtTbl* /*table*/)
{
    return 1;
}
