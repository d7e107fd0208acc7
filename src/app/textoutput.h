// TextOutput: the one current text output of the process (a file, or none kept as -1)
// that TextTo opens, WriteText writes to and TextOff closes.
#pragma once

#include "core/value.h"

class TextOutput {
public:
    // Creates the file (an existing one is emptied) and makes it current; a file that
    // was current is closed first. False when it cannot be created.
    static bool TextTo(const QString& fileName);
    // Writes the texts one after another, no separator, no line end, in UTF-8; other
    // values as ToStr writes them. False when there is no current output or it fails.
    static bool WriteText(const ValueList& texts);
    static bool TextOff();
    // The file handle of the current output; -1 when there is none.
    static int handle();
};
