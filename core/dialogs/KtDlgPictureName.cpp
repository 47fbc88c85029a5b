#include "core/dialogs/KtDlgPictureName.h"

#include "core/dialogs/CAD_DlgFile.h"
#include "core/settings/KtFileServices.h"
#include "resources/lexifile/LexifileStringIds.h"

bool KtDlgAskSavePictureName(std::string* path)
{
    if (!path)
        return false;
    KtFileInfo info;
    KtFileDlgRequest request;
    request.fileInfo = &info;
    request.requestFlags = kFileDlgSave | kFileDlgGiveExtension;
    request.titleId = int32_t(kIdsSavePictureFile);
    request.filterText = "Bitmap (*.bmp)|*.bmp|";
    // A name that does not exist yet is what a save asks for: the save form
    // of the file dialog.
    info.path = *path;
    if (!CAD_DlgFileSave(&request) || info.path.empty())
        return false;
    *path = info.path;
    return true;
}
