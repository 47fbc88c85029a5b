verdigo_fuzz_target(table_rows SOURCES ${PROJECT_SOURCE_DIR}/fuzz/table_rows.cpp LIBS kt2_tables)
