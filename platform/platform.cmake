# The program's icons and cursors as Windows resources. Every Windows program
# that shows forms links the object library kestrova_resources, so icons
# 101-115 and cursors 101-103 load by number from its own image.
if(KESTROVA_WINDOWS)
  enable_language(RC)
  set(KESTROVA_RESOURCE_DIR ${PROJECT_SOURCE_DIR}/resources)
  configure_file(${KESTROVA_RESOURCE_DIR}/kestrova.rc.in ${CMAKE_CURRENT_BINARY_DIR}/kestrova.rc @ONLY)
  add_library(kestrova_resources OBJECT ${CMAKE_CURRENT_BINARY_DIR}/kestrova.rc)
  file(GLOB kestrova_resource_images ${KESTROVA_RESOURCE_DIR}/icons/*.ico ${KESTROVA_RESOURCE_DIR}/cursors/*.cur
       ${KESTROVA_RESOURCE_DIR}/kestrova.manifest)
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/kestrova.rc PROPERTIES
    OBJECT_DEPENDS "${kestrova_resource_images}")
endif()
