// ModifierKeys: whether Shift, Ctrl or Alt is held down at this moment, as the user
// interface sees the keyboard; false when there is no interface.
#pragma once

class ModifierKeys {
public:
    static bool IsShift();
    static bool IsCtrl();
    static bool IsAlt();
};
