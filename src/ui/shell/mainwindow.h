// MainWindow: the program's frame: an MDI area for list windows, a status bar with the
// message line, and the close handler that routes closing through Shutdown.
#pragma once

#include <QMainWindow>
#include <functional>

class QLabel;
class QMdiArea;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // The single-copy marker the window carries (hexadecimal 12345678).
    static constexpr int kMarker = 305419896;
    static QString defaultCaption();
    // The program's own icon: every window without an icon of its own shows it.
    static QIcon programIcon();

    explicit MainWindow(QWidget* parent = nullptr);

    QMdiArea* mdiArea() const { return m_mdi; }
    void setMessage(const QString& text);
    QString message() const;
    void setCloseHandler(std::function<bool()> handler) { m_closeHandler = std::move(handler); }
    void bringToFront();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // A desktop without a window manager leaves a maximised window at its normal size:
    // the window then takes the screen's work area itself.
    void settleMaximised();

    QMdiArea* m_mdi;
    QLabel* m_message;
    std::function<bool()> m_closeHandler;
};
