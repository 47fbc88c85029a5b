verdigo_fuzz_target(field_formula SOURCES ${PROJECT_SOURCE_DIR}/fuzz/field_formula.cpp LIBS kt2_fields kt2_polys)
