// The application's catalogue members: each forwards to the one catalogue
// object through the reads of photo/catalogue, and the tools run with the
// catalogue closed.
#include <exception>

#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include "photo/catalogue/CatalogueSettings.h"
#include "photo/shell/CLumoraEngineApp.h"
#include "photo/shell/CMainFrame.h"
#include "photo/shell/LoadResString.h"
#include "platform/PfMessage.h"
#include "resources/pictavo/PictavoStringIds.h"
#include "util/pricing/COrganizeFavorites.h"
#include "util/editor/COEMainDialog.h"
#include "util/pricing/CFavorites.h"
#include "util/shared/CHvLaterDialogs.h"
#include "util/sql/CSql.h"

namespace pictavo {

PfWindow* CLumoraEngineApp::MainWindowHandle() const
{
    // The upcast comes first because reinterpret_cast adjusts no address: the handle then holds
    // the address of the frame's wxWindow part, whatever other bases the frame has. Once the frame
    // is destroyed the weak reference yields null, and so does this method.
    return reinterpret_cast<PfWindow*>(static_cast<wxWindow*>(m_pMainFrame));
}

void CLumoraEngineApp::ShowCatalogueNotOpened() const
{
    // Without a catalogue object the file name is empty, so the placeholder is simply taken out of
    // the sentence.
    std::string text = LoadResString(kIdsUnableToOpenDatabaseFile);
    const std::string file = m_pCatalogue ? m_pCatalogue->DbFilename() : std::string();
    // Only the first "%s" is replaced, and by plain text replacement rather than printf
    // formatting, so a percent sign in the file's path shows as it is. A resource text without the
    // placeholder is shown unchanged.
    if (const size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, file);
    PfMessageRequest box;
    box.text = text;
    box.kind = PfMessageKind::Error;
    box.parent = MainWindowHandle();
    PfMessageBox(box);
}

// Closes the connection but keeps the object, so the pointer that m_reads borrows stays valid
// until ReopenObjectDatabase. Calling it with no catalogue, or with a closed one, does nothing.
void CLumoraEngineApp::CloseObjectDatabase()
{
    // Every exception ends here, so a caller can go on to its next step without handling a failed
    // close.
    try {
        if (m_pCatalogue && m_pCatalogue->IsDBOpen())
            m_pCatalogue->CloseDB();
    } catch (...) {
    }
}

// Can be called in any state: an open catalogue gives true at once, a closed one is opened in
// place, and a missing one is made first.
bool CLumoraEngineApp::ReopenObjectDatabase()
{
    bool opened = false;
    try {
        if (!m_pCatalogue) {
            const std::string file = (wxFileName(wxString::FromUTF8(GetDatabasePath()), "Verdigo-Object.mdb"))
                                         .GetFullPath()
                                         .ToStdString(wxConvUTF8);
            m_pCatalogue = std::make_unique<CDbLandscape_ex>(file);
            // m_reads holds a bare pointer, so it has to be rebuilt whenever m_pCatalogue gets a
            // new object. It also receives the display-name flag as it stands at this moment.
            m_reads = CCatalogueReads(m_pCatalogue.get(), m_bCategoryDisplayNames != 0);
        }
        // The test on the left keeps OpenDB from running on a connection that is already open.
        opened = m_pCatalogue->IsDBOpen() || m_pCatalogue->OpenDB();
    } catch (const std::exception&) {
        opened = false;
    }
    // Without its catalogue the program closes the ordinary way, which asks
    // to save each changed project; the close waits for the caller to finish.
    if (!opened) {
        ShowCatalogueNotOpened();
        // The frame is tested when the queued call runs, not when it is queued, because it may be
        // destroyed in between; the weak reference is null by then.
        CallAfter([this] {
            if (m_pMainFrame)
                m_pMainFrame->Close();
        });
    }
    return opened;
}

std::string CLumoraEngineApp::PlaceholderPicturePath() const
{
    // The flag leaves the separator at the end of the folder, so the file name can be appended
    // directly: a program at /opt/app/editor gives /opt/app/INA.BMP. Whether the file exists is
    // not tested here.
    const wxString folder = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath(wxPATH_GET_SEPARATOR);
    return (folder + "INA.BMP").ToStdString(wxConvUTF8);
}

// ---- object records and pictures ------------------------------------------------

std::string CLumoraEngineApp::GetObjectData(int objectId, CObjectData& record, int pictureIndex)
{
    // Like the other forwards to m_reads, this adds no test of its own for a missing or closed
    // catalogue; m_reads is first built over a null pointer.
    return m_reads.GetObjectData(objectId, record, pictureIndex);
}

std::string CLumoraEngineApp::ChooseCatalogueObject(CObjectData& record, int* pictureIndex, int mode)
{
    // On this early return, as when nothing is chosen, record and *pictureIndex keep the caller's
    // values.
    if (!m_pCatalogue || !m_pCatalogue->IsDBOpen() || !m_pMainFrame)
        return {};
    // The chooser has to run before GetObjectChoice, which then fetches the result from the frame.
    m_pMainFrame->RunObjectChooser(mode);
    // Starting at -1 makes a choice that leaves the id unset count as no choice in the test below.
    int id = -1;
    std::string name;
    std::int64_t value = 0;
    m_pMainFrame->GetObjectChoice(&id, &name, &value);
    if (id <= 0)
        return {};
    // The picture index stands above the whole 32-bit id in the entry's value.
    const int index = static_cast<int>(static_cast<std::uint64_t>(value) >> 32);
    // A value of 0x0000000200000011 gives index 2; the low half, 0x11, is dropped because the id
    // arrives separately. Shifting as unsigned fills with zeros rather than copies of the sign
    // bit. A caller that does not need the index passes null.
    if (pictureIndex)
        *pictureIndex = index;
    return m_reads.FillChosenObject(id, name, index, PlaceholderPicturePath(), record);
}

std::string CLumoraEngineApp::GetObjectField(int objectId, int column)
{
    return m_reads.GetObjectField(objectId, column);
}

std::string CLumoraEngineApp::GetObjectCategoryText(int objectId, int* categoryId, int* subcategoryId,
                                                    std::string* category, std::string* subcategory)
{
    return m_reads.GetObjectCategoryText(objectId, categoryId, subcategoryId, category, subcategory);
}

int CLumoraEngineApp::GetPlantSizes(int objectId, PfArray<std::string>& sizes, std::string& defaultSize)
{
    return m_reads.GetPlantSizes(objectId, sizes, defaultSize);
}

std::string CLumoraEngineApp::GetSeasonPicture(int objectId, int seasonId, int* pictureIndex)
{
    return m_reads.GetSeasonPicture(objectId, seasonId, pictureIndex);
}

std::string CLumoraEngineApp::GetPictureSeasonName(int objectId, int pictureIndex, int* seasonId)
{
    return m_reads.GetPictureSeasonName(objectId, pictureIndex, seasonId);
}

int CLumoraEngineApp::GetPictureID(int objectId, int pictureIndex)
{
    return m_reads.GetPictureID(objectId, pictureIndex);
}

int CLumoraEngineApp::GetPictureIndex(int objectId, int pictureId)
{
    return m_reads.GetPictureIndex(objectId, pictureId);
}

// ---- categories, subcategories, folders and favourites ----------------------------

std::string CLumoraEngineApp::CategoryName(int categoryId) { return m_reads.CategoryName(categoryId); }
int CLumoraEngineApp::GetCategoryNames(PfArray<std::string>& names) { return m_reads.GetCategoryNames(names); }
int CLumoraEngineApp::GetCategoryDisplayNames(PfArray<std::string>& names)
{
    return m_reads.GetCategoryDisplayNames(names);
}
// Hands back the answer only; this line does not store it in m_bCategoryDisplayNames.
bool CLumoraEngineApp::ProbeCategoryDisplayNames() { return m_reads.ProbeCategoryDisplayNames(); }
int CLumoraEngineApp::GetSubcategoryObjects(int subcategoryId, PfArray<int>& objectIds, PfArray<std::string>& names)
{
    return m_reads.GetSubcategoryObjects(subcategoryId, objectIds, names);
}
int CLumoraEngineApp::GetSubcategoryCount(int categoryId) { return m_reads.GetSubcategoryCount(categoryId); }
int CLumoraEngineApp::GetSubcategories(int categoryId, PfArray<int>& ids, PfArray<std::string>& names, bool usePathNames)
{
    return m_reads.GetSubcategories(categoryId, ids, names, usePathNames);
}
int CLumoraEngineApp::FindSubcategoryId(int categoryId, const std::string& word)
{
    return m_reads.FindSubcategoryId(categoryId, word);
}
int CLumoraEngineApp::FindSubcategoryIds(int categoryId, const std::string& word, PfArray<int>& ids)
{
    return m_reads.FindSubcategoryIds(categoryId, word, ids);
}
std::string CLumoraEngineApp::GetUserSubcategoryPath() { return m_reads.GetUserSubcategoryPath(); }
std::string CLumoraEngineApp::FindSubcategoryPath(int categoryId, const std::string& word)
{
    return m_reads.FindSubcategoryPath(categoryId, word);
}
int CLumoraEngineApp::GetFavoriteFolderItems(int folderId, PfArray<int>& objectIds, PfArray<int>& pictureIds)
{
    return m_reads.GetFavoriteFolderItems(folderId, objectIds, pictureIds);
}
std::string CLumoraEngineApp::GetFavoriteFolderName(int folderId) { return m_reads.GetFavoriteFolderName(folderId); }
int CLumoraEngineApp::GetFavoriteFolders(PfArray<int>& ids, PfArray<int>& parentIds, PfArray<std::string>& names)
{
    return m_reads.GetFavoriteFolders(ids, parentIds, names);
}
int CLumoraEngineApp::GetRootFavoriteFolder() { return m_reads.GetRootFavoriteFolder(); }
bool CLumoraEngineApp::IsInFavoriteFolder(int folderId, int objectId, int pictureId)
{
    return m_reads.IsInFavoriteFolder(folderId, objectId, pictureId);
}

// The result is 1 whether the user files the object, cancels or meets an error, so it cannot tell
// a caller that a favourite was added.
int CLumoraEngineApp::ShowAddToFavorites(int objectId, int pictureId)
{
    try {
        // The dialog is constructed inside the try so that an exception from its constructor is
        // reported too, not only one from DoModal.
        CAddToFavorites dialog(MainWindowHandle());
        dialog.SetObjectID(objectId);
        dialog.SetPictureID(pictureId);
        dialog.DoModal();
    } catch (const std::exception& e) {
        // The dialog opens its own connection; a catalogue it cannot open is
        // named, and nothing is filed.
        DisplaySQLError(MainWindowHandle(), e);
    }
    return 1;
}

// Returns 1 in every case, as ShowAddToFavorites does, and reports exceptions in the same way.
int CLumoraEngineApp::ShowOrganizeFavorites()
{
    try {
        COrganizeFavorites dialog(MainWindowHandle());
        dialog.DoModal();
    } catch (const std::exception& error) {
        DisplaySQLError(MainWindowHandle(), error);
    }
    return 1;
}

// ---- log lines, settings and tools -------------------------------------------------

void CLumoraEngineApp::LogError(int code, const char* detail)
{
    const std::string line = LogErrorText(code, detail);
    // The setting is asked for at each call, after the line's text has been built; when it is off,
    // the text is dropped.
    if (!ReadApplicationLog())
        return;
    m_log.LogMessage(0, line);
}

// The pictavo:: prefix is needed in these five members: without it the name would find the member
// itself, which would call itself without end.
int CLumoraEngineApp::ReadShowCommonNames() { return pictavo::ReadShowCommonNames(); }
int CLumoraEngineApp::ReadShowSpanishNames() { return pictavo::ReadShowSpanishNames(); }
int CLumoraEngineApp::ReadShowSymbolNameAs() { return pictavo::ReadShowSymbolNameAs(); }
int CLumoraEngineApp::ReadThumbnailSize() { return pictavo::ReadThumbnailSize(); }
bool CLumoraEngineApp::WriteThumbnailSize(int size) { return pictavo::WriteThumbnailSize(size); }

void CLumoraEngineApp::ShowToolsDialog()
{
    // The sheet is modal, so the catalogue stays closed until the user leaves it. The result tells
    // whether the catalogue came back; on false this method shows the message but, unlike
    // ReopenObjectDatabase, queues no close of the main window.
    const bool reopened = RunWithCatalogueClosed(m_pCatalogue.get(), [&] {
        CCommonTools sheet(LoadResString(kIdsVerdigoTools), nullptr, 0);
        sheet.DoModal();
    });
    if (!reopened)
        ShowCatalogueNotOpened();
}

void CLumoraEngineApp::RunObjectBuilder(int objectId, const std::string& commonName, const std::string& picturePath,
                                        bool addPicture, bool createFromPicture)
{
    // The lambda captures the arguments by reference, which relies on its running before this
    // method returns.
    const bool reopened = RunWithCatalogueClosed(m_pCatalogue.get(), [&] {
        COEMainDialog editor(objectId, MainWindowHandle(), COEMainDialog::kAppImageEditor);
        {
            // The inner block ends the busy cursor before DoModal; otherwise it would stay on
            // while the user works in the editor.
            wxBusyCursor wait;
            // Adding a picture to an existing object goes first. With objectId 0 and both flags
            // set, the test fails and a new object is created instead, provided name and picture
            // path are both filled. When neither case applies, the editor opens with nothing
            // prepared.
            if (addPicture && objectId > 0)
                editor.AddObjectImage(objectId, picturePath.c_str());
            else if (createFromPicture && !commonName.empty() && !picturePath.empty())
                editor.CreateNewObjectFromImage(commonName.c_str(), picturePath.c_str());
        }
        editor.DoModal();
    });
    if (!reopened)
        ShowCatalogueNotOpened();
}

} // namespace pictavo
