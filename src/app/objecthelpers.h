// ObjectHelpers: the library's functions over the program's object tree that need no
// widgets: the outermost container of an object and calling a method on a class's objects.
#pragma once

#include <QString>

class QObject;

class ObjectHelpers {
public:
    // The object's parent, its parent's parent... up to the last; null for null.
    static QObject* GetMainObj(QObject* object);
    // Calls the method (brackets dropped, letter case ignored, no arguments) on every
    // object under `root`, itself included, of the class or a class derived from it that
    // has such a method; no class, no call. Answers the number of calls.
    static int LookAround(QObject* root, const QString& method, const QString& className);
    static bool ShowAllToolBars() { return true; }
    static void Nothing() {}

    // Letter case ignored, along the object's chain of classes.
    static bool isOfClass(const QObject* object, const QString& className);
    // Invokes a method without arguments found by name ignoring letter case.
    static bool invokeByName(QObject* object, const QString& method);
};
