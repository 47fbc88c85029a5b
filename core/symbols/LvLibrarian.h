#pragma once
// The library manager of a landscape application: the symbol libraries of
// the symbol-library folder, the three generated ones (favourites, search,
// assemblies) last. The symbol library files are not read yet: the manager
// knows no library, so every library lookup finds none.
#include <string>

#include "base/hv/HvArray.h"

class LvApp;

class LvLibrarian {
public:
    // How many of the generated libraries at the end a count or lookup
    // leaves out: 3 leaves out favourites, search and assemblies.
    enum eWith : int {
        kWithAll = 0,
        kWithoutAssemblies = 1,
        kWithoutSearchAndAssemblies = 2,
        kWithoutGenerated = 3,
    };

    explicit LvLibrarian(LvApp* app);
    ~LvLibrarian();
    LvLibrarian(const LvLibrarian&) = delete;
    LvLibrarian& operator=(const LvLibrarian&) = delete;

    // Loads every symbol library; false on failure.
    bool LoadLibraries();
    int GetLibraryCount(eWith kind) const;
    // The number of the library with that file among those the kind keeps; -1: none.
    int FindLibrary(const char* file, eWith kind) const;
    // Writes the report of one library (-1: the one the symbols page shows);
    // false when there is none.
    bool Report(int index);
    // The names of the libraries; their count.
    int LibraryNames(HvStringArray& names) const;
    // The file of library number library (flag 0: its name as the library
    // folder holds it); empty for a number without a library.
    std::string Name(int library, int flag) const;
    // Reads library number library again (reload: even when it is read
    // already); false for a number without a library or a file that cannot
    // be read.
    bool LoadLibrary(int library, bool reload);
    LvApp* App() const { return m_app; }

private:
    LvApp* m_app;
};
