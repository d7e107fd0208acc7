// InterfaceItems: the program's own table of menu and toolbar items (pads, popups and
// bars with their keys, commands, pictures, status texts and state masks), in order,
// with the list commands that its items name.
#pragma once

class InterFace;

class InterfaceItems {
public:
    static void add(InterFace& face);

private:
    static void addFile(InterFace& face);
    static void addEdit(InterFace& face);
    static void addService(InterFace& face);
    static void addWindow(InterFace& face);
    static void addView(InterFace& face);
};
