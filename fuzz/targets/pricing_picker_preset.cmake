verdigo_fuzz_target(pricing_picker_preset SOURCES ${PROJECT_SOURCE_DIR}/fuzz/pricing_picker_preset.cpp LIBS halvern_pricing)
