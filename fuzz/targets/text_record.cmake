verdigo_fuzz_target(text_record SOURCES ${PROJECT_SOURCE_DIR}/fuzz/text_record.cpp LIBS kt2_entities)
