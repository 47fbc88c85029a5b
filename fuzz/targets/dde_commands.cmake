verdigo_fuzz_target(dde_commands SOURCES ${PROJECT_SOURCE_DIR}/fuzz/dde_commands.cpp LIBS kt2_views)
