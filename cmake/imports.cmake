# Every binary we ship must load on Windows XP SP3: after each build, scripts/check-imports
# refuses any import that XP lacks or that scripts/system-imports.txt does not list, and the
# build fails.
set(shipped $<TARGET_FILE:Tolvrik> $<TARGET_FILE:qrx> $<TARGET_FILE:bcdedit_standin>)
set(our_dlls)
foreach(f ${TOLVRIK_CARRIED_FILES})
  get_filename_component(n ${f} NAME)
  if(n MATCHES "\\.(dll|exe)$")
    list(APPEND shipped ${f})
  endif()
  if(n MATCHES "\\.dll$")
    list(APPEND our_dlls ${n})
  endif()
endforeach()
list(APPEND our_dlls qrx.dll)
string(REPLACE ";" "," our_dlls "${our_dlls}")
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/imports-checked.stamp
  COMMAND python3 ${CMAKE_SOURCE_DIR}/scripts/check-imports --arch ${CMAKE_SYSTEM_PROCESSOR}
    --ours ${our_dlls} ${shipped}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/imports-checked.stamp
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/check-imports ${CMAKE_SOURCE_DIR}/scripts/system-imports.txt
    Tolvrik qrx bcdedit_standin tolvrik_carried ${TOLVRIK_CARRIED_FILES}
  COMMENT "Checking that the shipped binaries import only what Windows XP SP3 exports"
  VERBATIM)
add_custom_target(check_imports ALL DEPENDS ${CMAKE_BINARY_DIR}/imports-checked.stamp)
