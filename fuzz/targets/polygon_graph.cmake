verdigo_fuzz_target(polygon_graph SOURCES ${PROJECT_SOURCE_DIR}/fuzz/polygon_graph.cpp LIBS ktmath2_poly)
