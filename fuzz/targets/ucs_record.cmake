verdigo_fuzz_target(ucs_record SOURCES ${PROJECT_SOURCE_DIR}/fuzz/ucs_record.cpp LIBS kt2_tables)
