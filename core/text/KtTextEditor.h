#pragma once
// The text editor of the text and leader commands: a window of a folder
// above, which every drawing program installs at start-up. Commands fill a
// request and run it; without an installed editor they say the editor is
// missing.
#include <climits>
#include <cstdint>
#include <string>

class KtDwg;
class KtTextFragment;
class KtTextFragmentArray;
class PfWindow;

struct KtTextEditorRequest {
    PfWindow* parent = nullptr;
    KtDwg* drawing = nullptr;
    // In: the text to edit; out on OK and Inplace Edit: the edited text,
    // empty when the editor was emptied.
    KtTextFragmentArray* runs = nullptr;
    // At most 32 characters are shown.
    std::string title;
    // The format new text takes; null: the first run.
    const KtTextFragment* defaultRun = nullptr;
    // In drawing units; out on OK.
    double tabWidth = 0.0;
    int flags = 0;
    // The layer "by layer" colours are shown for; kTextEditorDrawingLayer:
    // the drawing's current layer.
    std::int32_t layer = kTextEditorDrawingLayer;

    static constexpr std::int32_t kTextEditorDrawingLayer = INT32_MIN;
};

// Request flags: lines wrap at the window's edge; no "Inplace Edit" button.
inline constexpr int kTextEditorWrap = 1;
inline constexpr int kTextEditorNoInplace = 2;
// The editor's end codes beside OK (1) and Cancel (2).
inline constexpr int kTextEditorInplaceEdit = 155;

using KtTextEditorRun = int (*)(KtTextEditorRequest& request);
// Installs run (null: none) and returns the one installed before.
KtTextEditorRun KtSetTextEditor(KtTextEditorRun run);
bool KtTextEditorInstalled();
// Runs the installed editor: 1 OK, 155 Inplace Edit, 2 Cancel; 0 when none is
// installed or the request has no runs.
int KtRunTextEditor(KtTextEditorRequest& request);
