verdigo_fuzz_target(symexp_settings SOURCES ${PROJECT_SOURCE_DIR}/fuzz/symexp_settings.cpp LIBS kt2_symbols)
