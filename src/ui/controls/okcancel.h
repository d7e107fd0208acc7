// OkCancel: the pair of buttons "Готово" (sets the window's tag to "OK" and closes it)
// and "Отмена" (closes it), for windows that are not dialog forms.
#pragma once

#include <QWidget>

class CmdCancel;
class CmdOk;

class OkCancel : public QWidget {
    Q_OBJECT
public:
    // The property of the window that tells the caller what closed it.
    static inline const char* kTag = "tag";

    explicit OkCancel(QWidget* parent = nullptr);

    CmdOk* ok() const { return m_ok; }
    CmdCancel* cancel() const { return m_cancel; }

private:
    CmdOk* m_ok;
    CmdCancel* m_cancel;
};
