/*
 * Offers one block of bytes to a drag in two forms, as data in a named format and as a file on
 * disk. KtDragSelectionOut gets the file from KtDragTempFile, which clears the previous folder
 * before it makes and records a new one. Both rely on the single folder record in LastFolder, so a
 * second drag invalidates the path handed out by the first.
 */
#include "core/views/KtDragSource.h"

#include <wx/dataobj.h>
#include <wx/dnd.h>
#include <wx/window.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "core/commands/KtCmdHost.h"
#include "platform/PfAtomicFile.h"

namespace {

// The folder of the last drag, removed at the next one and at exit.
struct DragFolder {
    std::string path;
    ~DragFolder() { Clear(); }
    void Clear()
    {
        if (path.empty())
            return;
        // With an error code remove_all reports a failed removal without a filesystem exception,
        // which must not leave the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
        path.clear();
    }
};

DragFolder& LastFolder()
{
    static DragFolder folder;
    return folder;
}

std::string TempRoot()
{
    const char* root = std::getenv("TMPDIR");
    return root && *root ? root : "/tmp";
}

} // namespace

void KtDragTempClear() { LastFolder().Clear(); }

std::string KtDragTempFile(const std::vector<std::uint8_t>& bytes, const std::string& extension)
{
    KtDragTempClear();
    std::string pattern = TempRoot() + "/verdigo-drag-XXXXXX";
    // mkdtemp makes the folder with mode 0700.
    if (!mkdtemp(pattern.data()))
        return {};
    // Recorded before the file is written, so a failed write still leaves the folder to the next
    // Clear.
    LastFolder().path = pattern;
    std::string lower;
    // Only letters and digits stay: ".VDN" gives "vdn", and separators cannot alter the path.
    for (char c : extension)
        if (std::isalnum(static_cast<unsigned char>(c)))
            lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string path = pattern + "/Selection." + (lower.empty() ? std::string("vdn") : lower);
    PfAtomicFile file(path, 0600);
    if (!file.Write(std::span<const std::uint8_t>(bytes.data(), bytes.size())) || !file.Commit())
        return {};
    return path;
}

unsigned KtDragSelectionOut(wxWindow* window, const std::vector<std::uint8_t>& bytes, const std::string& formatName,
    const std::string& extension)
{
    if (!window || bytes.empty())
        return kDragOutNone;
    auto* data = new wxDataObjectComposite;
    if (!formatName.empty()) {
        auto* own = new wxCustomDataObject(wxDataFormat(wxString::FromUTF8(formatName)));
        own->SetData(bytes.size(), bytes.data());
        data->Add(own, true);
    }
    const std::string path = KtDragTempFile(bytes, extension);
    if (!path.empty()) {
        auto* file = new wxFileDataObject;
        file->AddFile(wxString::FromUTF8(path));
        // The file is the preferred format only when no named one was added; the composite owns
        // both objects.
        data->Add(file, formatName.empty());
    }
    wxDropSource source(window);
    source.SetData(*data);
    const wxDragResult result = source.DoDragDrop(wxDrag_AllowMove);
    // The drop source only refers to data, so it is deleted after the blocking DoDragDrop returns.
    delete data;
    switch (result) {
    case wxDragMove: return kDragOutMove;
    case wxDragCopy:
    case wxDragLink: return kDragOutCopy;
    default: return kDragOutNone;
    }
}
