verdigo_fuzz_target(region_data SOURCES ${PROJECT_SOURCE_DIR}/fuzz/region_data.cpp LIBS platform)
