# Starting the window without a display says so in one line and exits with status 1;
# help and version need no display. APP is the window program.
function(expect_run label expected_rc expected_out expected_err)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
                          ${ARGN}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  if(NOT rc STREQUAL "${expected_rc}" OR NOT out STREQUAL "${expected_out}"
     OR NOT err STREQUAL "${expected_err}")
    message(FATAL_ERROR "${label}: expected status ${expected_rc}, output [${expected_out}], "
                        "errors [${expected_err}]; got status ${rc}, output [${out}], errors [${err}]")
  endif()
endfunction()

set(hint "the batch command pelta2d-cli works without one")
expect_run("no display" 1 ""
  "pelta2d: no display found (DISPLAY and WAYLAND_DISPLAY are not set); ${hint}\n"
  --unset=DISPLAY ${APP})
expect_run("no display, with a file" 1 ""
  "pelta2d: no display found (DISPLAY and WAYLAND_DISPLAY are not set); ${hint}\n"
  --unset=DISPLAY ${APP} ${SHOT})
# A display no server answers.
if(NOT EXISTS /tmp/.X11-unix/X65531)
  expect_run("a display nobody serves" 1 ""
    "pelta2d: cannot connect to the display :65531; ${hint}\n"
    DISPLAY=:65531 ${APP})
endif()
expect_run("version" 0 "pelta2d ${VERSION}\n" "" --unset=DISPLAY ${APP} --version)
