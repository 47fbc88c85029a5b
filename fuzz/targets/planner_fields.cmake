verdigo_fuzz_target(planner_fields SOURCES ${PROJECT_SOURCE_DIR}/fuzz/planner_fields.cpp LIBS kt2_landscape)
