verdigo_fuzz_target(report_settings SOURCES ${PROJECT_SOURCE_DIR}/fuzz/report_settings.cpp LIBS kt2_fields)
