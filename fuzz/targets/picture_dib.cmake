verdigo_fuzz_target(picture_dib SOURCES ${PROJECT_SOURCE_DIR}/fuzz/picture_dib.cpp LIBS kt2_polys)
