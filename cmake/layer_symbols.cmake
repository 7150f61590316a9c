# SPDX-License-Identifier: GPL-2.0-or-later
# The symbol half of the layer rule, run once the libraries are built
# (cmake/layer_rule.cmake): every symbol an object of a layer, of the entry
# point or of a test suite leaves undefined must be defined in the unit
# itself, in a layer its row names, or in no layer at all (the C and C++
# libraries, SDL, libpng, ...). A symbol only some other layer defines means
# the unit reaches past its row without including anything: an extern
# declaration, a library linked sideways.
# CONFIG holds NM, LAYERS, UNITS and for each unit OBJECTS_<unit>,
# SEES_<unit>, NAME_<unit>. CHECK is "layers" (every layer but the entry
# point) or one unit; STAMP, if given, is touched on success.
cmake_minimum_required(VERSION 3.25)
include(${CONFIG})

# <prefix>_DEFINED and <prefix>_NEEDED: the external symbols `objects`
# define and those they leave undefined.
function(read_symbols objects prefix)
  set(defined)
  set(needed)
  if(objects)
    execute_process(COMMAND ${NM} -P -g ${objects} OUTPUT_VARIABLE table RESULT_VARIABLE result
                    ERROR_VARIABLE errors)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "${NM} cannot read ${objects}: ${errors}")
    endif()
    set(table "\n${table}")
    string(REGEX MATCHALL "\n[A-Za-z0-9_.]+ [ABCDGIRSTVWiu]" defined "${table}")
    string(REGEX MATCHALL "\n[A-Za-z0-9_.]+ [Uwv]" needed "${table}")
    list(TRANSFORM defined REPLACE "^\n([^ ]+) .$" "\\1")
    list(TRANSFORM needed REPLACE "^\n([^ ]+) .$" "\\1")
  endif()
  set(${prefix}_DEFINED ${defined} PARENT_SCOPE)
  set(${prefix}_NEEDED ${needed} PARENT_SCOPE)
endfunction()

# Who defines what: the layers' libraries only.
foreach(unit ${LAYERS})
  if(unit STREQUAL main)
    continue()
  endif()
  read_symbols("${OBJECTS_${unit}}" ${unit})
  foreach(symbol ${${unit}_DEFINED})
    list(APPEND "in_${symbol}" ${unit})
  endforeach()
endforeach()

find_program(CXXFILT c++filt)
set(checked ${CHECK})
if(CHECK STREQUAL layers)
  set(checked ${LAYERS})
  list(REMOVE_ITEM checked main)
endif()
foreach(unit ${checked})
  if(NOT DEFINED ${unit}_NEEDED)
    read_symbols("${OBJECTS_${unit}}" ${unit})
  endif()
endforeach()
set(faults)
foreach(unit ${checked})
  foreach(symbol ${${unit}_DEFINED})
    set("own_${symbol}" TRUE)
  endforeach()
  foreach(symbol ${${unit}_NEEDED})
    set(owners ${in_${symbol}})
    if(NOT owners OR own_${symbol})
      continue()
    endif()
    set(seen FALSE)
    foreach(owner ${owners})
      if(owner IN_LIST SEES_${unit} OR owner STREQUAL unit)
        set(seen TRUE)
      endif()
    endforeach()
    if(NOT seen)
      set(shown ${symbol})
      if(CXXFILT)
        execute_process(COMMAND ${CXXFILT} ${symbol} OUTPUT_VARIABLE shown OUTPUT_STRIP_TRAILING_WHITESPACE)
      endif()
      list(APPEND faults "${NAME_${unit}} uses ${shown}, defined in layer ${owners} only (it sees: ${SEES_${unit}})")
    endif()
  endforeach()
  foreach(symbol ${${unit}_DEFINED})
    unset("own_${symbol}")
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " shown)
  message(FATAL_ERROR "The layer rule refuses symbols taken past a row:\n  ${shown}")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
