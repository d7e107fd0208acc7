// The library functions the application layer adds to the expression library (registry,
// environment helpers, preference store), registered once by every program at start.
#pragma once

void registerApplicationFunctions();
