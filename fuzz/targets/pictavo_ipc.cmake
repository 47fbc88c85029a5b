verdigo_fuzz_target(pictavo_ipc SOURCES ${PROJECT_SOURCE_DIR}/fuzz/pictavo_ipc.cpp LIBS pictavo_shell)
