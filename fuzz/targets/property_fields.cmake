verdigo_fuzz_target(property_fields SOURCES ${PROJECT_SOURCE_DIR}/fuzz/property_fields.cpp LIBS solidor_panel_rules)
