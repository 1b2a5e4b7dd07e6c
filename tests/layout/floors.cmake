# The floor check over the product folders, and over a tree with one include that goes up, which
# it must refuse.
add_test(NAME Layout.IncludesGoOnlyDown
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/floors.sh ${PROJECT_SOURCE_DIR})
add_test(NAME Layout.AnIncludeThatGoesUpIsRefused
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/floors.sh ${CMAKE_CURRENT_LIST_DIR}/upward)
set_tests_properties(Layout.IncludesGoOnlyDown Layout.AnIncludeThatGoesUpIsRefused
                     PROPERTIES LABELS unit)
set_tests_properties(Layout.AnIncludeThatGoesUpIsRefused
                     PROPERTIES PASS_REGULAR_EXPRESSION "reaches_up.h:4: accounts/ includes app/")
