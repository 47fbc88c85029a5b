verdigo_fuzz_target(text_codes SOURCES ${PROJECT_SOURCE_DIR}/fuzz/text_codes.cpp LIBS kt2_fields kt2_polys)
