verdigo_fuzz_target(catalogue_placing SOURCES ${PROJECT_SOURCE_DIR}/fuzz/catalogue_placing.cpp LIBS pictavo_commands pictavo_catalogue)
