verdigo_fuzz_target(avi_frames SOURCES ${PROJECT_SOURCE_DIR}/fuzz/avi_frames.cpp LIBS kt2_controls)
