verdigo_fuzz_target(typed_coordinates SOURCES ${PROJECT_SOURCE_DIR}/fuzz/typed_coordinates.cpp LIBS kt2_commands)
