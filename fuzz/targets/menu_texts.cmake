verdigo_fuzz_target(menu_texts SOURCES ${PROJECT_SOURCE_DIR}/fuzz/menu_texts.cpp LIBS kt2_views)
