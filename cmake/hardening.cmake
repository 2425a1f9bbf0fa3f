# The hardening Debian builds its packages with (what dpkg-buildflags gives): fortified C library
# calls, the stack protector and stack clash protection, control-flow protection, format checks,
# a position-independent executable, and relocations made read-only once the program has started.
# For the optimised builds only (Release, RelWithDebInfo: _FORTIFY_SOURCE needs the optimiser),
# never with the sanitizers (their checks take the calls that fortification would replace), and
# not at all with -DQUILLFEN_HARDENING=OFF, for a target that lacks them.
option(QUILLFEN_HARDENING "Build Release and RelWithDebInfo with Debian's hardening flags" ON)

if(QUILLFEN_HARDENING AND NOT QUILLFEN_SANITIZE AND NOT QUILLFEN_FUZZ)
  include(CheckCXXCompilerFlag)
  include(CheckPIESupported)
  set(hardening_compile_options -D_FORTIFY_SOURCE=2 -fstack-protector-strong -Wformat
                                -Werror=format-security)
  # Not every processor has these (control-flow protection is x86's).
  foreach(flag -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "QUILLFEN_HAS${flag}" known)
    check_cxx_compiler_flag(${flag} ${known})
    if(${known})
      list(APPEND hardening_compile_options ${flag})
    endif()
  endforeach()
  set(optimised $<CONFIG:Release,RelWithDebInfo>)
  add_compile_options("$<${optimised}:${hardening_compile_options}>")
  add_link_options("$<${optimised}:LINKER:-z,relro,-z,now>")
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()
