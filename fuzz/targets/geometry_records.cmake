verdigo_fuzz_target(geometry_records SOURCES ${PROJECT_SOURCE_DIR}/fuzz/geometry_records.cpp LIBS ktmath2_records test_support_geometry)
