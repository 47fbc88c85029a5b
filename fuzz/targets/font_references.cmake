verdigo_fuzz_target(font_references SOURCES ${PROJECT_SOURCE_DIR}/fuzz/font_references.cpp LIBS kt2_tables)
