// LvDlg_SymbolCreate
