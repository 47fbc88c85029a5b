verdigo_fuzz_target(text_editor_file SOURCES ${PROJECT_SOURCE_DIR}/fuzz/text_editor_file.cpp LIBS kt2_text kt2_editwx)
