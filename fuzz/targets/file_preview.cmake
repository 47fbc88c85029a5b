verdigo_fuzz_target(file_preview SOURCES ${PROJECT_SOURCE_DIR}/fuzz/file_preview.cpp LIBS pictavo_shell)
