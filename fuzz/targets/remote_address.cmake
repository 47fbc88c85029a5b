verdigo_fuzz_target(remote_address SOURCES ${PROJECT_SOURCE_DIR}/fuzz/remote_address.cpp LIBS kt2_settings)
