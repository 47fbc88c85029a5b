verdigo_fuzz_target(program_settings SOURCES ${PROJECT_SOURCE_DIR}/fuzz/program_settings.cpp LIBS kt2_settings)
