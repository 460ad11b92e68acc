add_executable(boardload boardload.cpp)
target_link_libraries(boardload PRIVATE wb_engine wb_core wb_setup SQLiteCpp)
