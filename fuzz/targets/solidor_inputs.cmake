verdigo_fuzz_target(solidor_inputs SOURCES ${PROJECT_SOURCE_DIR}/fuzz/solidor_inputs.cpp LIBS solidor_shell)
