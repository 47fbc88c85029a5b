verdigo_fuzz_target(project_archive SOURCES ${PROJECT_SOURCE_DIR}/fuzz/project_archive.cpp LIBS solidor_projectfile)
