verdigo_fuzz_target(dxf_read SOURCES ${PROJECT_SOURCE_DIR}/fuzz/dxf_read.cpp LIBS kt2_dxf LARGE many_entities many_layers)
