// Solidor: shows a garden design as a 3D scene to walk around.
#include "viewer3d/shell/CLumoraSolidorApp.h"

wxIMPLEMENT_APP_NO_MAIN(solidor::CLumoraSolidorApp);

int main(int argc, char** argv)
{
    return wxEntry(argc, argv);
}
