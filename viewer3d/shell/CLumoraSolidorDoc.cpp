/*
 * Opens and saves one 3D project and carries out the menu commands that act on its scene. The
 * scene is reached through a CSolidorSceneLink, which may be null, while the display flags stay in
 * m_flags. Menu updates come through UpdateCommand and clicks through RunCommand; both look the id
 * up in the command table and judge it on a state built by CommandState. A toggle changes its flag
 * and passes the new value to the scene, so the two have to change together. Shadows and ground
 * transparency are kept in the application's cached preferences instead of the document.
 */
#include "viewer3d/shell/CLumoraSolidorDoc.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include <wx/image.h>

#include "platform/PfMessage.h"
#include "resources/solidor/SolidorStringIds.h"
#include "viewer3d/shell/CChooseTextureDlg.h"
#include "viewer3d/shell/CLumoraSolidorApp.h"
#include "viewer3d/shell/CMainFrame.h"
#include "viewer3d/shell/CSolidorEngine.h"
#include "viewer3d/shell/LoadResString.h"
#include "viewer3d/shell/SolidorBitmaps.h"
#include "viewer3d/shell/SolidorIds.h"
#include "viewer3d/shell/SolidorResourceArchive.h"

namespace solidor {

namespace {

// The table has no text of its own for these two failures: the writer's or
// the archive's own words follow.
constexpr const char* kCannotSaveProject = "The 3D project could not be saved; the file on disk is unchanged:\n";
constexpr const char* kCannotChangeTexture = "The default texture could not be changed; resources.bin is unchanged:\n";

} // namespace

// Gives the class its wx run-time class information, through which wx can create a document from
// the class alone; this needs the default constructor.
wxIMPLEMENT_DYNAMIC_CLASS(CLumoraSolidorDoc, wxDocument);

bool IsProjectPath(const std::string& path)
{
    constexpr std::string_view ending = ".vd3";
    // A bare ".vd3" has no name before the ending and is refused; "a.vd3", five characters against
    // four, passes.
    if (path.size() <= ending.size())
        return false;
    // Only the path's side is lowered, so the ending above has to stay in lower case. The cast to
    // unsigned char matters for UTF-8 paths: std::tolower is undefined for negative values.
    return std::equal(ending.begin(), ending.end(), path.end() - static_cast<long>(ending.size()),
        [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

CSolidorSceneLink* ActiveSceneLink()
{
    CLumoraSolidorApp* app = SolidorApp();
    // The cast goes sideways from wxView to the link interface, so the result is null when there
    // is no view and also when the view does not implement it.
    return app ? dynamic_cast<CSolidorSceneLink*>(app->GetActiveView()) : nullptr;
}

bool CLumoraSolidorDoc::OnOpenDocument(const wxString& filename)
{
    CLumoraSolidorApp* app = SolidorApp();
    // No project is opened while the active view is in print preview.
    if (const CSolidorSceneLink* link = ActiveSceneLink(); link && link->SceneFacts().previewing)
        return false;
    // Called before the extraction and again after it, so that clicks queued during the long work
    // are not taken as input to the new window.
    if (app)
        app->FlushMouseMessages();
    const std::string path = filename.ToStdString(wxConvUTF8);
    if (!IsProjectPath(path))
        return false;
    // A refused archive has shown its message; no window opens for it.
    if (!m_projectFile.Extract(path.c_str()))
        return false;
    if (app)
        app->FlushMouseMessages();
    SetFilename(filename, true);
    // The project has a file of its own now: Save writes it there without
    // asking for a name.
    SetDocumentSaved(true);
    // Follows the steps that set the document up, so a freshly opened project counts as unchanged
    // before its views are told to update.
    Modify(false);
    UpdateAllViews();
    return true;
}

bool CLumoraSolidorDoc::OnSaveDocument(const wxString& filename)
{
    // This project's own view: saving one project while another's window is
    // active must never write the other's scene.
    CSolidorSceneLink* link = dynamic_cast<CSolidorSceneLink*>(GetFirstView());
    if (!link)
        link = ActiveSceneLink();
    if (!link)
        return false;
    const CDocSceneFacts facts = link->SceneFacts();
    // Nothing is written without a scene or during print preview; the save then fails without a
    // message.
    if (facts.previewing || !facts.hasScene)
        return false;
    const std::string path = filename.ToStdString(wxConvUTF8);
    C3DObjectInfoArray records;
    std::string error;
    // Two steps can fail, each with its own source of words: the link fills error when collecting,
    // the project file keeps its own when writing. Write runs only on a complete set of records.
    bool saved = link->CollectForSave(m_projectFile, records, error);
    if (saved) {
        saved = m_projectFile.Write(path.c_str(), records);
        if (!saved)
            error = m_projectFile.GetLastError();
    }
    if (!saved) {
        PfMessageBox(kCannotSaveProject + path + "\n\n" + error, PfMessageKind::Error);
        return false;
    }
    // Reached only after a successful write, so a failed save leaves the modified mark as it was.
    Modify(false);
    return true;
}

bool CLumoraSolidorDoc::OnNewDocument()
{
    // A 3D project comes from the planner or the image editor; there is no empty one.
    return false;
}

CDocCommandState CLumoraSolidorDoc::CommandState(const CSolidorSceneLink* link) const
{
    // Starts from the defaults: without a link the scene facts keep theirs, and without an
    // application object the two cached preferences do.
    CDocCommandState state;
    state.flags = m_flags;
    if (link)
        state.scene = link->SceneFacts();
    if (const CLumoraSolidorApp* app = SolidorApp()) {
        state.cachedShadows = app->m_cached.showShadows != 0;
        state.cachedTransparentGround = app->m_cached.transparentGroundBitmap != 0;
    }
    return state;
}

bool CLumoraSolidorDoc::UpdateCommand(int id, const CSolidorSceneLink* link, bool& enabled, bool& checked)
{
    const CDocCommand* command = FindDocCommand(id);
    if (!command)
        return false;
    CDocCommandState state = CommandState(link);
    // The update rules may change the flags, so they are stored back before the answers are worked
    // out. Asking for a command's state can therefore change the document, and enabled and checked
    // are written only when the id is in the table.
    ApplyUpdateSideEffects(*command, state);
    m_flags = state.flags;
    enabled = IsDocCommandEnabled(*command, state);
    checked = IsDocCommandChecked(*command, state);
    return true;
}

void CLumoraSolidorDoc::ToggleTerrainEditing(CSolidorSceneLink& link)
{
    m_flags.terrainEditing = m_flags.terrainEditing ? 0 : 1;
    link.ShowTerrainWidget(m_flags.terrainEditing != 0);
    link.Redraw();
}

void CLumoraSolidorDoc::ToggleGroundTexture(CSolidorSceneLink& link)
{
    m_flags.groundTextureShown = m_flags.groundTextureShown ? 0 : 1;
    link.ShowGroundTexture(m_flags.groundTextureShown != 0);
    if (!m_flags.groundTextureShown) {
        // Terrain editing ends with the texture: the hidden ground is flat.
        m_flags.terrainEditing = 1;
        ToggleTerrainEditing(link);
    }
    link.Redraw();
}

void CLumoraSolidorDoc::ToggleProjectBackground(CSolidorSceneLink* link)
{
    m_flags.backgroundShown = m_flags.backgroundShown ? 0 : 1;
    const bool shown = m_flags.backgroundShown != 0;
    if (link)
        link->ShowBackdrops(shown);
    // The roof closes the backdrops' square: it goes with them and comes
    // back with them when it was shown.
    if (!shown && m_flags.hasRoof && m_flags.roofShown) {
        // Example: with roofShown 1, hiding the backdrops gives roofRemembered 1 and roofShown 0;
        // showing them again finds roofRemembered 1 and sets roofShown back to 1.
        m_flags.roofRemembered = m_flags.roofShown;
        m_flags.roofShown = 0;
        if (link)
            link->ShowRoof(false);
    } else if (shown && m_flags.hasRoof && m_flags.roofRemembered && !m_flags.roofShown) {
        m_flags.roofShown = 1;
        if (link)
            link->ShowRoof(true);
    }
    if (link)
        link->Redraw();
}

void CLumoraSolidorDoc::ChangeDefaultGroundTexture(CSolidorSceneLink* link)
{
    CLumoraSolidorApp* app = SolidorApp();
    CChooseTextureDlg picker(app ? app->GetMainFrame() : nullptr);
    const int bitmap = picker.DoModal();
    // Zero means that no texture was chosen.
    if (bitmap == 0)
        return;
    // wx keeps one global list of image handlers and owns those added to it; the search first
    // avoids a second handler of the same type.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG))
        wxImage::AddHandler(new wxJPEGHandler);
    wxImage image;
    // A texture whose bitmap cannot be loaded changes nothing.
    if (!image.LoadFile(wxString::FromUTF8(BitmapResourcePath(bitmap)), wxBITMAP_TYPE_PNG) || !image.IsOk())
        return;
    // The picture goes to the project's temporary folder, or to the program folder when no project
    // has been extracted.
    const std::string folder = m_projectFile.TempFolder().empty() ? ProgramFolder() : m_projectFile.TempFolder();
    const std::string jpeg = folder + "/Ground_Texture.jpg";
    if (!image.SaveFile(wxString::FromUTF8(jpeg), wxBITMAP_TYPE_JPEG))
        return;
    std::string database = app ? app->GetDatabasePath() : std::string();
    const std::string archive = CSolidorEngine::ResourcesPath(database.empty() ? ProgramFolder() : database);
    std::string error;
    // The archive takes the new entry from the JPEG just written, so the file must exist first.
    // The scene is changed only after the archive was, which keeps the two alike when the
    // replacement fails.
    if (!ReplaceResourceEntry(archive, "Ground_Texture.jpg", jpeg, folder, error)) {
        PfMessageBox(kCannotChangeTexture + error, PfMessageKind::Error);
        return;
    }
    if (link) {
        link->SetGroundTextureFile(jpeg);
        link->Redraw();
    }
}

bool CLumoraSolidorDoc::RunCommand(int id, CSolidorSceneLink* link)
{
    const CDocCommand* command = FindDocCommand(id);
    // The state is tested again here, because a command can arrive by another way than an enabled
    // menu item. Unlike UpdateCommand, this check leaves m_flags alone.
    if (!command || !IsDocCommandEnabled(*command, CommandState(link)))
        return false;
    CLumoraSolidorApp* app = SolidorApp();
    switch (id) {
    case kIdProjectBackground:
        ToggleProjectBackground(link);
        return true;
    case kIdSkyBackground:
        m_flags.skyShown = m_flags.skyShown ? 0 : 1;
        if (link) {
            link->SetSkyDome(m_flags.skyShown != 0);
            link->Redraw();
        }
        return true;
    case kIdGroundTexture:
        // Without a scene the flag stays as it is, yet the command counts as handled.
        if (!link)
            return true;
        ToggleGroundTexture(*link);
        return true;
    case kIdLockObjects:
        // The link gets the state to come, since the flag flips only below: with movementLocked 0
        // it is passed true, and the flag then becomes 1.
        if (link)
            link->LockObjectMovement(m_flags.movementLocked == 0);
        if (app)
            app->EndGroundPlaneEditing();
        m_flags.movementLocked = m_flags.movementLocked ? 0 : 1;
        return true;
    case kIdDefaultGround:
        ChangeDefaultGroundTexture(link);
        return true;
    case kIdDeleteObject:
        // The project is marked as modified only when an object was really deleted.
        if (link && link->DeleteSelectedObject()) {
            Modify(true);
            link->Redraw();
        }
        return true;
    case kIdShadows:
        if (app) {
            // The cached value is what CommandState reads for the check mark; the setter then
            // receives the same new value.
            app->m_cached.showShadows = app->m_cached.showShadows ? 0 : 1;
            app->SetShowShadows(app->m_cached.showShadows);
        }
        if (link)
            link->Redraw();
        return true;
    case kIdResetCamera:
        if (link) {
            link->ResetCamera();
            link->Redraw();
        }
        return true;
    case kIdTerrainEditing:
        if (link)
            ToggleTerrainEditing(*link);
        else
            m_flags.terrainEditing = m_flags.terrainEditing ? 0 : 1;
        return true;
    case kIdResetTerrain: {
        PfMessageRequest ask;
        ask.text = LoadResString(kIdsResetTerrainQuestion);
        ask.kind = PfMessageKind::Question;
        ask.buttons = PfMessageButtons::YesNo;
        if (PfMessageBox(ask) == PfMessageAnswer::Yes && link) {
            link->FlattenTerrain();
            link->Redraw();
        }
        return true;
    }
    case kIdTransparentGround:
        if (app) {
            app->m_cached.transparentGroundBitmap = app->m_cached.transparentGroundBitmap ? 0 : 1;
            app->SetTransparentGroundBitmap(app->m_cached.transparentGroundBitmap);
        }
        if (link)
            link->Redraw();
        return true;
    // A command that is in the table but has no case here is reported as not handled.
    default:
        return false;
    }
}

} // namespace solidor
