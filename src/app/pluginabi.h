// PlugInAbi: the version of the program's calls that a plug-in library is built against,
// and the names of the entries the loader looks for in the library.
#pragma once

// A library built against another version is refused: the calls it would make may no
// longer exist, or mean something else. Raise it whenever a call of the plug-in header
// changes its signature or its meaning.
#ifndef AMBAR_PLUGIN_API_VERSION
#define AMBAR_PLUGIN_API_VERSION 1
#endif

namespace PlugInAbi {

inline constexpr int kVersion = AMBAR_PLUGIN_API_VERSION;
// extern "C" int AmbarPlugInApiVersion(): the version the library was built against.
inline constexpr char kVersionEntry[] = "AmbarPlugInApiVersion";
// extern "C" bool PlugIn(Kernel*): a plug-in program's start.
inline constexpr char kProgramEntry[] = "PlugIn";
// extern "C" QObject* CreatePlugInObject(const char* className, Kernel*): a class library's
// factory; null when it does not make that class.
inline constexpr char kFactoryEntry[] = "CreatePlugInObject";

}   // namespace PlugInAbi
