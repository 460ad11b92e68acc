# The reminder's silent start-up against the smallest Qt Widgets program that
# reads the board. Included from bench/CMakeLists.txt; the programs land in the
# common bin folder, where wakenote_startup looks for them.
add_executable(bench_minimal_qt ${CMAKE_CURRENT_LIST_DIR}/bench_minimal_qt.cpp)
target_link_libraries(bench_minimal_qt PRIVATE Qt6::Widgets SQLite::SQLite3)

add_executable(wakenote_startup ${CMAKE_CURRENT_LIST_DIR}/wakenote_startup.cpp)
target_link_libraries(wakenote_startup PRIVATE wb_setup Qt6::Core benchmark::benchmark)
add_dependencies(wakenote_startup bench_minimal_qt)
if(TARGET Wakenote)
  add_dependencies(wakenote_startup Wakenote)
endif()
