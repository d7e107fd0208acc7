// The plug-in contract: what a plug-in library includes. It is loaded into the running
// program and called with the kernel; these are the calls it may make.
#pragma once

// Kernel: Reg (a new document type), member/adopt, events() for extra operation codes
// (Events::Add), document()/documentcount() to walk the registry, ui() for messages.
#include "app/events.h"
#include "app/kernel.h"
#include "app/pluginabi.h"
// TypeDef: the parameter records by name, an open table's empty row, a record of flags.
#include "app/typedef.h"
#include "app/userinterface.h"
// Document: the base of a new document type (New, Open, List, Save and their hooks).
#include "documents/document.h"
// InterFace: the menus; Add a pad or bar, then Show the popup again.
#include "ui/shell/face.h"
#include "ui/shell/interface.h"

#include <QtGlobal>

// Put once into every plug-in library: the loader reads the version it was built with.
#define AMBAR_PLUGIN_VERSION_ENTRY()                                                                                   \
    extern "C" Q_DECL_EXPORT int AmbarPlugInApiVersion() { return AMBAR_PLUGIN_API_VERSION; }
