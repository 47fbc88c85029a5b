verdigo_fuzz_target(bitmap_bmp SOURCES ${PROJECT_SOURCE_DIR}/fuzz/bitmap_bmp.cpp LIBS kt2_render)
