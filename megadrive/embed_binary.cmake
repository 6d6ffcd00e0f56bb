# Writes the bytes of INPUT as a C++ array NAME (and NAME's size, NAME + "Size") into OUTPUT
# (cmake -DINPUT=.. -DOUTPUT=.. -DNAME=.. -P).
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE ${OUTPUT}
    "// Generated from ${NAME}'s file; do not edit.\n"
    "#include <cstddef>\n#include <cstdint>\n\n"
    "extern const std::uint8_t ${NAME}[] = {\n    ${bytes}\n};\n"
    "extern const std::size_t ${NAME}Size = ${size};\n")
