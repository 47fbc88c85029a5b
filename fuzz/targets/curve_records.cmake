verdigo_fuzz_target(curve_records SOURCES ${PROJECT_SOURCE_DIR}/fuzz/curve_records.cpp LIBS kt2_entities)
