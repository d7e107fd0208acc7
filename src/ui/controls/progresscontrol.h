// ProgressControl: the percentage bar drawn by the program inside windows: a fraction
// from 0 to 1 shown as a bar and a centred "999%" caption that stays readable on it.
#pragma once

#include "core/value.h"

#include <QWidget>

class ProgressControl : public QWidget {
    Q_OBJECT
public:
    explicit ProgressControl(QWidget* parent = nullptr);

    const Value& value() const { return m_value; }
    // Refused (false, value unchanged) unless a number from 0 to 1.
    bool setValue(const Value& value);
    int barWidth() const;
    QString caption() const;
    // 0: the control draws its own frame.
    void setBorderWidth(int width);
    int borderWidth() const { return m_borderWidth; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Value m_value = Value(0);
    int m_borderWidth = 0;
};
