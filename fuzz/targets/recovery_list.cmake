verdigo_fuzz_target(recovery_list SOURCES ${PROJECT_SOURCE_DIR}/fuzz/recovery_list.cpp LIBS kt2_settings)
