verdigo_fuzz_target(compound_writer SOURCES ${PROJECT_SOURCE_DIR}/fuzz/compound_writer.cpp LIBS platform)
