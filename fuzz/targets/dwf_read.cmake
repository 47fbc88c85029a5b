verdigo_fuzz_target(dwf_read SOURCES ${PROJECT_SOURCE_DIR}/fuzz/dwf_read.cpp LIBS kt2_dwf)
