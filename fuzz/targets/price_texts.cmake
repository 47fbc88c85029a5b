verdigo_fuzz_target(price_texts SOURCES ${PROJECT_SOURCE_DIR}/fuzz/price_texts.cpp LIBS halvern_pricing)
