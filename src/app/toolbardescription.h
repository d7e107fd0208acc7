// ToolBarDescription: a tool bar's position, docking and visibility as the preference
// store saves them and gives them back (`dockstate`, `position`, `shown`).
#pragma once

#include <QString>

class ToolBarDescription {
public:
    virtual ~ToolBarDescription() = default;

    virtual QString clsid() const = 0;
    virtual QString comment() const = 0;
    virtual int top() const = 0;
    virtual int left() const = 0;
    virtual int dockPosition() const = 0;
    virtual bool isDocked() const = 0;
    virtual bool isVisible() const = 0;

    virtual void setPosition(int top, int left) = 0;
    virtual void setDockState(bool docked) = 0;
    virtual void setDockPosition(int position) = 0;
    virtual void setShown(bool shown) = 0;
};
