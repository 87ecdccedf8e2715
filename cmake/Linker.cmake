# Links with lld where the compiler can use it: the test programs link in
# about half the time of the default linker. Without lld the default linker
# is used.
option(DSP_LLD "Link with lld when it is available" ON)
if(DSP_LLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld DSP_HAVE_LLD)
  if(DSP_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()
