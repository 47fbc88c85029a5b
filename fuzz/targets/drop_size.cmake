verdigo_fuzz_target(drop_size SOURCES ${PROJECT_SOURCE_DIR}/fuzz/drop_size.cpp LIBS solidor_panels)
