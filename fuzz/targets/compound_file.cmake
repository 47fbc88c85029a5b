verdigo_fuzz_target(compound_file SOURCES ${PROJECT_SOURCE_DIR}/fuzz/compound_file.cpp LIBS platform)
