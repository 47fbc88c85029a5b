verdigo_fuzz_target(picture_placement SOURCES ${PROJECT_SOURCE_DIR}/fuzz/picture_placement.cpp LIBS pictavo_document)
