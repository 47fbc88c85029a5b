/*
 * Looks a library up at the first Handle call and keeps the answer, even a failure, so later calls
 * do not search again; the destructor releases the reference.
 */
#include "core/macro/KtLateModule.h"

#include <dlfcn.h>

#include "core/macro/KtMacros.h"

KtLateModule::~KtLateModule()
{
    if (m_module)
        dlclose(m_module);
}

void* KtLateModule::Handle()
{
    if (m_module || m_tried)
        return m_module;
    m_tried = true;
    // Loaded already: the process's own copy, counted once more.
    m_module = dlopen((m_name + ".so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!m_module) {
        m_module = KtMacroLoadLibrary(m_name.c_str());
        m_loadedHere = m_module != nullptr;
    }
    return m_module;
}
