// SampleNote: the document type of the sample plug-in: notes kept over the customer
// table, with a list window of their own.
#pragma once

#include "ambar/plugin.h"

class SampleNote : public Document {
    Q_OBJECT
public:
    explicit SampleNote(QObject* container = nullptr);
};
