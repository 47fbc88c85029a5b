#include "core/symbols/LvLibrarian.h"

LvLibrarian::LvLibrarian(LvApp* app) : m_app(app) {}

LvLibrarian::~LvLibrarian() = default;

bool LvLibrarian::LoadLibraries()
{
    return true;
}

int LvLibrarian::GetLibraryCount(eWith /*kind*/) const
{
    return 0;
}

int LvLibrarian::FindLibrary(const char* /*file*/, eWith /*kind*/) const
{
    return -1;
}

bool LvLibrarian::Report(int /*index*/)
{
    return false;
}

int LvLibrarian::LibraryNames(HvStringArray& names) const
{
    names.RemoveAll();
    return 0;
}

std::string LvLibrarian::Name(int /*library*/, int /*flag*/) const
{
    return {};
}

bool LvLibrarian::LoadLibrary(int /*library*/, bool /*reload*/)
{
    return false;
}
