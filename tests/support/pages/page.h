#pragma once
// A page: one window's controls, found by their objectName, and what a user
// does with them (support/driving). It holds nothing but the window, so it is
// cheap to make and to copy. The tests and the benchmark share the pages: a
// benchmark drives a window the way its tests do.
#include <QByteArray>
#include <QString>
#include <QWidget>

namespace vt {

struct Page {
    QWidget *window = nullptr;

    // The window's control of that class and objectName; nullptr (and a
    // warning naming it) when there is none.
    template <class T> T *child(const QString &name) const
    {
        T *found = window ? window->findChild<T *>(name) : nullptr;
        if (!found)
            qWarning("no control %s", qPrintable(name));
        return found;
    }
};

}  // namespace vt
