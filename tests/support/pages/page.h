#pragma once
// A page: one window's controls, found by their objectName, and what a user
// does with them (support/driving). It holds nothing but the window, so it is
// cheap to make and to copy. The tests and the benchmark share the pages: a
// benchmark drives a window the way its tests do.
#include <QPointer>
#include <QString>
#include <QWidget>

namespace vt {

class Page {
public:
    explicit Page(QWidget *window = nullptr) : m_window(window) {}

    QWidget *window() const { return m_window; }
    // Points the page at another window (a suite that opens one after another).
    void attach(QWidget *window) { m_window = window; }

    // The window's control of that class and objectName; nullptr (and a
    // warning naming it) when there is none.
    template <class T> T *child(const QString &name) const
    {
        T *found = m_window ? m_window->findChild<T *>(name) : nullptr;
        if (!found)
            qWarning("no control %s", qPrintable(name));
        return found;
    }

private:
    QPointer<QWidget> m_window;  // nullptr once the window is gone
};

}  // namespace vt
