#include "core/stream/CAD_Dxf.h"

// The test reads the file's first lines through the utility layer's data
// streams; until they read from a file object no file is recognised, which
// sends every file to the other filters' tests.
int CAD_DxfIsValid(PfFile* /*file*/)
{
    return kFilterIsNotType;
}
