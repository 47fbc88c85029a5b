/*
 * Answers the content explorer's questions by passing them to the application and its main frame.
 * It keeps no state beyond the borrowed application, so answers follow whatever view, frame or
 * catalogue is current at the call. Calls that need the main frame do nothing while there is none.
 */
#include "photo/shell/CContentServices.h"

#include "photo/shell/CLumoraEngineApp.h"
#include "photo/shell/CMainFrame.h"
#include "photo/view/CDocView.h"
#include "util/dialogs/CHvDlgZonePicker.h"

namespace pictavo {

::CDocView* CContentServices::GetActiveView() { return m_app.GetActiveView(); }

// Compares the name with the value names of five wizard tools and reads the default of the one
// that matches. Any other name gives 0.
int CContentServices::ReadPreferenceNumber(const std::string& valueName)
{
    for (eWizardTool tool : {eWizardTool::Grass, eWizardTool::Mulch, eWizardTool::Paver, eWizardTool::Wall,
                             eWizardTool::Edging})
        if (valueName == CPreferences::WizardToolValueName(tool))
            return m_app.ReadDefaultWizardTool(tool);
    return 0;
}

bool CContentServices::HasActiveView()
{
    return m_app.GetActiveView() != nullptr;
}

bool CContentServices::HasActiveDocument()
{
    // A view can be active without a document, so both are tested.
    const ::CDocView* view = m_app.GetActiveView();
    return view && view->GetDocument();
}

void CContentServices::EndModalState()
{
    if (CMainFrame* frame = m_app.GetMainFrame())
        frame->EndModalState();
}

void CContentServices::HideObjectChooser()
{
    if (CMainFrame* frame = m_app.GetMainFrame())
        frame->HideObjectChooser();
}

void CContentServices::HideQuickDesignPane()
{
    if (CMainFrame* frame = m_app.GetMainFrame())
        frame->HideToolChooser();
}

wxWindow* CContentServices::GetMainWindow()
{
    return m_app.GetMainFrame();
}

CDbLandscape_ex* CContentServices::GetCatalogue()
{
    return m_app.GetObjectDatabase();
}

bool CContentServices::HasCategoryDisplayNames()
{
    return m_app.HasCategoryDisplayNames();
}

bool CContentServices::ReadXPStyleUI()
{
    // Comes from the preferences cached at start-up, not from a fresh read.
    return m_app.m_cached.XPStyleUI != 0;
}

int CContentServices::ReadThumbnailSize()
{
    return m_app.ReadThumbnailSize();
}

bool CContentServices::WriteThumbnailSize(int size) { return m_app.WriteThumbnailSize(size); }

int CContentServices::ClimateZoneMask()
{
    return CHvDlgZonePicker::ClimateZoneFromRegistry();
}

void CContentServices::LogError(int code, const char* detail)
{
    m_app.LogError(code, detail);
}

std::string CContentServices::PlaceholderPath()
{
    return m_app.PlaceholderPicturePath();
}

// The argument true limits the refresh to the workspace pane and leaves the content bars alone.
void CContentServices::RefreshWorkspacePane() { m_app.RefreshPanes(true); }

} // namespace pictavo
