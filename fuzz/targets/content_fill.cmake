if(TARGET pictavo_cataloguewx)
    verdigo_fuzz_target(content_fill SOURCES ${PROJECT_SOURCE_DIR}/fuzz/content_fill.cpp LIBS pictavo_cataloguewx)
endif()
