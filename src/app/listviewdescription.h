// ListViewDescription: the column headers of a list view as the preference store saves
// and restores them (position and width).
#pragma once

#include <QString>

class ListViewDescription {
public:
    struct Header {
        int position = 0;
        int width = 0;
    };

    virtual ~ListViewDescription() = default;

    virtual QString clsid() const = 0;
    virtual QString comment() const = 0;
    virtual QString containerClsid() const = 0;
    virtual int headerCount() const = 0;
    // Headers are numbered from 1.
    virtual Header header(int number) const = 0;
    virtual void setHeader(int number, const Header& header) = 0;
};
