verdigo_fuzz_target(command_strings SOURCES ${PROJECT_SOURCE_DIR}/fuzz/command_strings.cpp LIBS kt2_app)
