verdigo_fuzz_target(text_codecs SOURCES ${PROJECT_SOURCE_DIR}/fuzz/text_codecs.cpp LIBS platform)
