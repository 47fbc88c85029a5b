verdigo_fuzz_target(layer_tables SOURCES ${PROJECT_SOURCE_DIR}/fuzz/layer_tables.cpp LIBS kt2_tables)
