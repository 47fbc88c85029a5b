#pragma once
// The selection dragged out of the main window: other programs (and the
// drawing windows of any drawing program, which open dropped drawing files)
// receive it in the program's clipboard format and as a drawing file in a
// private temporary folder. The folder of a drag stays until the next drag
// or the end of the program, since the receiver may read the file after the
// drop has returned.
#include <cstdint>
#include <string>
#include <vector>

class wxWindow;

// Writes bytes as "Selection.<extension>" into a new folder only the user
// can open; the file's path, empty when it could not be written. The folder
// of the drag before is removed.
std::string KtDragTempFile(const std::vector<std::uint8_t>& bytes, const std::string& extension);
// Removes the folder of the last drag.
void KtDragTempClear();

// Runs the toolkit's drag from window with bytes offered under the format
// formatName (none when empty) and as the file; kDragOutNone, kDragOutCopy
// or kDragOutMove as the receiver answered.
unsigned KtDragSelectionOut(wxWindow* window, const std::vector<std::uint8_t>& bytes, const std::string& formatName,
    const std::string& extension);
