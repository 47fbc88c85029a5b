verdigo_fuzz_target(paths SOURCES ${PROJECT_SOURCE_DIR}/fuzz/paths.cpp LIBS HvLibrary)
