verdigo_fuzz_target(bmp SOURCES ${PROJECT_SOURCE_DIR}/fuzz/bmp.cpp LIBS platform)
