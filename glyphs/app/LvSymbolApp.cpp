// LvSymbolApp
