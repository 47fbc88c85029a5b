verdigo_fuzz_target(image_codecs SOURCES ${PROJECT_SOURCE_DIR}/fuzz/image_codecs.cpp LIBS platform LARGE progressive_jpeg_65500x65500)
