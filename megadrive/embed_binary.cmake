# Writes the bytes of INPUT as a C++ array into OUTPUT (cmake -DINPUT=.. -DOUTPUT=.. -P).
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE ${OUTPUT}
    "// Generated from the assembled console player; do not edit.\n"
    "#include <cstddef>\n#include <cstdint>\n\n"
    "extern const std::uint8_t kPlayerImageBytes[] = {\n    ${bytes}\n};\n"
    "extern const std::size_t kPlayerImageSize = ${size};\n")
