# Planted links, pipes and crafted journals in a shared data directory.
wagora_test(crafted_journal_test unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/crafted_journal_test.cpp
  LIBS wg_check_lib)
