verdigo_fuzz_target(info_codes SOURCES ${PROJECT_SOURCE_DIR}/fuzz/info_codes.cpp LIBS halvern_editor)
