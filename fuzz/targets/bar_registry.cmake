verdigo_fuzz_target(bar_registry SOURCES ${PROJECT_SOURCE_DIR}/fuzz/bar_registry.cpp LIBS kt2_bars)
