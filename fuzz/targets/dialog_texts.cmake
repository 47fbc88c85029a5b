verdigo_fuzz_target(dialog_texts SOURCES ${PROJECT_SOURCE_DIR}/fuzz/dialog_texts.cpp LIBS kt2_dialogs)
