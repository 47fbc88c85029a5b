verdigo_fuzz_target(poly_record SOURCES ${PROJECT_SOURCE_DIR}/fuzz/poly_record.cpp LIBS kt2_polys)
