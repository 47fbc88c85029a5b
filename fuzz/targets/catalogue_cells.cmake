verdigo_fuzz_target(catalogue_cells SOURCES ${PROJECT_SOURCE_DIR}/fuzz/catalogue_cells.cpp LIBS pictavo_catalogue)
