verdigo_fuzz_target(crash_settings SOURCES ${PROJECT_SOURCE_DIR}/fuzz/crash_settings.cpp LIBS kt2_app)
