// LvSymbolSwitches
