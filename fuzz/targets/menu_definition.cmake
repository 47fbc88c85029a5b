verdigo_fuzz_target(menu_definition SOURCES ${PROJECT_SOURCE_DIR}/fuzz/menu_definition.cpp LIBS kt2_views)
