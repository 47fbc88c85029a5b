verdigo_fuzz_target(dimension_records SOURCES ${PROJECT_SOURCE_DIR}/fuzz/dimension_records.cpp LIBS kt2_entities)
