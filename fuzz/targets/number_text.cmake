verdigo_fuzz_target(number_text SOURCES ${PROJECT_SOURCE_DIR}/fuzz/number_text.cpp LIBS kt2_util)
