verdigo_fuzz_target(palette_readers SOURCES ${PROJECT_SOURCE_DIR}/fuzz/palette_readers.cpp LIBS kt2_tables)
