verdigo_fuzz_target(dimension_label SOURCES ${PROJECT_SOURCE_DIR}/fuzz/dimension_label.cpp LIBS kt2_entities)
