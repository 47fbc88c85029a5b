verdigo_fuzz_target(entity_list SOURCES ${PROJECT_SOURCE_DIR}/fuzz/entity_list.cpp LIBS kt2_entities)
