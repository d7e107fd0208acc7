// DocumentKeys: the keys of the menu's document commands (Ctrl+S, F5, F6, F7 ...) work
// in a document window too, which is a window of its own beside the main menu's.
#pragma once

#include <QObject>

class InterFace;

class DocumentKeys : public QObject {
    Q_OBJECT
public:
    explicit DocumentKeys(InterFace* owner);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    InterFace* m_owner;
};
