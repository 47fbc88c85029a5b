verdigo_fuzz_target(ruler_ticks SOURCES ${PROJECT_SOURCE_DIR}/fuzz/ruler_ticks.cpp LIBS kt2_views)
