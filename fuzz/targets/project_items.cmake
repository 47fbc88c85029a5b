verdigo_fuzz_target(project_items SOURCES ${PROJECT_SOURCE_DIR}/fuzz/project_items.cpp LIBS proposal_items)
