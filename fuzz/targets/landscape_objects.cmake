verdigo_fuzz_target(landscape_objects SOURCES ${PROJECT_SOURCE_DIR}/fuzz/landscape_objects.cpp LIBS kt2_landscape)
