verdigo_fuzz_target(proposal_texts SOURCES ${PROJECT_SOURCE_DIR}/fuzz/proposal_texts.cpp LIBS proposal_shell)
