#pragma once
// The Object Builder's window: the picture shown whole in a scrolled pane
// with its catalogue file name, a choice to make the picture a new object,
// OK and Cancel. It runs every CBitmapEditDialog of the program once its
// runner is installed.
#include <wx/dialog.h>

#include "photo/view/CBitmapEditDialog.h"

class wxCheckBox;

class CBitmapEditWindow : public wxDialog {
public:
    // Window ids of the controls.
    enum { kIdPicture = 1200, kIdFileName, kIdNewObject };

    CBitmapEditWindow(wxWindow* parent, CBitmapEditDialog& dialog);

    // Shows it modally; on OK gives the dialog its picture and exit choice.
    int RunModal();

private:
    CBitmapEditDialog& m_dialog;
    wxCheckBox* m_newObject = nullptr;
};

// The runner the program installs at start-up.
class CBitmapEditWxRunner : public CBitmapEditRunner {
public:
    int Run(CBitmapEditDialog& dialog) override;
    // Installs one runner for the program's life.
    static void InstallForProgram();
};
