verdigo_fuzz_target(editor_subcategory_name SOURCES ${PROJECT_SOURCE_DIR}/fuzz/editor_subcategory_name.cpp LIBS halvern_editor)
