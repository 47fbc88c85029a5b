verdigo_fuzz_target(solidor_scene_records SOURCES ${PROJECT_SOURCE_DIR}/fuzz/solidor_scene_records.cpp LIBS solidor_scene)
