verdigo_fuzz_target(kt_entity SOURCES ${PROJECT_SOURCE_DIR}/fuzz/kt_entity.cpp LIBS kt2_entities)
