#include "core/commonfunctions.h"

#include "core/functionlibrary.h"

void registerCommonFunctions(FunctionLibrary& library)
{
    (void)library;
}
