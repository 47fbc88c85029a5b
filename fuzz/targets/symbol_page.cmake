verdigo_fuzz_target(symbol_page SOURCES ${PROJECT_SOURCE_DIR}/fuzz/symbol_page.cpp LIBS kt2_content PkgConfig::GSF)
