verdigo_fuzz_target(compound_directory SOURCES ${PROJECT_SOURCE_DIR}/fuzz/compound_directory.cpp LIBS platform)
