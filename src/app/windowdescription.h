// WindowDescription: what the preference store reads and sets on a window, so that a real
// window (or a plain test object) can be saved and restored without the store knowing it.
#pragma once

#include <QString>
#include <optional>

class WindowDescription {
public:
    enum State { Normal = 0, Minimised = 1, Maximised = 2 };

    virtual ~WindowDescription() = default;

    virtual QString clsid() const = 0;
    virtual QString comment() const = 0;
    virtual int top() const = 0;
    virtual int left() const = 0;
    virtual int height() const = 0;
    virtual int width() const = 0;
    virtual int state() const = 0;
    // Nothing when the window has no such property.
    virtual std::optional<bool> forceNormalView() const = 0;
    // A sizable border: only then are the stored height and width given back.
    virtual bool isSizable() const = 0;

    virtual void setPosition(int top, int left) = 0;
    virtual void setSize(int height, int width) = 0;
    virtual void setState(int state) = 0;
};
