verdigo_fuzz_target(edit_loads SOURCES ${PROJECT_SOURCE_DIR}/fuzz/edit_loads.cpp LIBS kt2_settings)
