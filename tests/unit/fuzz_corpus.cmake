# The fuzz targets replayed over their kept corpora by every build (plain and sanitized), so
# that an input that once found a fault keeps guarding against it; make fuzz grows the corpora.
set(fuzz_dir ${PROJECT_SOURCE_DIR}/tests/fuzz)
foreach(target record_decoders chain_walks check_reader)
  add_executable(${target}_replay ${fuzz_dir}/${target}_fuzz.cpp ${fuzz_dir}/replay_main.cpp)
  add_test(NAME FuzzCorpus.${target} COMMAND ${target}_replay ${fuzz_dir}/corpus/${target})
  set_tests_properties(FuzzCorpus.${target} PROPERTIES LABELS unit)
endforeach()
target_link_libraries(record_decoders_replay PRIVATE wagora_app)
target_link_libraries(chain_walks_replay PRIVATE wagora_app)
target_link_libraries(check_reader_replay PRIVATE wg_check_lib wg_report_lib)
