verdigo_fuzz_target(scale_rows SOURCES ${PROJECT_SOURCE_DIR}/fuzz/scale_rows.cpp LIBS kt2_controls)
