verdigo_fuzz_target(numbers SOURCES ${PROJECT_SOURCE_DIR}/fuzz/numbers.cpp LIBS kt2_util)
