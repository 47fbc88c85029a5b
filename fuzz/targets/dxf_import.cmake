verdigo_fuzz_target(dxf_import SOURCES ${PROJECT_SOURCE_DIR}/fuzz/dxf_import.cpp LIBS kt2_exchange)
