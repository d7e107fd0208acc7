// LayoutKeys: lets the items' keys work in the Russian keyboard layout too: Ctrl or Alt
// with a Cyrillic letter is taken as the Latin key on the same place of the keyboard.
#pragma once

#include <QObject>

class InterFace;

class LayoutKeys : public QObject {
    Q_OBJECT
public:
    explicit LayoutKeys(InterFace* owner);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    InterFace* m_owner;
};
