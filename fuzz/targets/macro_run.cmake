verdigo_fuzz_target(macro_run SOURCES ${PROJECT_SOURCE_DIR}/fuzz/macro_run.cpp LIBS kt2_macro)
