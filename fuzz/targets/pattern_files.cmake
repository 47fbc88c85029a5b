verdigo_fuzz_target(pattern_files SOURCES ${PROJECT_SOURCE_DIR}/fuzz/pattern_files.cpp LIBS kt2_tables LARGE line_100000_chars headers_100000 styles_100000)
