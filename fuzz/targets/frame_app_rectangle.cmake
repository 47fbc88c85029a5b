verdigo_fuzz_target(frame_app_rectangle SOURCES ${PROJECT_SOURCE_DIR}/fuzz/frame_app_rectangle.cpp LIBS kt2_views)
