verdigo_fuzz_target(hedron_entity SOURCES ${PROJECT_SOURCE_DIR}/fuzz/hedron_entity.cpp LIBS kt2_entities)
