// Pictavo: places catalogue plants, pavers and objects on a property's photo.
#include "photo/shell/CLumoraEngineApp.h"

wxIMPLEMENT_APP_NO_MAIN(pictavo::CLumoraEngineApp);

int main(int argc, char** argv)
{
    return wxEntry(argc, argv);
}
