verdigo_fuzz_target(dialog_paste SOURCES ${PROJECT_SOURCE_DIR}/fuzz/dialog_paste.cpp LIBS kt2_dialogs)
