verdigo_fuzz_target(text_clipboard SOURCES ${PROJECT_SOURCE_DIR}/fuzz/text_clipboard.cpp LIBS kt2_entities LARGE hundred_thousand_lines one_long_paragraph)
