/*
 * Answers the drawing core by passing its questions on: entity operations and the program kind go
 * to the application, symbols to a library file opened for each call, views and the modified mark
 * to the open documents. The host itself holds no drawing state.
 */
#include "core/landscape/LvDwgHost.h"

#include "core/document/KtDwg.h"
#include "core/entities/KtDbEntities.h"
#include "core/landscape/LvApp.h"
#include "core/symbols/KtSlbRO.h"
#include "core/symbols/LvLibrarian.h"
#include "core/views/KtDoc.h"
#include "core/views/KtDocTemplate.h"
#include "core/views/KtViewsDwgViews.h"
#include "core/views/KtViewsState.h"

std::unique_ptr<KtDbEntities> LvDwgHost::GetEntitiesObject(KtDwg& drawing)
{
    return m_app.GetEntitiesObject(drawing.EntityHost());
}

bool LvDwgHost::InLandscape()
{
    return m_app.IsLandscape();
}

bool LvDwgHost::LibrarySymbol(int library, int index, std::string& name, int& objectId, unsigned& flags)
{
    LvLibrarian* librarian = m_app.Librarian();
    // Numbers run from 0 to the count less one, so with 3 libraries 3 is refused before File is
    // asked.
    if (!librarian || library < 0 || library >= librarian->GetLibraryCount(LvLibrarian::eWithAll))
        return false;
    KtSlbRO slb(librarian->File(library).Text());
    if (!slb.IsIndexValid(index))
        return false;
    name = slb.Name(index);
    objectId = slb.ObjectID(index);
    flags = slb.Flags(index);
    return true;
}

void LvDwgHost::ForEachView(KtDwg& drawing, const std::function<void(KtDwgView&)>& visit)
{
    KtViewsForEachDwgView(drawing, visit);
}

void LvDwgHost::SetModified(KtDwg& drawing, bool modified)
{
    // Unlike IsDocumentModified, this does not stop at the first match: each document on the
    // drawing gets the flag.
    for (KtDocTemplate* docTemplate : KtViews().templates)
        for (KtDoc* doc : docTemplate ? docTemplate->GetDocuments() : std::vector<KtDoc*>())
            if (doc && doc->GetDwg() == &drawing)
                doc->SetModifiedFlag(modified);
}
