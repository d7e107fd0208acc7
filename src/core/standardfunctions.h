// The xBase standard functions (ALLTRIM, IIF, DTOC...) of the expression library, registered once when the library is
// first used.
#pragma once

class FunctionLibrary;

void registerStandardFunctions(FunctionLibrary& library);
