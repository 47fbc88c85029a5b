verdigo_fuzz_target(grid_cells SOURCES ${PROJECT_SOURCE_DIR}/fuzz/grid_cells.cpp LIBS kt2_grid_core Lexifile)
