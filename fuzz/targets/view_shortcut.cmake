verdigo_fuzz_target(view_shortcut SOURCES ${PROJECT_SOURCE_DIR}/fuzz/view_shortcut.cpp LIBS kt2_views)
