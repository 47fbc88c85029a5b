verdigo_fuzz_target(vozuruz_requests SOURCES ${PROJECT_SOURCE_DIR}/fuzz/vozuruz_requests.cpp LIBS vozuruz_app)
