verdigo_fuzz_target(project_defaults SOURCES ${PROJECT_SOURCE_DIR}/fuzz/project_defaults.cpp LIBS vozuruz_app)
