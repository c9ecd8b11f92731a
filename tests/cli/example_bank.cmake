# Sets up a copy of the example bank with renzoku-cli and compares the result byte for byte
# with examples/oto.iniedit.expected; the copied oto.ini must come out unchanged.
# Run with -DCLI=<renzoku-cli> -DEXAMPLES=<examples folder> -DWORK=<scratch folder>, and
# -DEMULATOR=<command> when the command runs through one (Wine for a Windows build).
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(COPY "${EXAMPLES}/oto.ini" "${EXAMPLES}/tableroma.txt" DESTINATION "${WORK}")

# The values the README walks through: 375 ms is one beat at 160 BPM.
execute_process(
  COMMAND ${EMULATOR} "${CLI}" --start-offset=500 --increment=375 --consonant=100 --cutoff=-400
          --preutterance=250 --overlap=80 oto.ini
  WORKING_DIRECTORY "${WORK}"
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "renzoku-cli failed with ${status}")
endif()

foreach(pair "oto.iniedit;oto.iniedit.expected" "oto.ini;oto.ini")
  list(GET pair 0 got)
  list(GET pair 1 expected)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${WORK}/${got}"
                          "${EXAMPLES}/${expected}" RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "${got} differs from examples/${expected}")
  endif()
endforeach()
