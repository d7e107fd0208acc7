#include "core/standardfunctions.h"

#include "core/functionlibrary.h"

void registerStandardFunctions(FunctionLibrary& library)
{
    (void)library;
}
