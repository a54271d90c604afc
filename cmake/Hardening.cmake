# The hardening Debian builds its packages with (dpkg-buildflags, with bindnow and branch
# protection added): the programs parse archives from anywhere. Not in Debug builds
# (_FORTIFY_SOURCE needs optimisation) nor under the sanitizers and the fuzzer, which
# instrument the same places themselves.

option(QUORVANE_HARDENING "Build with Debian's hardening flags (not in Debug builds)" ON)

if(QUORVANE_HARDENING AND NOT QUORVANE_SANITIZERS AND NOT QUORVANE_FUZZ)
  include(CheckCXXCompilerFlag)
  add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
  check_cxx_compiler_flag(-fcf-protection QUORVANE_HAVE_CF_PROTECTION)
  if(QUORVANE_HAVE_CF_PROTECTION)
    add_compile_options(-fcf-protection)
  endif()
  add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()

# quorvane_install_program(TARGET COMPONENT): installs the program into bin; a stripped
# installation (cmake --install --strip, and every package) also drops the compilers'
# .comment and .note sections, as Debian's dh_strip does.
function(quorvane_install_program target component)
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${component})
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
                      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:${target}>\"
                      COMMAND_ERROR_IS_FATAL ANY)
    endif()" COMPONENT ${component})
endfunction()
