// MdiWindow: what the program's list windows share as child windows of the main window:
// the MDI sub-window that frames them, the frame's place, size and state as the saved
// layouts read and set them, showing and activating the frame, the keys of their grids
// seen first, and closing, which keeps the layout before the window goes (also through
// the frame's close box). A derived window says what its layout holds (SaveView), what
// its keys do (KeyPress) and how small its frame may get.
#pragma once

#include "app/windowdescription.h"

#include <QList>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

class MyGrid;
class QMdiArea;

class MdiWindow : public QWidget, public WindowDescription {
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_PROPERTY(bool escaped MEMBER m_escaped)
    Q_PROPERTY(bool forcenormalview MEMBER m_forcenormalview)
public:
    // Null while the window stands alone (as in some tests).
    QMdiSubWindow* subWindow() const { return m_sub; }
    QString caption() const { return windowTitle(); }
    void setCaption(const QString& caption);
    // Escape closes the window.
    bool escaped() const { return m_escaped; }
    bool isMinimisedWindow() const;

    Q_INVOKABLE bool Close();
    // The window goes without keeping its layout (its owner kept it, or it is not wanted).
    void discard();
    Q_INVOKABLE bool QueryUnload();
    // Keeps the window's layout for the user.
    Q_INVOKABLE virtual void SaveView() = 0;
    // The window's keys, seen before the grid that has the focus; true when the key was
    // used.
    virtual bool KeyPress(int key, Qt::KeyboardModifiers modifiers) = 0;

    // WindowDescription
    QString comment() const override { return objectName(); }
    int top() const override;
    int left() const override;
    int height() const override;
    int width() const override;
    int state() const override;
    std::optional<bool> forceNormalView() const override { return m_forcenormalview; }
    bool isSizable() const override { return true; }
    void setPosition(int top, int left) override;
    // Never smaller than the window's minimum.
    void setSize(int height, int width) override;
    void setState(int state) override;

protected:
    explicit MdiWindow(QWidget* parent);

    // Puts the window into the MDI area in a sub-window at the area's top-left corner;
    // nothing without an area. Called once the derived window has its parts.
    void attachTo(QMdiArea* area);
    // The smallest the frame may be made, by the user or by a stored layout.
    virtual QSize minimumFrame() const = 0;
    // The sub-window, or the window itself while it stands alone.
    QWidget* frame() const;
    // Shows the frame and makes it the area's active window.
    void showFrame();
    bool isClosing() const { return m_closing; }
    // The window sees the grid's keys before the grid does.
    void takeKeysOf(MyGrid* grid);

    // The keys every list window has: Escape closes (while `escaped`), Ctrl+PageUp and
    // Ctrl+PageDown go to the first and last row of `grid` (none: not used). True when
    // the key was used.
    bool listWindowKey(MyGrid* grid, int key, Qt::KeyboardModifiers modifiers);
    // A plain Enter while the window is not minimised: what opens the current row.
    bool isOpeningEnter(int key, Qt::KeyboardModifiers modifiers) const;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The frame's place and size in the normal state: what a maximised or minimised
    // window keeps for the user.
    QRect normalFrame() const;
    void rememberNormal();

    QPointer<QMdiSubWindow> m_sub;
    QRect m_normal;
    QList<QObject*> m_keySources;
    bool m_escaped = true;
    bool m_forcenormalview = true;
    bool m_closing = false;
};
