verdigo_fuzz_target(data_streams SOURCES ${PROJECT_SOURCE_DIR}/fuzz/data_streams.cpp LIBS kt2_util)
