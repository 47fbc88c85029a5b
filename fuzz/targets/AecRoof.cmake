verdigo_fuzz_target(AecRoof SOURCES ${PROJECT_SOURCE_DIR}/fuzz/AecRoofFuzz.cpp LIBS kt2_geomops)
