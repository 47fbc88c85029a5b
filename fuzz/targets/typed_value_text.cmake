verdigo_fuzz_target(typed_value_text SOURCES ${PROJECT_SOURCE_DIR}/fuzz/typed_value_text.cpp LIBS kt2_entities)
