verdigo_fuzz_target(rich_text SOURCES ${PROJECT_SOURCE_DIR}/fuzz/rich_text.cpp LIBS kt2_text kt2_editwx)
