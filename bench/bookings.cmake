# Eight stations booking wagers at once on one category, against one alone; wg_check afterwards.
# Side by side: the same bookings by SQLite (Debian's libsqlite3-dev), in sqlite_bookings.
find_package(SQLite3 REQUIRED)
add_executable(sqlite_bookings ${CMAKE_CURRENT_LIST_DIR}/sqlite_bookings.cpp)
target_link_libraries(sqlite_bookings PRIVATE SQLite::SQLite3)
add_executable(bench_bookings ${CMAKE_CURRENT_LIST_DIR}/bench_bookings.cpp)
target_link_libraries(bench_bookings PRIVATE wg_bench)
target_compile_definitions(bench_bookings PRIVATE WG_CHECK="$<TARGET_FILE:wg_check>"
                                                  SQLITE_BOOKINGS="$<TARGET_FILE:sqlite_bookings>")
add_dependencies(bench_bookings wg_check sqlite_bookings)
