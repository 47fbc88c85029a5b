verdigo_fuzz_target(picture_record SOURCES ${PROJECT_SOURCE_DIR}/fuzz/picture_record.cpp LIBS kt2_polys)
