/*
 * Makes a new entity database object for a drawing; the caller owns it.
 */
#include "core/app/KtApp.h"

#include "core/entities/KtDbEntities.h"

std::unique_ptr<KtDbEntities> KtApp::GetEntitiesObject(KtDbDrawing* drawing)
{
    return std::make_unique<KtDbEntities>(drawing);
}
