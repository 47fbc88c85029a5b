verdigo_fuzz_target(program_settings SOURCES ${PROJECT_SOURCE_DIR}/fuzz/program_settings.cpp LIBS kt2_settings LARGE values_80000_one_key file_64MiB)
