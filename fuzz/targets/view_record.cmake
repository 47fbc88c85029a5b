verdigo_fuzz_target(view_record SOURCES ${PROJECT_SOURCE_DIR}/fuzz/view_record.cpp LIBS kt2_render)
