// KestoBar: the progress bar inside the main window's status bar (loading document
// lines); it goes away when its owner drops it.
#pragma once

#include "core/value.h"

#include <QObject>
#include <QPointer>

class QMainWindow;
#include <QProgressBar>

class KestoBar : public QObject {
    Q_OBJECT
public:
    static constexpr int kWidth = 289;
    static constexpr int kHeight = 17;
    static constexpr int kTop = 4;
    static constexpr int kRightMargin = 110;
    static constexpr int kGripRoom = 18;

    explicit KestoBar(QMainWindow* window);
    ~KestoBar() override;

    // False when the main window shows no status bar: then there is no place for it.
    bool show();
    bool setValue(const Value& fraction);
    QProgressBar* bar() const { return m_bar; }
    // The bar's left edge in the status bar, which spans the main window's width.
    int leftEdge() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QPointer<QMainWindow> m_window;
    QPointer<QProgressBar> m_bar;
};
