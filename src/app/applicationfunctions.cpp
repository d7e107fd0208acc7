/*
 * Adds the registry functions, then the helper functions, to the single shared FunctionLibrary
 * instance.
 */
#include "app/applicationfunctions.h"

#include "app/helperfunctions.h"
#include "core/functionlibrary.h"
#include "system/registry.h"

void registerApplicationFunctions()
{
    FunctionLibrary& library = FunctionLibrary::instance();
    Registry::registerFunctions(library);
    registerHelperFunctions(library);
}
