verdigo_fuzz_target(hv_util_records SOURCES ${PROJECT_SOURCE_DIR}/fuzz/hv_util_records.cpp LIBS halvern_shared)
