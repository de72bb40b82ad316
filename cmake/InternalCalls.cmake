# The internal calls: Tools/GenerateInternalCalls.py writes, from the table
# Runtime/Export/InternalCalls.txt, the registration tables and the native
# declarations (compiled into the player's library) and the C# declarations
# (compiled into VorlanEngine.dll, Managed/Managed.cmake). The build fails
# with the generator's messages when the table is inconsistent.
#
# Needs VORLAN_BINDINGS_SOURCES (Runtime/Export/Sources.cmake) and
# VORLAN_INTERNAL_CALLS_CS (the generated C# file, set before
# Managed/Managed.cmake is included).
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(VORLAN_INTERNAL_CALL_TABLE ${PROJECT_SOURCE_DIR}/Runtime/Export/InternalCalls.txt)
set(generatedBindings ${VORLAN_GENERATED_DIR}/Runtime/Export/Generated)
set(bindingSourceArguments)
set(bindingSourcePaths)
foreach(source IN LISTS VORLAN_BINDINGS_SOURCES)
  list(APPEND bindingSourceArguments --bindings-source ${PROJECT_SOURCE_DIR}/${source})
  list(APPEND bindingSourcePaths ${PROJECT_SOURCE_DIR}/${source})
endforeach()

# The outputs are rewritten only when their text changes, so that editing a
# binding rebuilds neither the tables nor the managed assembly; the stamp
# records that the check ran.
add_custom_command(
  OUTPUT ${generatedBindings}/InternalCalls.stamp
  BYPRODUCTS ${generatedBindings}/ExportBindings.cpp ${generatedBindings}/InternalCallDeclarations.h ${VORLAN_INTERNAL_CALLS_CS}
  COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/Tools/GenerateInternalCalls.py
    --table ${VORLAN_INTERNAL_CALL_TABLE}
    --cpp ${generatedBindings}/ExportBindings.cpp
    --header ${generatedBindings}/InternalCallDeclarations.h
    --cs ${VORLAN_INTERNAL_CALLS_CS}
    ${bindingSourceArguments}
  COMMAND ${CMAKE_COMMAND} -E touch ${generatedBindings}/InternalCalls.stamp
  DEPENDS ${VORLAN_INTERNAL_CALL_TABLE} ${PROJECT_SOURCE_DIR}/Tools/GenerateInternalCalls.py ${bindingSourcePaths}
  COMMENT "Generating the internal calls from Runtime/Export/InternalCalls.txt"
  VERBATIM
)
add_custom_target(VorlanInternalCalls DEPENDS ${generatedBindings}/InternalCalls.stamp)

# The registration tables reach the bindings of every room, so the player's
# library holds them; every bindings source, in the scripts room or one above
# it, includes the declarations.
target_sources(VorlanPlayer PRIVATE ${generatedBindings}/ExportBindings.cpp ${generatedBindings}/InternalCallDeclarations.h)
target_include_directories(VorlanScripts PUBLIC ${VORLAN_GENERATED_DIR})
foreach(library IN LISTS VORLAN_ENGINE_LIBRARIES)
  add_dependencies(${library} VorlanInternalCalls)
endforeach()
add_dependencies(VorlanManaged VorlanInternalCalls)

# The generator refuses inconsistent tables.
add_test(NAME InternalCalls.GeneratorChecksTheTable COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/Tools/GenerateInternalCallsTests.py)
