// InfoWindow: the small borderless window asking the user to wait while the caller
// works; it stays up exactly as long as the caller holds it.
#pragma once

#include "core/value.h"

#include <QWidget>
#include <memory>

class QLabel;

class InfoWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 300;
    static constexpr int kHeight = 60;

    explicit InfoWindow(QWidget* parent = nullptr);

    // info(ctext): shown at once; an empty text asks "Немного подождите ...".
    static std::unique_ptr<InfoWindow> info(const QString& text = QString());

    QString text() const { return m_text; }
    // A value that is no text shows its trimmed default form.
    void setText(const Value& text);
    QLabel* label() const { return m_label; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // Where the text starts: 2 pixels in, more when a sign stands left of it.
    void setTextLeft(int left);

private:
    QLabel* m_label;
    QString m_text;
    int m_textLeft = 2;
};
