# cmake -DINPUT=<catalogue.ts> -DOUTPUT=<catalogue.ts> -P AddFileIconProviderTexts.cmake
#
# Qt 6 asks for the type texts of the host panel's folders, drives and links ("Folder", "Drive", ...) in the context
# QAbstractFileIconProvider. Debian's catalogues of most languages still hold those words under QFileDialog, where
# Qt 5 asked for them, so the host panel would say "Folder" in Japanese. A catalogue without the new context gets
# one, with the file dialog's translations of these words; a catalogue that has it is written unchanged.

cmake_minimum_required(VERSION 3.25)

file(READ "${INPUT}" catalogue)
set(words "Drive" "File" "File Folder" "Folder" "Alias" "Shortcut" "Unknown")

if(catalogue MATCHES "<name>QAbstractFileIconProvider</name>")
    file(WRITE "${OUTPUT}" "${catalogue}")
    return()
endif()

string(FIND "${catalogue}" "<name>QFileDialog</name>" start)
if(start EQUAL -1)
    file(WRITE "${OUTPUT}" "${catalogue}")
    return()
endif()
string(SUBSTRING "${catalogue}" ${start} -1 rest)
string(FIND "${rest}" "</context>" end)
string(SUBSTRING "${rest}" 0 ${end} dialog)

set(messages "")
while(TRUE)
    string(FIND "${dialog}" "<message" begin)
    if(begin EQUAL -1)
        break()
    endif()
    string(SUBSTRING "${dialog}" ${begin} -1 dialog)
    string(FIND "${dialog}" "</message>" close)
    math(EXPR close "${close} + 10")
    string(SUBSTRING "${dialog}" 0 ${close} message)
    string(SUBSTRING "${dialog}" ${close} -1 dialog)
    if(message MATCHES "<source>([^<]*)</source>")
        list(FIND words "${CMAKE_MATCH_1}" known)
        if(NOT known EQUAL -1 AND message MATCHES "<translation>[^<]+</translation>")
            string(APPEND messages "    ${message}\n")
        endif()
    endif()
endwhile()

if(messages STREQUAL "")
    file(WRITE "${OUTPUT}" "${catalogue}")
    return()
endif()
string(FIND "${catalogue}" "</TS>" tail REVERSE)
string(SUBSTRING "${catalogue}" 0 ${tail} head)
file(WRITE "${OUTPUT}"
    "${head}<context>\n    <name>QAbstractFileIconProvider</name>\n${messages}</context>\n</TS>\n")
