verdigo_fuzz_target(polygon_measures SOURCES ${PROJECT_SOURCE_DIR}/fuzz/polygon_measures.cpp LIBS ktmath2_poly)
