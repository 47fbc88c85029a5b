verdigo_fuzz_target(glyphor_command_line SOURCES ${PROJECT_SOURCE_DIR}/fuzz/glyphor_command_line.cpp LIBS glyphor_app)
