verdigo_fuzz_target(polygon_booleans SOURCES ${PROJECT_SOURCE_DIR}/fuzz/polygon_booleans.cpp LIBS ktmath2_poly)
