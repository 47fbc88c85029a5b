verdigo_fuzz_target(symbol_library_layouts SOURCES ${PROJECT_SOURCE_DIR}/fuzz/symbol_library_layouts.cpp LIBS kt2_symbols PkgConfig::GSF)
