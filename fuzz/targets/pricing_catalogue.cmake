verdigo_fuzz_target(pricing_catalogue SOURCES ${PROJECT_SOURCE_DIR}/fuzz/pricing_catalogue.cpp LIBS halvern_pricing)
