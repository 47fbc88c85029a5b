#include "Lexifile.h"

extern const PfModule g_lexifileModule;

PfInstance Lexifile_Module()
{
    return &g_lexifileModule;
}
