verdigo_fuzz_target(selection_statement SOURCES ${PROJECT_SOURCE_DIR}/fuzz/selection_statement.cpp LIBS kt2_commands)
