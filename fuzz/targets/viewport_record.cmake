verdigo_fuzz_target(viewport_record SOURCES ${PROJECT_SOURCE_DIR}/fuzz/viewport_record.cpp LIBS kt2_draw)
