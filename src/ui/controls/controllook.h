// ControlLook: the look every base control shares: the program font `_fontname` at size
// 8 and the status-line text shown while the control has the focus.
#pragma once

#include <QFont>
#include <QObject>
#include <QString>

class QWidget;

class ControlLook : public QObject {
    Q_OBJECT
public:
    // The dynamic property holding a control's status-line text.
    static inline const char* kStatusText = "statusbartext";

    static QFont programFont(int pointSize = 8);
    // Font, status text, and the focus watcher that puts the text into the status line.
    static void apply(QWidget* control, const QString& statusText = QString());
    static void setStatusText(QWidget* control, const QString& statusText);
    static QString statusText(const QWidget* control);
    // "\\<Готово" → "&Готово": the system's hot-letter mark as Qt writes it.
    static QString hotKeyText(const QString& caption);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
    static ControlLook* watcher();
};
