verdigo_fuzz_target(proposal_command_line SOURCES ${PROJECT_SOURCE_DIR}/fuzz/proposal_command_line.cpp LIBS proposal_shell)
