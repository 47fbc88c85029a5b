/*
 * Forwards each drawing request to the application, so the host itself never picks the drawing
 * type.
 */
#include "glyphs/app/LvSymbolDwgHost.h"

#include "core/document/KtDwg.h"
#include "glyphs/app/LvSymbolApp.h"

LvSymbolDwgHost::LvSymbolDwgHost(LvSymbolApp& app) : LvDwgHost(app), m_app(app) {}

std::unique_ptr<KtDwg> LvSymbolDwgHost::GetDrawingObject(KtDwg* parent, uint32_t flags)
{
    return m_app.GetDrawingObject(parent, flags);
}
