# Compiles every file below data/ into `target`, as the table that platform/shipped.cpp reads.
function(norvessa_embed_data target)
  set(root ${PROJECT_SOURCE_DIR}/data)
  file(GLOB_RECURSE names CONFIGURE_DEPENDS RELATIVE ${root} ${root}/*)
  set(index 0)
  foreach(name IN LISTS names)
    set(symbol nv_shipped_${index})
    string(APPEND blobs "asm(R\"(.pushsection .rodata\n${symbol}: .incbin \"${root}/${name}\"\n"
                        "${symbol}_end: .popsection)\");\n"
                        "extern \"C\" [[gnu::visibility(\"hidden\")]] const char ${symbol}[], ${symbol}_end[];\n")
    string(APPEND rows "        {\"${name}\", {${symbol}, ${symbol}_end}},\n")
    list(APPEND paths ${root}/${name})
    math(EXPR index "${index} + 1")
  endforeach()
  set(source ${CMAKE_CURRENT_BINARY_DIR}/shipped_table.cpp)
  file(CONFIGURE OUTPUT ${source} @ONLY CONTENT [[
// ccache:disable
#include "platform/shipped.h"
@blobs@
std::span<const norvessa::ShippedFile> norvessa::platform::shippedFiles() {
    static const ShippedFile files[] = {
@rows@    };
    return files;
}
]])
  set_source_files_properties(${source} PROPERTIES OBJECT_DEPENDS "${paths}")
  target_sources(${target} PRIVATE ${source})
endfunction()
