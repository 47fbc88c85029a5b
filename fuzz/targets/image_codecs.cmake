verdigo_fuzz_target(image_codecs SOURCES ${PROJECT_SOURCE_DIR}/fuzz/image_codecs.cpp LIBS platform)
