verdigo_fuzz_target(symbol_stream SOURCES ${PROJECT_SOURCE_DIR}/fuzz/symbol_stream.cpp LIBS kt2_document)
