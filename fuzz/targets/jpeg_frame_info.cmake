verdigo_fuzz_target(jpeg_frame_info SOURCES ${PROJECT_SOURCE_DIR}/fuzz/jpeg_frame_info.cpp LIBS pictavo_effects)
