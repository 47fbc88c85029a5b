verdigo_fuzz_target(text_runs SOURCES ${PROJECT_SOURCE_DIR}/fuzz/text_runs.cpp LIBS kt2_text)
