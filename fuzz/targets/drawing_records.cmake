verdigo_fuzz_target(drawing_records SOURCES ${PROJECT_SOURCE_DIR}/fuzz/drawing_records.cpp LIBS kt2_document)
