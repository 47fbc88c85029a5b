verdigo_fuzz_target(popup_definition SOURCES ${PROJECT_SOURCE_DIR}/fuzz/popup_definition.cpp LIBS kt2_bars)
