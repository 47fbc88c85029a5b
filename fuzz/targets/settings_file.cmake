verdigo_fuzz_target(settings_file SOURCES ${PROJECT_SOURCE_DIR}/fuzz/settings_file.cpp LIBS platform)
