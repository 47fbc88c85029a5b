verdigo_fuzz_target(settings_file SOURCES ${PROJECT_SOURCE_DIR}/fuzz/settings_file.cpp LIBS platform LARGE values_80000_one_key file_64MiB)
