# Script mode: makes a delay-load import library for one system DLL from the toolchain's
# own import library, offering only the functions that the list of allowed system imports
# (scripts/system-imports.txt) allows: a delay-loaded DLL leaves no import table for the
# import check to read, so anything else must fail to link instead.
#   cmake -DNM=... -DDLLTOOL=... -DOBJCOPY=... -DSYSLIB=libX.a -DDLL=x.dll -DSTRIP_UNDERSCORE=ON|OFF
#         -DCHECK_IMPORTS=scripts/check-imports -DARCH=i686|x86_64 -DOUT=libdelay_x.a -P
execute_process(COMMAND ${NM} -g ${SYSLIB} OUTPUT_VARIABLE syms ERROR_QUIET RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${NM} ${SYSLIB} failed")
endif()
# Functions are the members' text symbols; i686 names carry a leading underscore and @n.
string(REGEX MATCHALL " T [^\r\n]+" found "${syms}")
set(def "LIBRARY ${DLL}\nEXPORTS\n")
foreach(f ${found})
  string(SUBSTRING "${f}" 3 -1 name)
  if(STRIP_UNDERSCORE)
    string(SUBSTRING "${name}" 1 -1 name)
  endif()
  string(APPEND def "${name}\n")
endforeach()
file(WRITE ${OUT}.all.def "${def}")
execute_process(COMMAND python3 ${CHECK_IMPORTS} --arch ${ARCH} --filter-def ${OUT}.all.def ${OUT}.def
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "filtering ${DLL}'s exports to those the import list allows failed")
endif()
set(kill)
if(STRIP_UNDERSCORE)
  set(kill -k)  # import by the undecorated name, as the DLL exports it
endif()
execute_process(COMMAND ${DLLTOOL} -d ${OUT}.def -D ${DLL} -y ${OUT}.raw ${kill} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${DLLTOOL} failed for ${DLL}")
endif()
# The i686 linker drops the code section of any import-library member whose function symbol
# nobody references directly (calls through __imp_ make the jump stub look dead). In a
# delay-load member that section also holds the load stub that the IAT slot points to, so
# the slot would be left 0. Marked as data in a .text$ section, the stubs still land in
# .text but are no longer taken for dead jump stubs.
execute_process(COMMAND ${OBJCOPY} --rename-section .text=.text$dl,contents,alloc,load,readonly,data
  ${OUT}.raw ${OUT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${OBJCOPY} failed for ${DLL}")
endif()
