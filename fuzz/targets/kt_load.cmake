verdigo_fuzz_target(kt_load SOURCES ${PROJECT_SOURCE_DIR}/fuzz/kt_load.cpp LIBS kt2_stream)
