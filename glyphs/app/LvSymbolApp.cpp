#include "glyphs/app/LvSymbolApp.h"

#include <new>

#include "core/app/KtAppFront.h"
#include "glyphs/app/LvSymbolDwg.h"

LvSymbolApp::LvSymbolApp()
{
    m_appName = "Verdigo Symbol Editor";
}

LvSymbolApp::~LvSymbolApp() = default;

bool LvSymbolApp::InitInstance(const KtStartInfo& info)
{
    if (!(m_hooks.validate ? m_hooks.validate() : ValidateDatabaseAndLibraries()))
        return false;
    if (!KtApp::InitInstance(info)) {
        if (m_otherInstanceActivated)
            HandOver();
        return false;
    }
    return true;
}

void LvSymbolApp::HandOver() {}

bool LvSymbolApp::LoadStringA(unsigned id, char* buffer, unsigned size, PfInstance module)
{
    return LvApp::LoadStringA(id, buffer, size, module);
}

void LvSymbolApp::InitFinal()
{
    KtApp::InitFinal();
}

void LvSymbolApp::InitShell() {}

uint32_t LvSymbolApp::GetMenuFlags(int id)
{
    return LvApp::GetMenuFlags(id);
}

KtCtl* LvSymbolApp::GetControlObject(int id)
{
    return KtApp::GetControlObject(id);
}

KtBar* LvSymbolApp::GetBarObject(int id, const char* name)
{
    return KtApp::GetBarObject(id, name);
}

const KtToolBarDef* LvSymbolApp::GetDefaultBar(int)
{
    return nullptr;
}

const KtToolBarDef* LvSymbolApp::GetStandardBar()
{
    return nullptr;
}

const KtToolBarDef* LvSymbolApp::GetSnapBar()
{
    return nullptr;
}

int LvSymbolApp::GetCommandString(int id, int kind, char* buffer, unsigned size, PfInstance module, int context)
{
    return LvApp::GetCommandString(id, kind, buffer, size, module, context);
}

int LvSymbolApp::GetFullMenu(const KtMenuItem** definition)
{
    return LvApp::GetFullMenu(definition);
}

int LvSymbolApp::GetBaseMenu(const KtMenuItem** definition)
{
    return LvApp::GetBaseMenu(definition);
}

std::string_view LvSymbolApp::AcceleratorResources() const
{
    return {};
}

std::unique_ptr<KtDwg> LvSymbolApp::GetDrawingObject(KtDwg* parent, uint32_t flags)
{
    return std::unique_ptr<KtDwg>(new (std::nothrow) LvSymbolDwg(this, parent, flags));
}
