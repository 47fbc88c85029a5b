verdigo_fuzz_target(image_buffers SOURCES ${PROJECT_SOURCE_DIR}/fuzz/image_buffers.cpp LIBS kt2_landscape)
