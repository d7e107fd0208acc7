// UserIdentity: who runs the program and where, from the operating system: the login
// name (`_userid`, `_username`) and the computer's host name (`_usermachine`).
#pragma once

#include <QString>

class UserIdentity {
public:
    static QString loginName();
    static QString machineName();
};
