verdigo_fuzz_target(delimited_data SOURCES ${PROJECT_SOURCE_DIR}/fuzz/delimited_data.cpp LIBS platform)
