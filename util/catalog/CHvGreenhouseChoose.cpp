// The greenhouse operations of CHvGreenhouse that ask the user: they live
// with the chooser dialog, above the data layer.
#include "util/db/CHvGreenhouse.h"

#include "resources/halvernutil/HalvernUtilStringIds.h"
#include "util/catalog/CDlgChooseGreenhouse.h"
#include "util/shared/CHvUtilString.h"

int CHvGreenhouse::select(PfWindow* parent, GeneratedBy generatedBy, const std::string& caption, std::string* name)
{
    m_current = -1;
    CDlgChooseGreenhouse dlg(parent);
    dlg.m_caption = caption;
    dlg.m_generatedBy = generatedBy;
    if (dlg.DoModal() == CDlgChooseGreenhouse::IDOK) {
        m_current = dlg.m_chosenID;
        if (name)
            *name = dlg.m_chosenName;
    }
    return m_current;
}

void CHvGreenhouse::deleteGreenhouse(PfWindow* parent, GeneratedBy generatedBy)
{
    CDlgChooseGreenhouse dlg(parent);
    dlg.m_caption = HvUtilString(kHvUtilIdsChooseAGreenhouseToDelete);
    dlg.m_generatedBy = generatedBy;
    if (dlg.DoModal() != CDlgChooseGreenhouse::IDOK)
        return;
    m_current = dlg.m_chosenID;
    // By its id: another project of the same name and origin stays.
    deleteGreenhouse(dlg.m_chosenID);
}
