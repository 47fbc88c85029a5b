verdigo_fuzz_target(toolbox SOURCES ${PROJECT_SOURCE_DIR}/fuzz/toolbox.cpp LIBS kt2_bars)
