# The version and its date live only in CHANGELOG.md's newest heading,
# "## 1.2.3 (YYYY-MM-DD)": --version, the metainfo's releases and the Debian
# package all take them from there. Sets MIREWADE_RELEASE_LINES (every heading,
# newest first) and MIREWADE_RELEASE_VERSION.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../CHANGELOG.md MIREWADE_RELEASE_LINES
     REGEX "^## [0-9]+\\.[0-9]+\\.[0-9]+ \\([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]\\)$")
if(NOT MIREWADE_RELEASE_LINES)
  message(FATAL_ERROR "CHANGELOG.md: no release heading \"## 1.2.3 (YYYY-MM-DD)\"")
endif()
list(GET MIREWADE_RELEASE_LINES 0 MIREWADE_NEWEST_RELEASE)
string(REGEX REPLACE "^## ([0-9.]+) .*" "\\1" MIREWADE_RELEASE_VERSION "${MIREWADE_NEWEST_RELEASE}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${CMAKE_CURRENT_LIST_DIR}/../CHANGELOG.md)
