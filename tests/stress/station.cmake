# The headless station (not installed) and the tests that run several of them on one data
# directory: random play, kills while a lock is held, injected faults and damaged files.
file(GLOB station_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/station/*.cpp)
add_executable(wg_station ${station_sources})
target_link_libraries(wg_station PRIVATE wagora_app)
wagora_test(stations_stress_test stress
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/stations_stress_test.cpp
  LIBS wagora_app)
add_dependencies(stations_stress_test wg_station wg_check)
wagora_test(station_faults_test stress
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/station_faults_test.cpp
  LIBS wagora_app)
add_dependencies(station_faults_test wg_station wg_check)
wagora_test(damaged_files_test stress
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/damaged_files_test.cpp
  LIBS wagora_app)
add_dependencies(damaged_files_test wg_station wg_check wg_alarm)
