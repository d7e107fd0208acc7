// The library functions of the environment helpers and the preference store that report
// expressions, plug-ins and the command window may call; registered once at start-up.
#pragma once

class FunctionLibrary;

// Adds them to the library; calling it again replaces them with the same entries.
void registerHelperFunctions(FunctionLibrary& library);
