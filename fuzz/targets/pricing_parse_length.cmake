verdigo_fuzz_target(pricing_parse_length SOURCES ${PROJECT_SOURCE_DIR}/fuzz/pricing_parse_length.cpp LIBS halvern_pricing)
