// LvSymbolDwg
