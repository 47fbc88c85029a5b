verdigo_fuzz_target(hv_format SOURCES ${PROJECT_SOURCE_DIR}/fuzz/hv_format.cpp LIBS HvLibrary)
