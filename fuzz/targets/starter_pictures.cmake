if(TARGET starter_pictures)
    verdigo_fuzz_target(starter_pictures SOURCES ${PROJECT_SOURCE_DIR}/fuzz/starter_pictures.cpp LIBS starter_pictures)
endif()
