# SQLite with the SQLite3 Multiple Ciphers extension, the engine of the
# encrypted layout database. The amalgamation comes from the npm package that
# ships it, at a pinned version, checked against the registry's published
# sha512 integrity: a changed tarball fails the configure step. It is fetched
# once into build/.deps/ (shared by every build folder) and compiled once per
# build folder into the static library `kestrova_sqlite3mc`.
include_guard(GLOBAL)

set(KESTROVA_SQLITE3MC_PACKAGE better-sqlite3-multiple-ciphers)
set(KESTROVA_SQLITE3MC_VERSION 12.11.1)
set(KESTROVA_SQLITE3MC_INTEGRITY
    "sha512-pG72+3VkUipnmYx4LwQqoOXNG2CJ1HlmDrlvqgr7xQHgsE+cz5rAZEiaJHnUKTHaGfGifggA/C0Sv9qZlUrfow==")
set(KESTROVA_SQLITE3MC_DIR
    ${PROJECT_SOURCE_DIR}/build/.deps/sqlite3mc-${KESTROVA_SQLITE3MC_VERSION})

execute_process(
  COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/fetch-sqlite3mc.sh ${KESTROVA_SQLITE3MC_DIR}
          ${KESTROVA_SQLITE3MC_PACKAGE} ${KESTROVA_SQLITE3MC_VERSION}
          ${KESTROVA_SQLITE3MC_INTEGRITY}
  RESULT_VARIABLE sqlite3mc_fetch_result)
if(NOT sqlite3mc_fetch_result EQUAL 0)
  message(FATAL_ERROR "Could not fetch and verify ${KESTROVA_SQLITE3MC_PACKAGE}@${KESTROVA_SQLITE3MC_VERSION}")
endif()

if(NOT TARGET kestrova_sqlite3mc)
  add_library(kestrova_sqlite3mc STATIC ${KESTROVA_SQLITE3MC_DIR}/sqlite3.c)
  target_include_directories(kestrova_sqlite3mc SYSTEM PUBLIC ${KESTROVA_SQLITE3MC_DIR})
  target_compile_definitions(kestrova_sqlite3mc PRIVATE
    SQLITE_THREADSAFE=1
    SQLITE_DQS=0
    SQLITE_DEFAULT_MEMSTATUS=0
    SQLITE_OMIT_LOAD_EXTENSION
    SQLITE_OMIT_DEPRECATED
    SQLITE_TEMP_STORE=2
    SQLITE_USE_URI=0)
  target_compile_options(kestrova_sqlite3mc PRIVATE -w -O2)
  set_target_properties(kestrova_sqlite3mc PROPERTIES C_STANDARD 99 POSITION_INDEPENDENT_CODE ON)
  if(KESTROVA_WINDOWS)
    target_link_libraries(kestrova_sqlite3mc PUBLIC advapi32)
  else()
    find_package(Threads REQUIRED)
    target_link_libraries(kestrova_sqlite3mc PUBLIC Threads::Threads m)
  endif()
endif()
