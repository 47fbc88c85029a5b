verdigo_fuzz_target(container_record SOURCES ${PROJECT_SOURCE_DIR}/fuzz/container_record.cpp LIBS kt2_entities)
