verdigo_fuzz_target(symbol_library_writer SOURCES ${PROJECT_SOURCE_DIR}/fuzz/symbol_library_writer.cpp LIBS HvLibrary kt2_symbols PkgConfig::GSF)
