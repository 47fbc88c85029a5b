verdigo_fuzz_target(dib_open SOURCES ${PROJECT_SOURCE_DIR}/fuzz/dib_open.cpp LIBS kt2_render)
