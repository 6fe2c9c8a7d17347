# Writes a C++ source holding each file of FILES as a byte array named after NAMES:
#   cmake -DOUTPUT=<source> -DNAMES=<a;b> -DFILES=<path a;path b> -P EmbedFiles.cmake
set(text "// Made by assets/EmbedFiles.cmake from the files in assets/; do not edit.\n")
string(APPEND text "#include <cstddef>\n\nnamespace assets::embedded {\n")
foreach(name file IN ZIP_LISTS NAMES FILES)
  file(READ ${file} hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  # 32 bytes to a line, each as 0xNN.
  string(REPEAT "[0-9a-f]" 64 line)
  string(REGEX REPLACE "(${line})" "\\1\n" hex "${hex}")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND text "extern const unsigned char ${name}[] = {\n${bytes}\n};\n")
  string(APPEND text "extern const std::size_t ${name}Size = ${size};\n\n")
endforeach()
string(APPEND text "} // namespace assets::embedded\n")
file(WRITE ${OUTPUT} "${text}")
