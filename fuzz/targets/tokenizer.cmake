verdigo_fuzz_target(tokenizer SOURCES ${PROJECT_SOURCE_DIR}/fuzz/tokenizer.cpp LIBS kt2_util)
