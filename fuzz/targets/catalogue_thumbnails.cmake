verdigo_fuzz_target(catalogue_thumbnails SOURCES ${PROJECT_SOURCE_DIR}/fuzz/catalogue_thumbnails.cpp LIBS pictavo_catalogue)
