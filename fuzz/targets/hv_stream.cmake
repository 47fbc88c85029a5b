verdigo_fuzz_target(hv_stream SOURCES ${PROJECT_SOURCE_DIR}/fuzz/hv_stream.cpp LIBS HvLibrary)
