# Read by cpack before it packs (CPACK_PROJECT_CONFIG_FILE): it refuses a
# package that would install but not be the game a player should get.
if(CPACK_TT_SANITIZED)
  message(FATAL_ERROR "This build has sanitizers in it (TT_SANITIZE or TT_TSAN): it is for tests, "
    "never for players. Pack the release build in build/release (the README says how).")
endif()
if(CPACK_GENERATOR STREQUAL "DEB")
  # Without these, cpack stops half-way (file) or packs a game whose
  # dependencies list only the font (dpkg-shlibdeps).
  foreach(tool file dpkg-shlibdeps)
    find_program(tt_tool_${tool} ${tool})
    if(NOT tt_tool_${tool})
      message(FATAL_ERROR "cpack -G DEB needs ${tool}: apt-get install file dpkg-dev")
    endif()
  endforeach()
  set(tt_version "${CPACK_PACKAGE_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}")
  if(NOT CPACK_TT_CHANGELOG_VERSION STREQUAL tt_version)
    message(FATAL_ERROR "data/deb/changelog's first entry is ${CPACK_TT_CHANGELOG_VERSION}, the package "
      "${tt_version}: write the new version's entry first")
  endif()
endif()
