// LvSymbolAppCommands
