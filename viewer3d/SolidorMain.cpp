// Solidor: shows a garden design as a 3D scene to walk around.
#include "viewer3d/panels/CSolidorPanels.h"
#include "viewer3d/scene/CLumoraSolidorView.h"
#include "viewer3d/shell/CLumoraSolidorApp.h"

wxIMPLEMENT_APP_NO_MAIN(solidor::CLumoraSolidorApp);

int main(int argc, char** argv)
{
    // The program hands the shell its view's class: nothing else of the
    // program's own calls into the scene's library, which the linker would
    // then leave out, and the class the shell looked for by name was not
    // there (the program started no window).
    solidor::CLumoraSolidorApp::UseViewClass(wxCLASSINFO(solidor::CLumoraSolidorView));
    // The side panes, docked by the main frame the start-up makes.
    solidor::InstallSolidorPanels();
    return wxEntry(argc, argv);
}
