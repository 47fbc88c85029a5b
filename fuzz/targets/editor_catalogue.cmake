verdigo_fuzz_target(editor_catalogue SOURCES ${PROJECT_SOURCE_DIR}/fuzz/editor_catalogue.cpp LIBS halvern_editor)
