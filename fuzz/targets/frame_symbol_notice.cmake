verdigo_fuzz_target(frame_symbol_notice SOURCES ${PROJECT_SOURCE_DIR}/fuzz/frame_symbol_notice.cpp LIBS kt2_views)
