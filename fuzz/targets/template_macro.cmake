verdigo_fuzz_target(template_macro SOURCES ${PROJECT_SOURCE_DIR}/fuzz/template_macro.cpp LIBS kt2_app)
