verdigo_fuzz_target(symbol_library SOURCES ${PROJECT_SOURCE_DIR}/fuzz/symbol_library.cpp LIBS HvLibrary kt2_symbols PkgConfig::GSF LARGE symbols_10000)
