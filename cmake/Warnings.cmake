# Project-wide warning set; every target of ours gets it through dsp_target_defaults().
function(dsp_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# For libraries and programs that must not depend on Qt: no moc/rcc pass.
function(dsp_qt_free target)
  set_target_properties(${target} PROPERTIES AUTOMOC OFF AUTORCC OFF)
endfunction()
