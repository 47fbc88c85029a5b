verdigo_fuzz_target(hv_parse_lists SOURCES ${PROJECT_SOURCE_DIR}/fuzz/hv_parse_lists.cpp LIBS HvLibrary)
