verdigo_fuzz_target(process_names SOURCES ${PROJECT_SOURCE_DIR}/fuzz/process_names.cpp LIBS platform)
