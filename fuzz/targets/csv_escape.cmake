verdigo_fuzz_target(csv_escape SOURCES ${PROJECT_SOURCE_DIR}/fuzz/csv_escape.cpp LIBS kt2_util)
