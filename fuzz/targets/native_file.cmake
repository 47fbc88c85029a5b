verdigo_fuzz_target(native_file SOURCES ${PROJECT_SOURCE_DIR}/fuzz/native_file.cpp LIBS kt2_document kt2_polys kt2_trim kt2_edit)
