// The image editor's file dialog over the dialog toolkit's: the toolkit
// draws and runs it, this class gives it the caller's types and the
// preview of pictures and project files.
#include "photo/shell/CPreviewFileDlg.h"

#include <wx/settings.h>

#include "core/dialogs/CAD_DlgFile.h"
#include "core/settings/KtFileServices.h"
#include "photo/shell/PreviewFilePicture.h"
#include "platform/PfImage.h"

namespace pictavo {

namespace {

PfColor FaceColour()
{
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    return PfColor::Rgb(face.Red(), face.Green(), face.Blue());
}

} // namespace

CPreviewFileDlg::CPreviewFileDlg(bool open, std::string defaultExtension, std::string fileName, std::uint32_t flags,
                                 std::string filter, PfWindow* parent, std::string title, bool fixedName)
    : m_bOpen(open), m_bPreview(open), m_bFixedName(fixedName), m_defaultExtension(std::move(defaultExtension)),
      m_initialName(std::move(fileName)), m_flags(flags), m_filter(std::move(filter)), m_parent(parent),
      m_title(std::move(title))
{
}

int CPreviewFileDlg::DoModal()
{
    // The request holds only the address of this record, so both stay in the same scope until the
    // results are copied out below.
    KtFileInfo info;
    KtFileDlgRequest request;
    request.fileInfo = &info;
    request.requestFlags = m_bOpen ? kFileDlgOpen : kFileDlgSave;
    request.hwndOwner = m_parent;
    std::string extension = m_defaultExtension;
    // The extension may come with or without its dot: ".jpg" and "jpg" both give the filter
    // "*.jpg|*.jpg". The caller's own filter wins over it, and with neither the list offers "*|*".
    if (!extension.empty() && extension.front() == '.')
        extension.erase(0, 1);
    request.filterText = !m_filter.empty() ? m_filter
                                           : (extension.empty() ? std::string("*|*")
                                                                : "*." + extension + "|*." + extension);
    request.titleText = m_title;
    request.initialFolder = m_strInitialDir;
    request.initialName = m_initialName;
    request.fixedName = m_bFixedName;
    if (m_bPreview) {
        const PfColor face = FaceColour();
        // The face colour is captured by value, while the object is captured by pointer and must
        // outlive the request. Each call rewrites the project flag, and a picture that could not
        // be made clears it even when the path was a project file.
        request.preview = [this, face](const std::string& path, int width, int height, PfImage& out) {
            bool fromProject = false;
            std::unique_ptr<PfBitmap> shown = PreviewFilePicture(path, width, height, face, &fromProject);
            m_bProjectPreview = fromProject && shown;
            if (!shown)
                return false;
            out = shown->ToImage();
            return true;
        };
    }
    // Cleared before each run, so that a second run in which nothing is previewed does not report
    // the first one's preview.
    m_bProjectPreview = false;
    const int chosen = m_bOpen ? CAD_DlgFileOpen(&request, nullptr) : CAD_DlgFileSave(&request);
    if (!chosen)
        return kDlgIdCancel;
    // Reached only after a choice: a cancelled run leaves the path and filter position of an
    // earlier one in place.
    m_path = info.path;
    m_filterIndex = info.filter;
    return kDlgIdOk;
}

} // namespace pictavo
