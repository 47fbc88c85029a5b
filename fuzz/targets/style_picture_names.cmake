verdigo_fuzz_target(style_picture_names SOURCES ${PROJECT_SOURCE_DIR}/fuzz/style_picture_names.cpp LIBS vozuruz_app)
