#pragma once
// The open and save dialogs of the drawing programs: a file list with the
// types of the filter table, the name kept in step with the chosen type, a
// preview of drawings, the options of the chosen filter, the folder and
// type remembered per file kind, and guards against overwriting.
#include <cstdint>
#include <functional>
#include <string>

#include "core/dialogs/CAD_Dlg.h"

struct KtFileInfo;
class PfImage;

// The picture a dialog of its own types shows for the selected file in an
// area of width x height pixels; false (out left empty) for nothing to show.
using KtFilePreviewProc = std::function<bool(const std::string& path, int width, int height, PfImage& out)>;

// Flags of KtFileDlgRequest::requestFlags.
inline constexpr uint32_t kFileDlgOpen = 0x1;
inline constexpr uint32_t kFileDlgSave = 0x2;
inline constexpr uint32_t kFileDlgGiveExtension = 0x8;
inline constexpr uint32_t kFileDlgMustExist = 0x10;
inline constexpr uint32_t kFileDlgKeepFolder = 0x100; // no "Save Folder Changes", the folder never stored

// The controls beside the file list.
inline constexpr int kFileDlgPreviewGroup = 3515;
inline constexpr int kFileDlgPicture = 3584;
inline constexpr int kFileDlgShowPreview = 3585;
inline constexpr int kFileDlgOptionsDrawing = 3586;
inline constexpr int kFileDlgOptions = 3587;
inline constexpr int kFileDlgSaveType = 3588;
inline constexpr int kFileDlgSaveFolder = 2469;
inline constexpr int kFileDlgReadOnly = 1040;
inline constexpr int kFileDlgList = 1152;
inline constexpr int kFileDlgDrawingTemplate = 30;
inline constexpr int kFileDlgOtherTemplate = 38;
inline constexpr int kFileDlgPreviewTimer = 690714;
// The file info flag of a saved name that existed.
inline constexpr uint32_t kFileDlgExisted = 0x4;

// The request of a file dialog. The order of the fields is kept from the
// drawing core's record; fields that hold records, windows, modules and
// procedures are pointer-sized here; reserved ones are zero.
struct KtFileDlgRequest {
    KtFileInfo* fileInfo = nullptr; // the initial path; receives the result
    uint32_t requestFlags = 0;
    int32_t fileKind = 0;
    int32_t titleId = 0;
    int32_t msgHelpId = 0;
    int32_t templateId = 0; // 0: 30 to open drawings, else 38
    int32_t reserved7 = 0;
    int32_t reserved8 = 0;
    PfInstance templateModule = nullptr;
    int32_t reserved10 = 0;
    int32_t reserved11 = 0;
    PfWindow* hwndOwner = nullptr;
    int32_t reserved13 = 0;
    uint32_t dialogFlags = 0;
    int32_t reserved15 = 0;
    int32_t macroAnswer = 0;
    int32_t reserved17 = 0;
    int32_t reserved18 = 0;
    KtDlgProc hookProc = nullptr;
    int32_t reserved20[7] = {};
    // A dialog with types of its own (the image editor's): a filter text
    // "Name (*.a)|*.a|Other (*.b;*.c)|*.b;*.c|" in place of the filter table,
    // which hides the drawing options, remembers no folder or type and
    // leaves fileInfo->filter the chosen type's position from 1.
    std::string filterText;
    std::string titleText;     // replaces titleId's text when not empty
    std::string initialFolder; // with filterText: where the list starts
    std::string initialName;   // with filterText: the name box's start
    bool fixedName = false;    // the name box keeps initialName: only a folder is chosen
    KtFilePreviewProc preview; // with filterText, an open dialog previews through it
};

extern "C" {
// Runs the open dialog; non-zero when a file was chosen. An empty or null
// name starts the name field with the default type's pattern.
int CAD_DlgFileOpen(KtFileDlgRequest* request, const char* initialName);
// Runs the save dialog; non-zero when a name was chosen.
int CAD_DlgFileSave(KtFileDlgRequest* request);
// Opens a file of kind for a dialog's control: the path into the control,
// the filter into *filterIndex (kNoFilter when cancelled). Non-zero when chosen.
int CAD_DlgBrowse(int fileKind, int titleId, PfWindow* dialog, int item, int* filterIndex);
}
