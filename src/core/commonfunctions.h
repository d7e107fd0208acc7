// The program's own common functions (amounts in words, Russian dates, words) of the expression library, registered
// once when the library is first used.
#pragma once

class FunctionLibrary;

void registerCommonFunctions(FunctionLibrary& library);
