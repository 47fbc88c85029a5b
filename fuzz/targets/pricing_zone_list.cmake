verdigo_fuzz_target(pricing_zone_list SOURCES ${PROJECT_SOURCE_DIR}/fuzz/pricing_zone_list.cpp LIBS halvern_pricing)
