#pragma once
// The language's keywords and %-constants, as every host installs them in
// its host-level list before the first run: the programs' host, the tests'
// hosts and the fuzz targets' hosts read the same rows.
#include <cstdint>

class KtMacroHost;

// Installs the keywords (table 0) and the %-constants (table 1), "%zero"
// becoming the host's zero symbol. On a symbol that cannot be installed it
// stops and answers false with the table and row in *table and *row.
bool KtMacroInstallKeywords(KtMacroHost& host, unsigned* table = nullptr, unsigned* row = nullptr);
