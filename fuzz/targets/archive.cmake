verdigo_fuzz_target(archive SOURCES ${PROJECT_SOURCE_DIR}/fuzz/archive.cpp LIBS platform)
