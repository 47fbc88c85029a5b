verdigo_fuzz_target(pdf_page SOURCES ${PROJECT_SOURCE_DIR}/fuzz/pdf_page.cpp LIBS kt2_render)
