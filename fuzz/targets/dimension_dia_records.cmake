verdigo_fuzz_target(dimension_dia_records SOURCES ${PROJECT_SOURCE_DIR}/fuzz/dimension_dia_records.cpp LIBS kt2_entities)
