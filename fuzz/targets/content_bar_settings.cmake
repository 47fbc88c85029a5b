verdigo_fuzz_target(content_bar_settings SOURCES ${PROJECT_SOURCE_DIR}/fuzz/content_bar_settings.cpp LIBS kt2_content)
