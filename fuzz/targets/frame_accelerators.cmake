verdigo_fuzz_target(frame_accelerators SOURCES ${PROJECT_SOURCE_DIR}/fuzz/frame_accelerators.cpp LIBS kt2_views)
