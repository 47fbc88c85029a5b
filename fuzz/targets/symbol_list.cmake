verdigo_fuzz_target(symbol_list SOURCES ${PROJECT_SOURCE_DIR}/fuzz/symbol_list.cpp LIBS kt2_symbols PkgConfig::GSF LARGE symbols_65535)
