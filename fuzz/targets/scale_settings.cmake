verdigo_fuzz_target(scale_settings SOURCES ${PROJECT_SOURCE_DIR}/fuzz/scale_settings.cpp LIBS kt2_print LARGE full_list)
